// The SSH transport: host keys checked like OpenSSH's accept-new, against the
// simulator and against a real OpenSSH server.
#include "EthernetTestSupport.h"
#include "OpenSshServer.h"

#include "fixtures/ScriptedPrompt.h"
#include "link/ethernet/Etr_Ctrl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// A file that cannot be opened gives an empty list, so a record that was never written shows up as
// a size of 0 in the callers' count checks. Skipping empty parts drops the piece after the final
// newline, so one recorded host counts as one line.
QStringList knownHostLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString fingerprintOfLine(const QString& line)
{
    return SshKnownHosts::fingerprint(line.section(QLatin1Char(' '), 2, 2));
}

// The user and password here must stay equal to the "u" and "p" the tests give to aimAtSsh(). With
// port "0" the caller has to ask the running simulator which port it got; a fixed number is passed
// only to take over the port of an earlier simulator.
QStringList simSshArguments(const QString& port, const QString& key)
{
    return {QStringLiteral("--ssh"), port, QStringLiteral("--ssh-user"), QStringLiteral("u"),
            QStringLiteral("--ssh-password"), QStringLiteral("p"), QStringLiteral("--ssh-host-key"), key};
}

// Which end of a socket carries the SSH port: the server has it as its local port, the client as
// its peer port.
enum class End { Local, Peer };

// Whether a TCP socket is the connected (not listening) end whose local or peer port is `port`.
bool isConnectedEnd(int fd, End end, quint16 port)
{
    // A server's listening socket has the same local port as the connections it accepted, so
    // without this test it would be counted as one of them. A descriptor the option cannot be read
    // from is no match either.
    int listening = 0;
    socklen_t size = sizeof listening;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening)
        return false;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const int rc = end == End::Local ? ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length)
                                     : ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The buffer has room for an IPv4 address only, so the family is checked before the port is
    // believed. The port is stored in network byte order, hence ntohs.
    return rc == 0 && address.sin_family == AF_INET && ntohs(address.sin_port) == port;
}

// TCP_NODELAY of every connected socket of process `pid` whose `end` port is `port`: this
// process' own descriptors directly, another's through copies taken with pidfd_getfd.
QList<int> noDelayOfSockets(pid_t pid, End end, quint16 port)
{
    const bool self = pid == ::getpid();
    // If the process cannot be opened, pidFd is -1, each copy below fails and the list stays
    // empty, which the callers' comparison with {1} reports.
    const int pidFd = self ? -1 : static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    QList<int> found;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // Qt counts sockets as system entries, so QDir::Files alone would leave them out.
    for (const QString& name : fds.entryList(QDir::Files | QDir::System)) {
        // The link reads like "socket:[12345]", but Qt may return it with a folder in front, so
        // the text is searched for instead of compared from the start.
        if (!QFileInfo(fds.filePath(name)).symLinkTarget().contains(QLatin1String("socket:")))
            continue;
        const int fd = self ? name.toInt() : static_cast<int>(::syscall(SYS_pidfd_getfd, pidFd, name.toInt(), 0));
        if (fd < 0)
            continue;
        if (isConnectedEnd(fd, end, port)) {
            int noDelay = -1;
            socklen_t size = sizeof noDelay;
            ::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size);
            // Any nonzero option value is stored as 1, so a caller can compare with {1}, which
            // demands both that the option is on and that exactly one socket matched.
            found.append(noDelay != 0 ? 1 : 0);
        }
        // A copied descriptor belongs to this process and has to be closed, which leaves the
        // original open. An own descriptor is the live one, and closing it would cut the link
        // under test.
        if (!self)
            ::close(fd);
    }
    if (pidFd >= 0)
        ::close(pidFd);
    return found;
}

// Replaces the link's timings as a whole, so a test that needs a longer wait sets it after this
// call. Links given the same knownHosts path share what they have learnt; a different path makes
// the server a new host again.
void aimAtSsh(Etr_Ctrl& link, quint16 port, const QString& user, const QString& password, const QString& knownHosts)
{
    link.timings = fastTimings();
    link.knownHosts = SshKnownHosts(knownHosts);
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceSSHPort = port;
    link.DeviceSSH_User = user;
    link.DeviceSSH_PWD = password;
    link.PreferedProtocol = ProtocolSsh;
}
}

class SshLinkTest : public QObject {
    Q_OBJECT
private slots:
    void newHostIsRecordedThenKnown();
    void changedHostKeyIsRefused_data();
    void changedHostKeyIsRefused();
    void linesAreNotHeldBack();
    void openSshPeer();
};

