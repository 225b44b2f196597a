/*
 * Keeps two copies of the network settings: the stored one, which text commands and USB sub-codes
 * read and write, and the one in force. Writes touch only the stored copy, and
 * applyStoredSettings, run at construction and on a reset or INIT command, copies it over.
 * Password checks and the in-use address getters therefore see a change only after that step,
 * while queries of stored values show it at once.
 */
#include "NetworkSettings.h"
#include "Bytes.h"

#include "Options.h"
#include "Replies.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {

std::optional<quint16> parsePort(const QByteArray& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 1 || v > 65535)
        return std::nullopt;
    return quint16(v);
}

QByteArray twoBytes(quint16 v)
{
    // High byte first, as writeSetting expects: 8080 becomes 0x1F 0x90.
    return bytesOf({v >> 8, v & 0xFF});
}

QByteArray lengthPrefixed(const QByteArray& text)
{
    // The length takes a single byte; both write paths limit texts to 20 bytes.
    return char(text.size()) + text;
}

}  // namespace

NetworkSettings::NetworkSettings(const SimOptions& o)
{
    // An address that does not parse silently falls back to the loopback values.
    m_stored.ip = parseAddress(o.ipAddress.toLatin1()).value_or(Address{127, 0, 0, 1});
    m_stored.mask = parseAddress(o.subnetMask.toLatin1()).value_or(Address{255, 0, 0, 0});
    m_stored.gateway = parseAddress(o.gateway.toLatin1()).value_or(Address{127, 0, 0, 1});
    // Options use -1 for off and 0 for any free port. Neither is a port to report, so the defaults
    // 80, 23 and 22 stay.
    if (o.httpPort > 0)
        m_stored.httpPort = quint16(o.httpPort);
    if (o.telnetPort > 0)
        m_stored.telnetPort = quint16(o.telnetPort);
    if (o.sshPort > 0)
        m_stored.sshPort = quint16(o.sshPort);
    m_stored.sshLogin = o.sshUser.toLatin1();
    m_stored.password = o.password.toLatin1();
    m_stored.usePassword = !o.password.isEmpty();
    m_stored.dhcp = o.dhcp;

    const QStringList macParts = o.mac.split(QLatin1Char('-'));
    // A wrong number of parts stops the loop before it indexes the list, and a bad part ends it
    // early. Bytes already stored by then are overwritten by the fallback below.
    bool macOk = macParts.size() == 6;
    for (int i = 0; macOk && i < 6; ++i) {
        const uint v = macParts[i].toUInt(&macOk, 16);
        macOk = macOk && v <= 255;
        if (macOk)
            m_mac[i] = quint8(v);
    }
    if (!macOk) {
        // A locally administered address that stays the same for the same serial number.
        const QByteArray h = QCryptographicHash::hash(o.serial.toLatin1(), QCryptographicHash::Sha1);
        m_mac = {0x02, 0x00, quint8(h[0]), quint8(h[1]), quint8(h[2]), quint8(h[3])};
    }
    applyStoredSettings();
}

void NetworkSettings::applyStoredSettings()
{
    // Both copies must be refreshed together: m_active supplies the password check, m_inUse the
    // addresses reported as in use.
    m_active = m_stored;
    m_inUse = {m_stored.ip, m_stored.mask, m_stored.gateway};
}

QString NetworkSettings::dotted(const Address& a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]);
}

std::optional<NetworkSettings::Address> NetworkSettings::parseAddress(const QByteArray& text)
{
    const QList<QByteArray> parts = text.trimmed().split('.');
    if (parts.size() != 4)
        return std::nullopt;
    Address a{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = parts[i].toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return std::nullopt;
        a[i] = quint8(v);
    }
    return a;
}

QString NetworkSettings::macText() const
{
    QStringList parts;
    // Two upper-case hex digits per byte, zero-padded, so 0x0A shows as "0A".
    for (quint8 b : m_mac)
        parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char('-'));
}

