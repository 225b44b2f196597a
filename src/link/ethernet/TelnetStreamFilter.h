#pragma once

#include <QByteArray>

// Removes Telnet commands (IAC sequences: option negotiation, sub-negotiation
// and the other two-byte commands) from the byte stream of a session, so they
// never show up in reply text. Keeps its state across received pieces.
class TelnetStreamFilter {
public:
    QByteArray filter(const QByteArray& bytes);
    void reset() { state_ = State::Data; }

private:
    enum class State { Data, Command, Option, SubNegotiation, SubNegotiationCommand };
    State state_ = State::Data;
};