void SshLinkTest::newHostIsRecordedThenKnown()
{
    SimulatorProcess sim;
    QVERIFY(sim.start(simSshArguments(QStringLiteral("0"), sim.scratchPath(QStringLiteral("key")))));
    QTemporaryDir home;
    // Nothing here creates the "config" folder, so the link has to make it along with the file.
    const QString knownHosts = home.filePath(QStringLiteral("config/known_hosts"));
    ScriptedPrompt prompt;
    Etr_Ctrl link({nullptr, &prompt, nullptr});
    aimAtSsh(link, sim.port(QStringLiteral("ssh")), QStringLiteral("u"), QStringLiteral("p"), knownHosts);

    QCOMPARE(link.OpenSSH(), 1);
    QCOMPARE(link.SshIsOpen, True);
    const QStringList lines = knownHostLines(knownHosts);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().startsWith(QStringLiteral("[127.0.0.1]:%1 ssh-ed25519 ").arg(sim.port(QStringLiteral("ssh")))));

    QCOMPARE(link.CloseSSH(), 0);
    QCOMPARE(link.SshIsOpen, False);
    // The second connection meets a host that is already on record. The lines must be the same as
    // before, so a known key is neither added twice nor rewritten.
    QCOMPARE(link.GetSN(), QStringLiteral("SN=11912290001"));  // reopens on its own
    QCOMPARE(knownHostLines(knownHosts), lines);
    QVERIFY(prompt.texts().isEmpty());
    QCOMPARE(sim.recordedCommands(), QStringList{QStringLiteral("ssh\t:SN?")});
}

void SshLinkTest::changedHostKeyIsRefused_data()
{
    QTest::addColumn<QString>("newKeyType");  // empty: the simulator makes an ed25519 key
    QTest::newRow("new key, same type") << QString();
    // The record then holds only an ed25519 key while the server offers an ecdsa one. A key type
    // without a recorded entry must still count as a changed host, not as a new one.
    QTest::newRow("new key type") << QStringLiteral("ecdsa");
}

void SshLinkTest::changedHostKeyIsRefused()
{
    QFETCH(QString, newKeyType);
    QTemporaryDir home;
    const QString knownHosts = home.filePath(QStringLiteral("known_hosts"));
    quint16 port = 0;
    {
        // The block ends the first simulator, and the link before it, so that the second one can
        // listen on the same port. The record is kept per address and port, so another port would
        // be an unknown host.
        SimulatorProcess first;
        QVERIFY(first.start(simSshArguments(QStringLiteral("0"), first.scratchPath(QStringLiteral("key")))));
        port = first.port(QStringLiteral("ssh"));
        Etr_Ctrl link;
        aimAtSsh(link, port, QStringLiteral("u"), QStringLiteral("p"), knownHosts);
        QCOMPARE(link.OpenSSH(), 1);
    }
    const QStringList recorded = knownHostLines(knownHosts);
    QCOMPARE(recorded.size(), 1);

    SimulatorProcess second;
    const QString newKey = second.scratchPath(QStringLiteral("other_key"));
    if (!newKeyType.isEmpty())
        QCOMPARE(QProcess::execute(QStringLiteral("ssh-keygen"),
                                   {QStringLiteral("-q"), QStringLiteral("-t"), newKeyType, QStringLiteral("-N"),
                                    QString(), QStringLiteral("-f"), newKey}),
                 0);
    QVERIFY(second.start(simSshArguments(QString::number(port), newKey)));

    // What the new key looks like, learnt by a link with a record of its own.
    QTemporaryDir other;
    {
        Etr_Ctrl probe;
        aimAtSsh(probe, port, QStringLiteral("u"), QStringLiteral("p"), other.filePath(QStringLiteral("known_hosts")));
        QCOMPARE(probe.OpenSSH(), 1);
    }
    const QString offeredLine = knownHostLines(other.filePath(QStringLiteral("known_hosts"))).value(0);

    ScriptedPrompt prompt;
    Etr_Ctrl link({nullptr, &prompt, nullptr});
    aimAtSsh(link, port, QStringLiteral("u"), QStringLiteral("p"), knownHosts);
    // The old text shows that the reply is really cleared. The call returns 1 although no command
    // reaches the simulator, so the refusal is seen in the empty reply and in SshIsOpen.
    QString reply = QStringLiteral("999");
    QCOMPARE(link.Send_SCPI(QStringLiteral(":SN?"), reply), 1);
    QCOMPARE(reply, QString());
    QCOMPARE(link.SshIsOpen, False);

    const QString message = link.hostKeyMessage();
    QVERIFY(message.contains(QStringLiteral("[127.0.0.1]:%1").arg(port)));
    QVERIFY2(message.contains(fingerprintOfLine(recorded.first())), qPrintable(message));
    QVERIFY2(message.contains(fingerprintOfLine(offeredLine)), qPrintable(message));
    // Were the two fingerprints equal, a message naming just one of them would pass both checks
    // above.
    QVERIFY(fingerprintOfLine(recorded.first()) != fingerprintOfLine(offeredLine));
    // The refusal says what happened; no guess at a wrong port or password follows it.
    QCOMPARE(prompt.texts(), QStringList{message});
    QCOMPARE(knownHostLines(knownHosts), recorded);  // the record is not overwritten
    QVERIFY(second.recordedCommands().isEmpty());
}

