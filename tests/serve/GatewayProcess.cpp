/*
 * Runs the gateway as a child process and collects its output in two growing buffers, from which
 * the ports and the error text are read. Starting it comes first, because the client helpers pass
 * on the SCPI port found then. Single kvx2ctl runs share the gateway's environment, and so its
 * application folder, but use a process of their own.
 */
#include "GatewayProcess.h"

#include "fixtures/SettingsCopy.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

namespace {

QString ctlPath()
{
    return QStringLiteral(KVX2_BIN_DIR "/kvx2ctl");
}

QString clientScript()
{
    return QStringLiteral(KVX2_SERVE_TEST_DIR "/scpi_client.py");
}

// Blocks until the process ends or the time is up. A killed, crashed or never started process
// keeps the exit code -1, which sets it apart from a normal exit.
GatewayProcess::Run finished(QProcess& process, int timeoutMs)
{
    GatewayProcess::Run run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(3000);
        run.err = QStringLiteral("did not finish");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLatin1(process.readAllStandardOutput());
    run.err = QString::fromLatin1(process.readAllStandardError());
    return run;
}

}

GatewayProcess::GatewayProcess()
{
    // The settings must be in the folder before any kvx2ctl starts, since environment() names this
    // folder as its application folder.
    copyInstalledSettings(dir_.path());
    process_.setProcessChannelMode(QProcess::SeparateChannels);
}

GatewayProcess::~GatewayProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

QProcessEnvironment GatewayProcess::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KVX2_APP_DIR"), dir_.path());
    env.insert(QStringLiteral("KVX2_PUBLIC_DIR"), dir_.path() + QStringLiteral("/public"));
    env.insert(QStringLiteral("KVX2_KNOWN_HOSTS"), dir_.path() + QStringLiteral("/known_hosts"));
    return env;
}

// Reading empties the process's own buffers, so the text is appended here; the callers can then
// search everything written since the start.
void GatewayProcess::readOutput()
{
    out_ += process_.readAllStandardOutput();
    err_ += process_.readAllStandardError();
}

bool GatewayProcess::start(const QStringList& arguments, const QStringList& faces)
{
    process_.setProcessEnvironment(environment());
    // The metrics endpoint on a free port unless asked otherwise: its fixed one may be taken by
    // another suite's gateway.
    QStringList withMetrics = arguments;
    if (arguments.contains(QStringLiteral("serve")) && !arguments.contains(QStringLiteral("--metrics")))
        withMetrics << QStringLiteral("--metrics") << QStringLiteral("0");
    process_.start(ctlPath(), withMetrics);
    if (!process_.waitForStarted(10000))
        return false;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        readOutput();
        ports_.clear();
        for (const QByteArray& line : out_.split('\n')) {
            const QList<QByteArray> words = line.trimmed().split(' ');
            if (words.size() == 3 && words.at(0) == "listening")
                ports_.insert(QString::fromLatin1(words.at(1)),
                              quint16(words.at(2).mid(words.at(2).lastIndexOf(':') + 1).toUInt()));
        }
        if (std::all_of(faces.begin(), faces.end(), [this](const QString& face) { return ports_.contains(face); }))
            return true;
        if (process_.state() == QProcess::NotRunning)
            return false;
        // The short limit brings the loop back to look at the process state and the deadline even
        // when no output comes.
        process_.waitForReadyRead(200);
    }
    return false;
}

int GatewayProcess::stop(int signal)
{
    // A process that has already ended gets no signal; its exit status is reported as it stands.
    if (process_.state() == QProcess::NotRunning) {
        readOutput();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    ::kill(pid_t(process_.processId()), signal);
    if (!process_.waitForFinished(30000)) {
        process_.kill();
        process_.waitForFinished(3000);
        return -1;
    }
    readOutput();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QString GatewayProcess::errors()
{
    readOutput();
    return QString::fromLatin1(err_);
}

QString GatewayProcess::output()
{
    readOutput();
    return QString::fromLatin1(out_);
}

bool GatewayProcess::waitForError(const QString& text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The text is looked for before the process state, so a message written just before the end is
    // still found.
    while (!errors().contains(text)) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return false;
        // This waits on standard output, the current read channel, so the 100 ms limit is what
        // makes the loop look at standard error again.
        process_.waitForReadyRead(100);
    }
    return true;
}

QStringList GatewayProcess::Run::lines() const
{
    // Without the chop, "a\nb\n" would give a third, empty line. Empty output still gives one
    // empty string.
    QString text = out;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

GatewayProcess::Run GatewayProcess::runCtl(const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(ctlPath(), arguments);
    // Closing standard input gives a command that reads it an end of file instead of an endless
    // wait.
    process.closeWriteChannel();
    return finished(process, 120000);
}

void GatewayProcess::startClient(QProcess& process, const QStringList& arguments) const
{
    process.start(python(), QStringList{clientScript(), QString::number(port(QStringLiteral("scpi")))} + arguments);
}

GatewayProcess::Run GatewayProcess::runClient(const QStringList& arguments) const
{
    QProcess process;
    startClient(process, arguments);
    return finished(process, 120000);
}
