#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

// The text a chassis sends on its own when a session opens (Telnet or SSH). It is over at its line
// end, once the chassis has then been quiet for a moment (a greeting of several lines is read
// whole), or when the longest wait has passed without one; none of it is a reply.
class GreetingReader {
public:
    GreetingReader(int waitMs, int settleMs) : waitMs_(waitMs), settleMs_(settleMs) {}

    // Starts the wait; called when the session is ready to send its greeting.
    void start();
    // Takes what arrived since the last call (Telnet commands already removed); true once the greeting is over.
    bool feed(const QByteArray& bytes);

private:
    int waitMs_;
    int settleMs_;
    QDeadlineTimer wait_;
    QDeadlineTimer settle_;
    bool lineEnded_ = false;
    qsizetype size_ = 0;
};
