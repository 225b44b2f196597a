/*
 * Turns SIGINT and SIGTERM into a Qt signal by way of a pipe. The handler sets a flag and writes a
 * byte, and a notifier in the event loop drains the pipe and emits requested(). The pipe, flag and
 * previous handlers are global to the process, so only one instance may live at a time.
 */
#include "StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int pipeFds[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;
struct sigaction previousInt {};
struct sigaction previousTerm {};

// Async-signal-safe only: a flag and one write().
void onStopSignal(int)
{
    // write() may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    signalled = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
    errno = savedErrno;
}

}

StopSignals::StopSignals()
{
    // The flag outlives an instance, so a new one must clear it.
    signalled = 0;
    // Non-blocking keeps the handler from hanging on a full pipe and lets readPipe() stop at an
    // empty one.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;  // without the pipe the signals keep ending the process
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

StopSignals::~StopSignals()
{
    // No notifier means the pipe failed and no handler was installed.
    if (!notifier_)
        return;
    // The old handlers return before the pipe closes, so no late signal writes to a closed
    // descriptor.
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    delete notifier_;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

bool StopSignals::received() const
{
    return signalled != 0;
}

void StopSignals::readPipe()
{
    char bytes[64];
    // Several signals that arrive close together are drained at once and give one requested().
    while (::read(pipeFds[0], bytes, sizeof bytes) > 0) {
    }
    emit requested();
}
