/*
 * Launches the kvx2ctl binary as a child process and gathers its exit code and decoded output. The
 * constructor fills a temporary folder with settings, and start() points the child's environment
 * at it, so successive runs of one object share that folder's state. run() builds on start(): it
 * feeds the input, waits for the end and turns the outcome into a Result.
 */
#include "CtlProcess.h"

#include "fixtures/SettingsCopy.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

CtlProcess::CtlProcess()
{
    copyInstalledSettings(dir_.path());
}

QStringList CtlProcess::Result::outLines() const
{
    QString text = out;
    // Only one trailing newline is dropped: "a\nb\n" gives two lines, while empty output still
    // gives one empty string, not an empty list.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void CtlProcess::start(QProcess& process, const QStringList& arguments, const QStringList& extraEnvironment) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KVX2_APP_DIR"), dir_.path());
    env.insert(QStringLiteral("KVX2_PUBLIC_DIR"), dir_.path() + QStringLiteral("/public"));
    // Known hosts of its own: a simulator of another suite run at the same time may have held the
    // same loopback port with another host key.
    env.insert(QStringLiteral("KVX2_KNOWN_HOSTS"), dir_.path() + QStringLiteral("/known_hosts"));
    // Applied last, so an entry can override the folders set above. The split is at the first '=',
    // so A=b=c sets A to "b=c".
    for (const QString& assignment : extraEnvironment) {
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        env.insert(assignment.left(eq), assignment.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KVX2_BIN_DIR "/kvx2ctl"), arguments);
}

CtlProcess::Result CtlProcess::run(const QStringList& arguments, const QStringList& extraEnvironment,
                                   const QByteArray& input, int timeoutMs) const
{
    QProcess process;
    start(process, arguments, extraEnvironment);
    if (process.waitForStarted(timeoutMs)) {
        process.write(input);
        process.closeWriteChannel();
    }
    Result result;
    // Also false when the program could not be started, so exitCode then stays -1. The timeout
    // counts anew here, after the wait for the start.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(3000);
        result.err = QStringLiteral("kvx2ctl did not finish");
        return result;
    }
    // An exit code means nothing after a crash, so a crash is reported as -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
