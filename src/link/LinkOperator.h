#pragma once

struct ConnectionState;
class OperatorPrompt;
class ApplicationExit;

// What a link needs from the rest of the core: the connection state it
// updates, the operator it shows messages to, and the way to end the
// application. Any of them may be missing (a link used on its own).
struct LinkOperator {
    ConnectionState* conn = nullptr;
    OperatorPrompt* prompt = nullptr;
    ApplicationExit* exit = nullptr;

    // An Ethernet exchange found no connection at all: the operator is told to
    // check the cable and the application ends.
    void endOnBrokenEthernet() const;
};
