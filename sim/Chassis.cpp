/*
 * Interprets the command text of one simulated chassis. A line first loses its password suffix
 * and, where the transport asks for it, is checked against the password in use. It then passes
 * along a fixed chain of handlers, and the first one that returns a value supplies the reply; an
 * empty optional hands the command on, and what nobody claims is answered as unrecognized. Steps
 * of the stored sequence join the same chain after the password check.
 */
#include "Chassis.h"

#include "Options.h"
#include "Replies.h"

#include <QRegularExpression>

namespace {

// Where the chassis keeps its address byte among the stored bytes.
constexpr int kAddressByte = 40;

// The loop runs over the whole of a, with 0 standing in for characters that b lacks. The sizes are
// mixed in first, so "abc" against "abcd" fails although the loop finds no difference: 3 ^ 4 is 7.
bool sameSecret(const QByteArray& a, const QByteArray& b)
{
    // Compares in time independent of where the texts differ.
    unsigned diff = unsigned(a.size() ^ b.size());
    for (int i = 0; i < a.size(); ++i)
        diff |= unsigned(quint8(a[i]) ^ quint8(i < b.size() ? b[i] : 0));
    return diff == 0;
}

}  // namespace

Chassis::Chassis(const SimOptions& o, const QString& serial)
    : m_serial(serial.toLatin1()), m_model(o.model.toLatin1()), m_firmware(o.firmwareText().toLatin1()),
      m_productId(o.productId.toLatin1()), m_universalFirmware(o.universalFirmware), m_switches(o.slotCodes, o.model),
      m_network(o), m_climate(o)
{
    m_storedBytes[kAddressByte] = 1;
}

QByteArray Chassis::execute(const QByteArray& line, bool passwordSuffixRequired)
{
    QByteArray command = line.trimmed();
    // A trailing ";PWD=<password>;" belongs to the transport, not to the command.
    static const QRegularExpression suffix(QStringLiteral(";PWD=([^;]*);$"), QRegularExpression::CaseInsensitiveOption);
    const auto match = suffix.match(QString::fromLatin1(command));
    QByteArray given;
    bool hasSuffix = false;
    if (match.hasMatch()) {
        hasSuffix = true;
        given = match.captured(1).toLatin1();
        // fromLatin1 gives one character per byte, so the match position is also a byte offset:
        // "SN?;PWD=abc;" is cut at 3 to "SN?". This happens even when no password is required.
        command.truncate(match.capturedStart());
        command = command.trimmed();
    }
    if (passwordSuffixRequired && m_network.passwordRequired()
        && !(hasSuffix && sameSecret(given, m_network.activePassword())))
        return Replies::incorrectPassword();
    return interpret(command);
}

QByteArray Chassis::interpret(const QByteArray& command)
{
    if (command.isEmpty())
        return Replies::unrecognized();
    const QByteArray upper = command.toUpper();
    const QByteArray bare = upper.startsWith(':') ? upper.mid(1) : upper;
    if (auto r = identity(bare))
        return *r;
    if (bare == "OPERATIONDATA:SAVE") {
        ++m_operationDataSaves;
        return Replies::ok();
    }
    if (auto r = m_climate.handle(upper))
        return *r;
    if (auto r = m_switches.handle(upper))
        return *r;
    if (auto r = m_network.handle(upper, command))
        return *r;
    if (auto r = m_sequence.handle(upper, command))
        return *r;
    // Tried last because its pattern takes any NAME=0 or NAME=1, and earlier in the chain it could
    // claim settings meant for the handlers above.
    if (auto r = led(upper))
        return *r;
    return Replies::unrecognized();
}

void Chassis::runSequenceStep(const QByteArray& command)
{
    // A stored step never reaches the sequence commands themselves, so a run cannot start or stop itself.
    const QByteArray step = command.trimmed();
    const QByteArray upper = step.toUpper();
    if (step.isEmpty() || upper.startsWith("SEQ:") || upper.startsWith(":SEQ:"))
        return;
    // The reply is dropped, so a step that fails does so silently.
    interpret(step);
}

std::optional<QByteArray> Chassis::identity(const QByteArray& bare) const
{
    if (bare == "SN?")
        return "SN=" + m_serial;
    if (bare == "MN?")
        return "MN=" + m_model;
    if (bare == "PRODUCTID?")
        return m_productId;
    if (bare == "FIRMWARE?")
        return "FIRMWARE=" + m_firmware;
    if (bare == "CONFIG:APP?")
        return m_switches.configReply();
    return std::nullopt;
}

std::optional<QByteArray> Chassis::led(const QByteArray& upper)
{
    // LED commands are NAME=0 and NAME=1.
    static const QRegularExpression form(QStringLiteral("^([A-Z][A-Z0-9_ ]*)=([01])$"));
    const auto match = form.match(QString::fromLatin1(upper));
    if (!match.hasMatch())
        return std::nullopt;
    m_leds[match.captured(1).toLatin1()] = match.captured(2) == QLatin1String("1");
    return Replies::ok();
}

Chassis::FirmwareRecord Chassis::firmwareRecord() const
{
    static const QRegularExpression id(QStringLiteral("-ID([0-9]+)"));
    const auto match = id.match(QString::fromLatin1(m_firmware));
    // Capped because the record has one byte for it: "-ID300" gives 255, and a firmware text
    // without an ID gives 0.
    const int modelId = match.hasMatch() ? qMin(match.captured(1).toInt(), 255) : 0;
    QByteArray version = m_firmware.left(2);
    version.resize(2, ' ');
    // The digit in second place plus one: a firmware text starting "C4" gives 5. Anything but a
    // digit there gives 1.
    const quint8 number = version[1] >= '0' && version[1] <= '9' ? quint8(version[1] - '0' + 1) : 1;
    return {number, quint8(modelId), m_universalFirmware ? QByteArray("ZX") : QByteArray("KV"), version};
}

void Chassis::reset()
{
    m_network.applyStoredSettings();
}
