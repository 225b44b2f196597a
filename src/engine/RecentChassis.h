#pragma once

#include <QList>
#include <QString>

// The last chassis chosen over Ethernet, newest first: address, protocol and ports, kept for
// the operator alone in $XDG_CONFIG_HOME/kvx2/recent-chassis.conf. Passwords are never kept.
class RecentChassis {
public:
    static constexpr int Kept = 10;

    struct Entry {
        QString address;
        qint16 protocol = 0;  // PreferedProtocol: 0 HTTP, 1 Telnet, 5 SSH
        QString httpPort;
        QString telnetPort;
        QString sshPort;
        bool operator==(const Entry&) const = default;
    };

    // The operator's own file; `path` given: that file (tests).
    explicit RecentChassis(QString path = {});

    QList<Entry> entries() const;
    // `entry` first; an earlier entry of the same address goes, and the list keeps ten.
    void remember(const Entry& entry);

    const QString& path() const { return path_; }
    // "192.168.1.20 (Telnet, port 23)".
    static QString describe(const Entry& entry);

private:
    QString path_;
};
