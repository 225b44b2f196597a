#include "link/discovery/DiscoveryReply.h"

#include "base/NumericText.h"
#include "base/PortNumber.h"
#include "base/TextTrim.h"
#include "link/ChassisFamily.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <cmath>

namespace DiscoveryReply {

namespace {

// Text from `from` up to the first character that ends a field: a blank or a line end.
QString fieldAt(const QString& text, qsizetype from)
{
    if (from < 0 || from >= text.size())
        return {};
    qsizetype end = from;
    while (end < text.size() && text[end] != QLatin1Char(' ') && text[end] != QLatin1Char('\r')
           && text[end] != QLatin1Char('\n'))
        ++end;
    return text.mid(from, end - from);
}

// Value after `label` and the one blank that follows it.
QString valueAfter(const QString& text, qsizetype labelPos, qsizetype labelLength)
{
    return fieldAt(text, labelPos + labelLength + 1);
}

// The rest of the line after `label`, one printable line; empty when the label is absent.
QString lineAfter(const QString& text, const QString& label)
{
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return {};
    return OnePrintableLine(text.mid(at + label.size()));
}

// A port the reply names: ASCII digits only, 1..65535.
bool isPort(const QString& text)
{
    return !text.isEmpty() && text.at(0).isDigit() && PortNumber::read(text).has_value();
}

bool isDottedIpv4(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.at(0) == QLatin1Char('0')))
            return false;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (part.toUInt() > 255)
            return false;
    }
    return true;
}

// A value from outside as the log shows it: one line, and not a page of it.
QString shown(const QString& value)
{
    constexpr qsizetype Longest = 40;
    const QString line = OnePrintableLine(value);
    return line.size() > Longest ? line.left(Longest) + QStringLiteral("...") : line;
}

// Decimal text of the number that `text` starts with, "0" when it starts with none.
QString numberText(const QString& text)
{
    const double value = NumericText::leadingNumber(text);
    // A whole number is written without decimals; the test needs no conversion to an integer,
    // which a number beyond 64 bits would make undefined.
    return QString::number(value, 'f', std::isfinite(value) && value == std::trunc(value) ? 0 : -1);
}

std::optional<quint32> ipv4(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    quint32 value = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const uint octet = part.toUInt(&ok);
        if (!ok || octet > 255)
            return std::nullopt;
        value = (value << 8) | octet;
    }
    return value;
}

}

QByteArray queryDatagram()
{
    return QByteArray(ChassisFamily::ProductId) + '?';
}

bool accepts(const QString& reply, const ConnectionState& conn)
{
    return reply.contains(conn.FamilyFilter, Qt::CaseSensitive) || reply.contains(conn.ModelFilter, Qt::CaseSensitive);
}

Endpoint parse(const QString& reply)
{
    Endpoint e;

    static const QString ipLabel = QStringLiteral("IP Address=");
    const qsizetype ipPos = reply.indexOf(ipLabel);
    if (ipPos >= 0) {
        QString line = reply.mid(ipPos + ipLabel.size());
        const qsizetype end = line.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (end >= 0)
            line.truncate(end);
        line = line.trimmed();
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        e.ip = blank >= 0 ? line.left(blank) : line;
    }

    // "Port:" and "HTTP:" have the same length.
    qsizetype httpPos = reply.indexOf(QStringLiteral("Port:"));
    if (httpPos < 0)
        httpPos = reply.indexOf(QStringLiteral("HTTP:"));
    if (httpPos >= 0)
        e.httpPort = valueAfter(reply, httpPos, 5);

    const qsizetype telnetPos = reply.indexOf(QStringLiteral("Telnet:"));
    if (telnetPos >= 0) {
        e.hasTelnet = true;
        e.telnetPort = valueAfter(reply, telnetPos, 7);
    }

    const qsizetype sshPos = reply.indexOf(QStringLiteral("SSH:"), 0, Qt::CaseInsensitive);
    if (sshPos >= 0) {
        QString rest = reply.mid(sshPos + 5);
        const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (end >= 0)
            rest.truncate(end);
        e.sshPort = rest.trimmed();
    }

    e.model = lineAfter(reply, QStringLiteral("Model Name:"));
    e.serial = lineAfter(reply, QStringLiteral("Serial Number:"));
    return e;
}

QString problem(const Endpoint& e)
{
    if (!isDottedIpv4(e.ip))
        return QStringLiteral("its address \"%1\" is no IPv4 address").arg(shown(e.ip));
    const auto outside = [](const char* which, const QString& port) {
        return QStringLiteral("its %1 port \"%2\" is outside 1..65535").arg(QLatin1String(which), shown(port));
    };
    if (!e.httpPort.isEmpty() && e.httpPort != QLatin1String("xx") && !isPort(e.httpPort))
        return outside("HTTP", e.httpPort);
    if (e.hasTelnet && !isPort(e.telnetPort))
        return outside("Telnet", e.telnetPort);
    if (e.sshPort && !isPort(*e.sshPort))
        return outside("SSH", *e.sshPort);
    return {};
}

QString sender(const Endpoint& e)
{
    return e.serial + QLatin1Char('@') + e.ip;
}

QString searchListEntry(const Endpoint& e)
{
    if (e.ip.isEmpty())
        return {};
    if (e.httpPort == QStringLiteral("xx"))
        return e.ip;
    QString entry = e.ip + QLatin1Char(':') + e.httpPort;
    if (!e.hasTelnet)
        return entry + QStringLiteral(" Telnet: 23");
    entry += QStringLiteral(" Telnet: ") + e.telnetPort;
    if (e.sshPort)
        entry += QStringLiteral(" SSH: ") + *e.sshPort;
    return entry;
}

Selection parseSearchListEntry(const QString& entry)
{
    Selection s;
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        // An entry without ports (the chassis reported none): the address alone.
        s.ip = entry.trimmed();
        return s;
    }
    s.ip = entry.left(colon);
    const QString tail = entry.mid(colon + 1);
    const qsizetype telnet = tail.indexOf(QStringLiteral("TELNET:"), 0, Qt::CaseInsensitive);
    if (telnet < 0) {
        s.httpPort = tail.trimmed();
        return s;
    }
    s.httpPort = tail.left(telnet).trimmed();
    const QString afterTelnet = tail.mid(telnet + 8);
    s.telnetPort = numberText(afterTelnet);
    const qsizetype ssh = afterTelnet.indexOf(QStringLiteral("SSH:"), 0, Qt::CaseInsensitive);
    if (ssh >= 0)
        s.sshPort = numberText(afterTelnet.mid(ssh + 5));
    return s;
}

QString broadcastAddress(const QString& ip, const QString& mask)
{
    const std::optional<quint32> address = ipv4(ip.trimmed());
    const std::optional<quint32> netmask = ipv4(mask.trimmed());
    if (!address || !netmask)
        return {};
    return QHostAddress(*address | ~*netmask).toString();
}

}
