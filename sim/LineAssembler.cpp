/*
 * Splits bytes into lines with a small state machine whose state survives between calls, so a
 * line, a CR LF pair or a telnet sequence may be spread over several feeds. With filtering on,
 * only data bytes and doubled IACs reach takeByte.
 */
#include "LineAssembler.h"

namespace {
constexpr unsigned char IAC = 255;
constexpr unsigned char SB = 250;
constexpr unsigned char SE = 240;
constexpr unsigned char WILL = 251;
constexpr unsigned char DONT = 254;
// A line longer than this is cut, so that a peer that never ends its line cannot grow memory.
constexpr int kMaxLine = 64 * 1024;
}  // namespace

QList<QByteArray> LineAssembler::feed(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (!m_telnet) {
            takeByte(ch, lines);
            continue;
        }
        switch (m_state) {
        case Telnet::Data:
            if (c == IAC)
                m_state = Telnet::Iac;
            else
                takeByte(ch, lines);
            break;
        case Telnet::Iac:
            if (c == IAC) {
                takeByte(ch, lines);
                m_state = Telnet::Data;
            } else if (c >= WILL && c <= DONT) {
                // WILL, WONT, DO and DONT are followed by one option byte, which the Option state
                // swallows.
                m_state = Telnet::Option;
            } else if (c == SB) {
                m_state = Telnet::Sub;
            } else {
                m_state = Telnet::Data;
            }
            break;
        case Telnet::Option: m_state = Telnet::Data; break;
        case Telnet::Sub:
            if (c == IAC)
                m_state = Telnet::SubIac;
            break;
        // Only IAC SE ends a subnegotiation; an escaped IAC inside it returns to skipping.
        case Telnet::SubIac: m_state = c == SE ? Telnet::Data : Telnet::Sub; break;
        }
    }
    return lines;
}

void LineAssembler::takeByte(char c, QList<QByteArray>& lines)
{
    // CR has already ended the line, so a following LF or NUL is dropped; otherwise CR LF would
    // yield an extra empty line.
    if (m_afterCr) {
        m_afterCr = false;
        if (c == '\n' || c == '\0')
            return;
    }
    if (c == '\r' || c == '\n') {
        m_afterCr = c == '\r';
        lines << m_line;
        m_line.clear();
        return;
    }
    if (m_line.size() < kMaxLine)
        m_line += c;
}
