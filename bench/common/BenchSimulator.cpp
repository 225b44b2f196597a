/*
 * Runs kvx2-sim as a child process and talks to it over its standard streams. Starting blocks
 * until the simulator prints READY; the LISTENING lines before that fill a map from protocol to
 * port, which later lookups read. Control lines go to its standard input, as does the quit sent on
 * destruction, followed by a kill if the process has not ended after three seconds.
 */
#include "common/BenchSimulator.h"

#include <QCoreApplication>

#include <algorithm>

BenchSimulator::~BenchSimulator()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.write("quit\n");
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

bool BenchSimulator::start(const QStringList& arguments, const QList<QByteArray>& protocols)
{
    const QString binary = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/kvx2-sim");
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(binary, arguments);
    if (!process_.waitForStarted(5000))
        return false;
    for (;;) {
        if (!process_.canReadLine() && !process_.waitForReadyRead(10000))
            return false;
        const QList<QByteArray> words = process_.readLine().trimmed().split(' ');
        // Being ready is not enough: a requested protocol that announced no port makes the start
        // fail, since port() gives 0 for it.
        if (words.value(0) == "READY")
            return std::all_of(protocols.begin(), protocols.end(),
                               [this](const QByteArray& p) { return port(p) != 0; });
        if (words.value(0) == "LISTENING")
            ports_[words.value(1)] = static_cast<quint16>(words.value(2).toUInt());
    }
}

quint16 BenchSimulator::port(const QByteArray& protocol) const
{
    const auto found = ports_.find(protocol);
    return found == ports_.end() ? 0 : found->second;
}

void BenchSimulator::control(const QByteArray& line)
{
    process_.write(line + '\n');
}