// A command line and its reply are small packets each waiting for the other side: with Nagle's
// rule on either end one of them waits for a delayed acknowledgement.
void SshLinkTest::linesAreNotHeldBack()
{
    SimulatorProcess sim;
    QVERIFY(sim.start(simSshArguments(QStringLiteral("0"), sim.scratchPath(QStringLiteral("key")))));
    QTemporaryDir home;
    Etr_Ctrl link;
    const quint16 port = sim.port(QStringLiteral("ssh"));
    aimAtSsh(link, port, QStringLiteral("u"), QStringLiteral("p"), home.filePath(QStringLiteral("known_hosts")));
    // A full command and reply first, so that both ends have their connected socket before the
    // descriptors are looked at.
    QCOMPARE(link.GetSN(), QStringLiteral("SN=11912290001"));

    QCOMPARE(noDelayOfSockets(::getpid(), End::Peer, port), QList<int>{1});
    const pid_t simPid = static_cast<pid_t>(sim.process().processId());
    QCOMPARE(noDelayOfSockets(simPid, End::Local, port), QList<int>{1});
}

void SshLinkTest::openSshPeer()
{
    OpenSshServer sshd;
    if (!sshd.unavailableReason().isEmpty())
        QSKIP(qPrintable(sshd.unavailableReason()));
    QVERIFY2(sshd.start(), qPrintable(sshd.log()));
    QTemporaryDir home;
    const QString knownHosts = home.filePath(QStringLiteral("known_hosts"));
    {
        Etr_Ctrl link;
        aimAtSsh(link, sshd.port(), QLatin1String(OpenSshServer::User), sshd.password(), knownHosts);
        // Has to follow aimAtSsh(), which would overwrite it with the fast timings.
        link.timings.sshReplyMs = 4000;
        QString reply;
        link.Send_SCPI(QStringLiteral(":SN?"), reply);
        QVERIFY2(reply == QLatin1String("SN=11912290001"), qPrintable(reply + QLatin1Char('\n') + sshd.log()));
        link.Send_SCPI(QStringLiteral(":MN?"), reply);
        QCOMPARE(reply, QStringLiteral("MN=KV-X2-24"));
    }
    QVERIFY(sshd.log().contains(QStringLiteral("Accepted password for %1").arg(QLatin1String(OpenSshServer::User))));

    // The server gets a new host key; the link must stop before it sends the password.
    const quint16 port = sshd.port();
    // The port was read before the stop and is asked for again, because the recorded key is looked
    // up by address and port.
    sshd.stop();
    // The first session logged an accepted password, so only the text added after this point can
    // show whether the refused link sent one.
    const int logBefore = sshd.log().size();
    QVERIFY2(sshd.start(port), qPrintable(sshd.log()));
    ScriptedPrompt prompt;
    Etr_Ctrl link({nullptr, &prompt, nullptr});
    aimAtSsh(link, port, QLatin1String(OpenSshServer::User), sshd.password(), knownHosts);
    // A changed host key has its own result, -2, where a successful open gives 1.
    QCOMPARE(link.OpenSSH(), -2);
    const QString message = link.hostKeyMessage();
    QVERIFY(message.contains(QStringLiteral("[127.0.0.1]:%1").arg(port)));
    // One fingerprint for the recorded key and one for the key now offered.
    QCOMPARE(message.count(QStringLiteral("SHA256:")), 2);
    QCOMPARE(prompt.texts(), QStringList{message});
    QTest::qWait(300);  // let sshd log the closed connection
    const QString laterLog = sshd.log().mid(logBefore);
    QVERIFY2(!laterLog.contains(QStringLiteral("password"), Qt::CaseInsensitive), qPrintable(laterLog));
}

// There is no GUI application here, so the tests must not create widgets; messages go to
// ScriptedPrompt.
QTEST_GUILESS_MAIN(SshLinkTest)
#include "tst_ssh_link.moc"
