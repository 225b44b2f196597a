#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

// Which peers a gateway serves: those of the network its listening address belongs to (a
// loopback address: that address alone), and those that an allowed network (CIDR) admits.
// Everyone else is turned away at the door.
class AllowList {
public:
    // `problem` names the first entry of `allowed` that is no network, and the result is empty.
    static std::optional<AllowList> make(const QHostAddress& listen, const QStringList& allowed, QString& problem);

    bool admits(const QHostAddress& peer) const;
    // Whether any network was allowed beyond the listening address' own.
    bool widened() const { return widened_; }

    // "10.1.0.0/16", or a bare address as the host alone; nullopt when it is neither.
    static std::optional<QPair<QHostAddress, int>> parseNetwork(const QString& text);

private:
    QList<QPair<QHostAddress, int>> networks_;
    bool widened_ = false;
};