std::optional<QByteArray> NetworkSettings::handle(const QByteArray& upper, const QByteArray& text)
{
    // The leading colon is optional. It is stripped from both forms alike, because offsets found
    // in one are used in the other.
    const QByteArray bare = upper.startsWith(':') ? upper.mid(1) : upper;
    const QByteArray bareText = text.startsWith(':') ? text.mid(1) : text;
    if (bare == "SYSTEM:RESET_CPU") {
        applyStoredSettings();
        return Replies::ok();
    }
    static const QByteArray prefix = "ETHERNET:CONFIG:";
    // No value means the command belongs to someone else, whereas an unknown key behind this
    // prefix is answered as unrecognized.
    if (!bare.startsWith(prefix))
        return std::nullopt;
    const QByteArray rest = bare.mid(prefix.size());
    if (rest == "INIT") {
        applyStoredSettings();
        return Replies::ok();
    }
    // Tested before the colon, so anything ending in "?" is a query. Text values cannot clash with
    // this, since they must end in ";".
    if (rest.endsWith('?'))
        return query(rest.chopped(1));
    const int colon = rest.indexOf(':');
    if (colon < 0)
        return Replies::unrecognized();
    // The key comes from the upper-cased form and the value from the original, to keep its case.
    // In "ETHERNET:CONFIG:PWD:Abc;" the prefix is 16 long and the colon sits at 3, so the value
    // starts at 20 and is "Abc;". Both arguments must therefore have equal length.
    if (auto r = write(rest.left(colon), bareText.mid(prefix.size() + colon + 1)))
        return r;
    return Replies::unrecognized();
}

QByteArray NetworkSettings::query(const QByteArray& key) const
{
    // These answers come from the stored copy; LISTEN is the one that shows addresses in use, as
    // IP, mask and gateway joined by ";".
    if (key == "IP")
        return dotted(m_stored.ip).toLatin1();
    if (key == "SM")
        return dotted(m_stored.mask).toLatin1();
    if (key == "NG")
        return dotted(m_stored.gateway).toLatin1();
    if (key == "MAC")
        return macText().toLatin1();
    if (key == "LISTEN")
        return (dotted(m_inUse.ip) + QLatin1Char(';') + dotted(m_inUse.mask) + QLatin1Char(';')
                + dotted(m_inUse.gateway))
            .toLatin1();
    if (key == "HTPORT")
        return QByteArray::number(m_stored.httpPort);
    if (key == "TELNETPORT")
        return QByteArray::number(m_stored.telnetPort);
    if (key == "SSHPORT")
        return QByteArray::number(m_stored.sshPort);
    if (key == "SSHLOGINNAME")
        return m_stored.sshLogin;
    if (key == "PWD")
        return m_stored.password;
    if (key == "DHCPENABLED")
        return m_stored.dhcp ? "1" : "0";
    if (key == "PWDENABLED")
        return m_stored.usePassword ? "1" : "0";
    return Replies::unrecognized();
}

std::optional<QByteArray> NetworkSettings::write(const QByteArray& key, const QByteArray& value)
{
    // The helpers below assign only after the value has passed its check, so a failed write leaves
    // the old setting intact.
    const auto address = [&](Address& target) -> QByteArray {
        const auto a = parseAddress(value);
        if (!a)
            return Replies::failed();
        target = *a;
        return Replies::ok();
    };
    const auto port = [&](quint16& target) -> QByteArray {
        const auto p = parsePort(value);
        if (!p)
            return Replies::failed();
        target = *p;
        return Replies::ok();
    };
    const auto flag = [&](bool& target) -> QByteArray {
        if (value != "0" && value != "1")
            return Replies::failed();
        target = value == "1";
        return Replies::ok();
    };
    // Texts are written as NAME followed by ";".
    const auto text = [&](QByteArray& target) -> QByteArray {
        // The limit of 21 counts the closing ";", which leaves 20 for the text. A lone ";" stores
        // an empty text, and an empty password switches the password requirement off at the next
        // reset.
        if (!value.endsWith(';') || value.size() > 21)
            return Replies::failed();
        target = value.chopped(1);
        return Replies::ok();
    };
    if (key == "IP")
        return address(m_stored.ip);
    if (key == "SM")
        return address(m_stored.mask);
    if (key == "NG")
        return address(m_stored.gateway);
    if (key == "HTPORT")
        return port(m_stored.httpPort);
    if (key == "TELNETPORT")
        return port(m_stored.telnetPort);
    if (key == "SSHPORT")
        return port(m_stored.sshPort);
    if (key == "DHCPENABLED")
        return flag(m_stored.dhcp);
    if (key == "PWDENABLED")
        return flag(m_stored.usePassword);
    if (key == "PWD")
        return text(m_stored.password);
    if (key == "SSHLOGINNAME")
        return text(m_stored.sshLogin);
    // MAC and LISTEN have no write branch, so handle answers attempts to set them as unrecognized.
    return std::nullopt;
}

