/*
 * Prepares and runs a real sshd as a child process. The constructor does the setup that needs root
 * and keeps the reason of the first step that fails; while a reason is set, start() returns false.
 * Otherwise start() ends an earlier server, writes a new key and configuration, and returns true
 * once sshd logs that it listens. The log gathers across restarts.
 */
#include "OpenSshServer.h"

#include "EthernetTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <unistd.h>

namespace {
const QString Sshd = QStringLiteral("/usr/sbin/sshd");

// True only if the program started, ended normally within 20 seconds and returned 0.
bool run(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return false;
    if (!input.isEmpty())
        p.write(input);
    // Signals end of input after the queued bytes; a program that reads to the end, such as
    // chpasswd, would otherwise wait until the timeout.
    p.closeWriteChannel();
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
}

OpenSshServer::OpenSshServer()
{
    // The order matters: the account is touched only when running as root with sshd installed.
    if (::geteuid() != 0)
        reason_ = QStringLiteral("the OpenSSH peer needs root (sshd and a test account)");
    else if (!QFile::exists(Sshd))
        reason_ = QStringLiteral("/usr/sbin/sshd is not installed (package openssh-server)");
    else if (!prepareAccount())
        reason_ = QStringLiteral("cannot prepare the test account ") + QLatin1String(User);
    else if (!placeSimulator())
        reason_ = QStringLiteral("cannot copy kvx2-sim where the test account can run it");
}

OpenSshServer::~OpenSshServer()
{
    stop();
}

bool OpenSshServer::prepareAccount()
{
    // id fails for an unknown account, and only then does useradd create it, so later runs reuse
    // the account.
    if (!run(QStringLiteral("id"), {QLatin1String(User)})
        && !run(QStringLiteral("useradd"), {QStringLiteral("-M"), QStringLiteral("-s"), QStringLiteral("/bin/sh"),
                                            QLatin1String(User)}))
        return false;
    // A fresh random password for every run; it never leaves this process and sshd.
    password_ = QStringLiteral("t%1").arg(QRandomGenerator::system()->generate64(), 0, 36);
    return run(QStringLiteral("chpasswd"), {}, QByteArray(User) + ':' + password_.toLatin1() + '\n');
}

bool OpenSshServer::placeSimulator()
{
    const QFileDevice::Permissions everyoneRuns = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::ExeOther;
    sim_ = simDir_.filePath(QStringLiteral("kvx2-sim"));
    // A temporary folder is open to its owner alone, so the folder needs wider permissions as well
    // as the copy.
    return simDir_.isValid() && QFile::setPermissions(simDir_.path(), everyoneRuns)
        && QFile::copy(SimulatorProcess::binaryPath(), sim_) && QFile::setPermissions(sim_, everyoneRuns);
}

bool OpenSshServer::start(quint16 port)
{
    if (!reason_.isEmpty())
        return false;
    stop();
    QDir().mkpath(QStringLiteral("/run/sshd"));  // privilege separation directory
    // The counter gives each key a new file name, since ssh-keygen asks before overwriting an
    // existing one.
    const QString key = dir_.filePath(QStringLiteral("host_key_%1").arg(++keyGeneration_));
    if (!run(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                            QStringLiteral("-N"), QString(), QStringLiteral("-f"), key}))
        return false;
    port_ = port ? port : closedPort();
    const QString config = dir_.filePath(QStringLiteral("sshd_config"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3\nUsePAM no\n"
                              "PasswordAuthentication yes\nKbdInteractiveAuthentication no\nPubkeyAuthentication no\n"
                              "PermitRootLogin no\nAllowUsers %4\nStrictModes no\nAuthorizedKeysFile none\n"
                              "LogLevel VERBOSE\nForceCommand %5 --stdio\n")
                   .arg(port_)
                   .arg(key, dir_.filePath(QStringLiteral("sshd.pid")), QLatin1String(User), sim_)
                   .toLatin1());
    file.close();
    sshd_.setProcessChannelMode(QProcess::MergedChannels);
    // -D keeps sshd in the foreground, so this QProcess controls it; -e sends its log to standard
    // error, which the merged channel carries to log().
    sshd_.start(Sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
    if (!sshd_.waitForStarted(5000))
        return false;
    // Only text added after this point counts, so a listening line from an earlier run on the same
    // port is not mistaken for this one.
    const qsizetype earlierLog = log().size();
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (log().mid(earlierLog).contains(QStringLiteral("Server listening on 127.0.0.1 port %1").arg(port_)))
            return true;
        if (sshd_.state() == QProcess::NotRunning)
            return false;
        sshd_.waitForReadyRead(200);
    }
    return false;
}

void OpenSshServer::stop()
{
    if (sshd_.state() == QProcess::NotRunning)
        return;
    sshd_.terminate();
    if (!sshd_.waitForFinished(3000)) {
        sshd_.kill();
        sshd_.waitForFinished(3000);
    }
    // Collects the last output of the ended sshd before another start.
    log();
}

QString OpenSshServer::log()
{
    log_ += QString::fromLatin1(sshd_.readAll());
    return log_;
}
