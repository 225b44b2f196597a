/*
 * Serves the network chassis on stdin and stdout from a single thread. The loop runs pending Qt
 * events, waits for input, then answers each complete line before it reads again. Because no event
 * loop runs otherwise, the sequence timers fire only in the processEvents call.
 */
#include "StdioSession.h"

#include "LineAssembler.h"
#include "SimulatorCore.h"

#include <QCoreApplication>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

bool writeAll(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Sends one reply the way the faults say; false when the session must end.
bool sendReply(const FaultInjector& faults, const QByteArray& bytes)
{
    // This blocks the thread, so sequence steps wait as well while a reply is delayed.
    std::this_thread::sleep_for(std::chrono::milliseconds(faults.delayMs()));
    if (faults.resetBeforeReply())
        return false;
    if (faults.dropMidReply()) {
        writeAll(bytes.left(qMax(1, int(bytes.size() / 2))));
        return false;
    }
    // The bytes are written one at a time with 2 ms between them, so a reader is likely to see
    // them arrive singly.
    if (faults.oneByteChunks()) {
        for (char c : bytes) {
            if (!writeAll(QByteArray(1, c)))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    return writeAll(bytes);
}

}  // namespace

int runStdioSession(SimulatorCore& core)
{
    if (core.options().greeting && !writeAll(core.networkChassis().greeting() + "\r\n"))
        return 1;
    LineAssembler lines;
    char buffer[4096];
    for (;;) {
        // Between commands a stored sequence in master mode takes its steps, one timer at a time.
        QCoreApplication::processEvents();
        bool sequenceRunning = false;
        {
            QMutexLocker locker(&core.lock());
            sequenceRunning = core.networkChassis().sequence().running();
        }
        pollfd input{STDIN_FILENO, POLLIN, 0};
        // A running sequence limits the wait to 1 ms so its timers are served; otherwise poll
        // sleeps until input comes. An interrupting signal only starts another pass.
        const int ready = ::poll(&input, 1, sequenceRunning ? 1 : -1);
        if (ready < 0 && errno != EINTR)
            return 1;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            return 0;
        for (const QByteArray& line : lines.feed(QByteArray(buffer, int(n)))) {
            if (line.trimmed().isEmpty())
                continue;
            const auto reply = core.runTextCommand("stdio", core.networkChassis(), line, false);
            // A silent chassis gives no reply: nothing is written and the next line is taken.
            if (reply && !sendReply(core.faults(), core.faults().distort(*reply) + "\r\n"))
                return 0;
        }
    }
}