QByteArray NetworkSettings::readSetting(int subCode) const
{
    const auto bytes = [](const Address& a) { return QByteArray(reinterpret_cast<const char*>(a.data()), 4); };
    switch (subCode) {
    case 201: return bytes(m_stored.ip);
    case 202: return bytes(m_stored.mask);
    case 203: return bytes(m_stored.gateway);
    case 204: return twoBytes(m_stored.httpPort);
    case 205: return QByteArray(1, char(m_stored.usePassword ? 1 : 0));
    case 206: return lengthPrefixed(m_stored.password);
    case 207: return QByteArray(1, char(m_stored.dhcp ? 1 : 0));
    case 214: return twoBytes(m_stored.telnetPort);
    case 215: return twoBytes(m_stored.sshPort);
    case 216: return lengthPrefixed(m_stored.sshLogin);
    // Known sub-codes yield at least one byte, even for an empty text, so an empty result marks an
    // unknown one.
    default: return QByteArray();
    }
}

bool NetworkSettings::writeSetting(int subCode, const QByteArray& v)
{
    // The caller must supply the bytes a sub-code reads: four for an address, two for a port, at
    // least one for a flag or text.
    const auto u = [&v](int i) { return quint8(v.at(i)); };
    const auto address = [&](Address& a) {
        a = {u(0), u(1), u(2), u(3)};
        return true;
    };
    const auto port = [&](quint16& p) {
        // 0x1F 0x90 gives 31 * 256 + 144 = 8080. Two bytes cannot exceed 65535, so only zero needs
        // rejecting.
        const quint16 value = quint16(u(0) * 256 + u(1));
        if (value == 0)
            return false;
        p = value;
        return true;
    };
    const auto text = [&](QByteArray& t) {
        const int n = u(0);
        // The length byte comes first, so a text of 3 needs at least 4 bytes. Bytes after the text
        // are ignored.
        if (n > 20 || n + 1 > v.size())
            return false;
        t = v.mid(1, n);
        return true;
    };
    switch (subCode) {
    case 201: return address(m_stored.ip);
    case 202: return address(m_stored.mask);
    case 203: return address(m_stored.gateway);
    case 204: return port(m_stored.httpPort);
    case 205: m_stored.usePassword = u(0) != 0; return true;
    case 206: return text(m_stored.password);
    case 207: m_stored.dhcp = u(0) != 0; return true;
    case 214: return port(m_stored.telnetPort);
    case 215: return port(m_stored.sshPort);
    case 216: return text(m_stored.sshLogin);
    default: return false;
    }
}

QByteArray NetworkSettings::macBytes() const
{
    return QByteArray(reinterpret_cast<const char*>(m_mac.data()), 6);
}

QByteArray NetworkSettings::configInUseBytes() const
{
    QByteArray out;
    // Twelve bytes in the same order as the LISTEN reply: address, mask, gateway.
    for (const Address* a : {&m_inUse.ip, &m_inUse.mask, &m_inUse.gateway})
        out += QByteArray(reinterpret_cast<const char*>(a->data()), 4);
    return out;
}
