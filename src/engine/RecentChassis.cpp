/*
 * Keeps a list of chassis choices as a QSettings array in an INI file. The object holds just the
 * path: reading parses the file afresh and drops unusable entries, and remembering takes that
 * filtered list, puts the new choice in front, cuts it to Kept and rewrites the whole array. An
 * unusable entry therefore leaves the file at the next remembered choice.
 */
#include "engine/RecentChassis.h"

#include "link/ConnectionState.h"

#include <QSettings>
#include <QStandardPaths>

RecentChassis::RecentChassis(QString path) : path_(std::move(path))
{
    if (path_.isEmpty())
        path_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/kvx2/recent-chassis.conf");
}

QList<RecentChassis::Entry> RecentChassis::entries() const
{
    QSettings file(path_, QSettings::IniFormat);
    QList<Entry> out;
    const int count = file.beginReadArray(QStringLiteral("chassis"));
    // Skipped entries take no place: with 12 stored and the first two unusable, the other ten are
    // returned.
    for (int i = 0; i < count && out.size() < Kept; ++i) {
        file.setArrayIndex(i);
        Entry entry;
        entry.address = file.value(QStringLiteral("address")).toString().trimmed();
        bool ok = false;
        const int protocol = file.value(QStringLiteral("protocol")).toInt(&ok);
        // A missing or non-numeric protocol also converts to 0, which is HTTP; ok tells the two
        // apart.
        if (!ok || (protocol != ProtocolHttp && protocol != ProtocolTelnet && protocol != ProtocolSsh))
            continue;
        entry.protocol = static_cast<qint16>(protocol);
        entry.httpPort = file.value(QStringLiteral("http-port")).toString();
        entry.telnetPort = file.value(QStringLiteral("telnet-port")).toString();
        entry.sshPort = file.value(QStringLiteral("ssh-port")).toString();
        if (!entry.address.isEmpty())
            out.append(entry);
    }
    file.endArray();
    return out;
}

void RecentChassis::remember(const Entry& entry)
{
    QList<Entry> list = entries();
    // Ports and protocol play no part in the match, so a known address chosen again over SSH
    // replaces its Telnet entry.
    list.removeIf([&](const Entry& e) { return e.address.compare(entry.address, Qt::CaseInsensitive) == 0; });
    list.prepend(entry);
    while (list.size() > Kept)
        list.removeLast();

    QSettings file(path_, QSettings::IniFormat);
    // Otherwise the keys of old entries beyond the end of a shorter list would stay in the file.
    file.remove(QStringLiteral("chassis"));
    file.beginWriteArray(QStringLiteral("chassis"), static_cast<int>(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        file.setArrayIndex(i);
        file.setValue(QStringLiteral("address"), list[i].address);
        file.setValue(QStringLiteral("protocol"), static_cast<int>(list[i].protocol));
        file.setValue(QStringLiteral("http-port"), list[i].httpPort);
        file.setValue(QStringLiteral("telnet-port"), list[i].telnetPort);
        file.setValue(QStringLiteral("ssh-port"), list[i].sshPort);
    }
    file.endArray();
    file.sync();
}

QString RecentChassis::describe(const Entry& entry)
{
    // Telnet is the fallback for a protocol that is neither HTTP nor SSH.
    QString protocol = QStringLiteral("Telnet");
    QString port = entry.telnetPort;
    if (entry.protocol == ProtocolHttp) {
        protocol = QStringLiteral("HTTP");
        port = entry.httpPort;
    } else if (entry.protocol == ProtocolSsh) {
        protocol = QStringLiteral("SSH");
        port = entry.sshPort;
    }
    return entry.address + QStringLiteral(" (") + protocol + QStringLiteral(", port ") + port + QLatin1Char(')');
}
