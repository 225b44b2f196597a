/*
 * Passes lines typed or piped into standard input to the simulator core, woken by the event loop
 * so that the transports keep running meanwhile.
 */
#include "ControlChannel.h"

#include "SimulatorCore.h"

#include <unistd.h>

#include <cstdio>

ControlChannel::ControlChannel(SimulatorCore& core, bool exitOnEof, QObject* parent)
    : QObject(parent), m_core(core), m_exitOnEof(exitOnEof), m_notifier(STDIN_FILENO, QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &ControlChannel::readable);
}

void ControlChannel::readable()
{
    char buffer[1024];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // At end of input the descriptor stays readable, so the notifier must be switched off or it
    // would fire without end. A read error is treated the same way.
    if (n <= 0) {
        m_notifier.setEnabled(false);
        if (m_exitOnEof)
            emit endOfInput();
        return;
    }
    for (const QByteArray& line : m_lines.feed(QByteArray(buffer, int(n)))) {
        if (line.trimmed().isEmpty())
            continue;
        const QString error = m_core.applyControl(line);
        if (!error.isEmpty())
            std::fprintf(stderr, "kvx2-sim: %s: %s\n", qPrintable(error), line.constData());
    }
}
