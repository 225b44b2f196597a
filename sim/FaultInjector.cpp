/*
 * Turns the chosen faults into answers the transports can act on: whether a command gets a reply,
 * which text replaces it and how its line is framed. The settings are copied from the options at
 * construction, and setByName can later change the delay and four of the switches. Nothing is sent
 * or delayed here; the methods return bytes or a yes or no. admitCommand advances a counter, so it
 * must run once per received command.
 */
#include "FaultInjector.h"

#include "Options.h"

#include <QRandomGenerator>

namespace {
constexpr int kOversizedLength = 1024 * 1024;
}

FaultInjector::FaultInjector(const SimOptions& o)
    : m_delayMs(o.delayMs), m_silentAfter(o.silentAfter), m_garbage(o.garbage), m_dropMidReply(o.dropMidReply),
      m_resetBeforeReply(o.resetBeforeReply), m_oneByteChunks(o.oneByteChunks), m_oversized(o.oversizedReply),
      m_hidNoise(o.hidNoise), m_hidNoEcho(o.hidNoEcho), m_greetingDelayMs(o.greetingDelayMs),
      m_twoLineGreeting(o.twoLineGreeting), m_telnetOptions(o.telnetOptions), m_extraLine(o.extraLine),
      m_statusReply(o.statusReply)
{
}

QList<QByteArray> FaultInjector::greetingLines(const QByteArray& greeting) const
{
    if (!m_twoLineGreeting)
        return {greeting};
    return {greeting, QByteArrayLiteral("One command per line, please")};
}

QByteArray FaultInjector::frame(const QByteArray& reply) const
{
    QByteArray out = reply + "\r\n";
    if (!m_extraLine.isEmpty())
        out += m_extraLine + "\r\n";
    return out;
}

QByteArray FaultInjector::telnetOpening() const
{
    if (!m_telnetOptions)
        return {};
    // IAC WILL ECHO, IAC WILL SUPPRESS-GO-AHEAD, IAC DO TERMINAL-TYPE: what a Telnet server often opens with.
    return QByteArrayLiteral("\xFF\xFB\x01\xFF\xFB\x03\xFF\xFD\x18");
}

// Only the upper-cased text before the first semicolon is compared, so ":a:state?;PWD=x;" matches
// as ":A:STATE?". No value means that no fixed reply applies, which differs from a fixed reply of
// empty text.
std::optional<QByteArray> FaultInjector::statusReplyFor(const QByteArray& command) const
{
    if (!m_statusReply)
        return std::nullopt;
    // The query itself, without a password suffix (";PWD=...;").
    const QByteArray query = command.split(';').value(0).trimmed().toUpper();
    for (const char* ending : {":STATE?", ":SCOUNTER?", ":ATT?"})
        if (query.endsWith(ending))
            return m_statusReply;
    return std::nullopt;
}

bool FaultInjector::setByName(const QByteArray& name, const QByteArray& value)
{
    if (name == "delay-ms") {
        bool ok = false;
        const int ms = value.toInt(&ok);
        // A refused value leaves the earlier delay in force.
        if (!ok || ms < 0)
            return false;
        m_delayMs = ms;
        return true;
    }
    // Paired with the names below by index: a new switch needs the same position in both arrays
    // and a higher loop bound.
    bool* const switches[] = {&m_garbage, &m_dropMidReply, &m_resetBeforeReply, &m_oneByteChunks};
    const char* const names[] = {"garbage", "drop-mid-reply", "reset-before-reply", "one-byte-chunks"};
    for (int i = 0; i < 4; ++i) {
        if (name != names[i])
            continue;
        if (value != "0" && value != "1")
            return false;
        *switches[i] = value == "1";
        return true;
    }
    return false;
}

bool FaultInjector::admitCommand()
{
    ++m_commands;
    if (m_silent)
        return false;
    // With a limit of 2, commands 1 and 2 are answered and the third is not; a negative limit
    // never silences. Commands refused by setSilent have already been counted.
    return m_silentAfter < 0 || m_commands <= m_silentAfter;
}

QByteArray FaultInjector::garbageBytes(int length)
{
    QByteArray out;
    out.reserve(length);
    auto* rng = QRandomGenerator::global();
    while (out.size() < length) {
        const quint8 b = quint8(rng->bounded(256));
        // Rejected bytes are drawn again, so the result still reaches the full length.
        const bool text = (b >= 0x20 && b < 0x7F) || b == '\n' || b == '\r' || b == '\t' || b == 0;
        if (!text)
            out += char(b);
    }
    return out;
}

QByteArray FaultInjector::distort(const QByteArray& reply) const
{
    // bounded(57) gives 0 to 56, so garbage is 8 to 64 bytes long; oversizing then pads whichever
    // text was chosen.
    QByteArray out = m_garbage ? garbageBytes(8 + QRandomGenerator::global()->bounded(57)) : reply;
    if (m_oversized && out.size() < kOversizedLength)
        out += QByteArray(kOversizedLength - out.size(), 'X');
    return out;
}
