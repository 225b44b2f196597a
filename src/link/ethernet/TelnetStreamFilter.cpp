/*
 * Copies session bytes through one at a time and drops those that belong to a Telnet command. The
 * position inside a command is kept in the object, so a command split between two received pieces
 * is still recognised.
 */
#include "link/ethernet/TelnetStreamFilter.h"

namespace {
constexpr unsigned char IAC = 255;
constexpr unsigned char DONT = 254;
constexpr unsigned char WILL = 251;
constexpr unsigned char SB = 250;
constexpr unsigned char SE = 240;
}

QByteArray TelnetStreamFilter::filter(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        switch (state_) {
        case State::Data:
            if (c == IAC)
                state_ = State::Command;
            else
                out += ch;
            break;
        case State::Command:
            if (c == IAC) {
                out += ch;  // an escaped 255 data byte
                state_ = State::Data;
            } else if (c >= WILL && c <= DONT) {
                // WILL to DONT spans 251 to 254, commands with one option byte after them: 255 253
                // 1 adds nothing to the output.
                state_ = State::Option;
            } else if (c == SB) {
                state_ = State::SubNegotiation;
            } else {
                state_ = State::Data;
            }
            break;
        case State::Option:
            state_ = State::Data;
            break;
        case State::SubNegotiation:
            if (c == IAC)
                state_ = State::SubNegotiationCommand;
            break;
        case State::SubNegotiationCommand:
            // Only 255 240 ends a sub-negotiation.
            state_ = c == SE ? State::Data : State::SubNegotiation;
            break;
        }
    }
    return out;
}
