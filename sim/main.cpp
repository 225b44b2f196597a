// kvx2-sim: a simulated KVX2 chassis on loopback transports, for tests and for trying the
// application without hardware. See README.md.

#include "ControlChannel.h"
#include "DiscoveryResponder.h"
#include "HidSocketServer.h"
#include "HttpServer.h"
#include "Options.h"
#include "SimulatorCore.h"
#include "SshServer.h"
#include "StdioSession.h"
#include "TelnetServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <libssh/libssh.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Carries a signal from the handler to the event loop; global because a handler receives nothing
// but the signal number.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // Only async-signal-safe calls are allowed here. write is one and Qt's quit is not, so the
    // byte wakes the notifier in main, which does the quitting.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

void announce(const char* transport, const QString& where)
{
    std::printf("LISTENING %s %s\n", transport, qPrintable(where));
    // Standard output is fully buffered when it is a pipe; without the flush, a program waiting
    // for this line would not see it.
    std::fflush(stdout);
}

int fail(const QString& what)
{
    std::fprintf(stderr, "kvx2-sim: %s\n", qPrintable(what));
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(KVX2_VERSION));
    SimOptions options;
    QString error;
    if (!parseSimOptions(app.arguments(), options, error))
        return fail(error);
    if (!options.printOnly.isEmpty()) {
        std::fputs(qPrintable(options.printOnly), stdout);
        return 0;
    }
    // Writing to a connection the peer has closed then returns an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    SimulatorCore core(options);
    if (!options.recordFile.isEmpty() && !core.record().open(options.recordFile, error))
        return fail(QStringLiteral("cannot open record file: ") + error);
    // Returns before the signal handlers are installed and any port is opened, so a stdio session
    // runs without them.
    if (options.stdio)
        return runStdioSession(core);

    // The pipe has to exist before the handlers are installed, as they write to it.
    if (::pipe(g_signalPipe) != 0)
        return fail(QStringLiteral("cannot create signal pipe"));
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    // Queued, so quit runs from the event loop after the emitting code has returned, and a request
    // made before exec is not lost.
    QObject::connect(&core, &SimulatorCore::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // Comes before the SSH server is created and is paired with ssh_finalize at the end.
    ssh_init();
    std::unique_ptr<HttpServer> http;
    std::unique_ptr<TelnetServer> telnet;
    std::unique_ptr<SshServer> ssh;
    std::unique_ptr<DiscoveryResponder> udp;
    std::unique_ptr<HidSocketServer> hid;
    // A negative port leaves the transport off. The port is read back after listen, so the core
    // and the announcement carry the one really in use.
    if (options.httpPort >= 0) {
        http = std::make_unique<HttpServer>(core);
        if (!http->listen(options.httpPort, error))
            return fail(QStringLiteral("HTTP: ") + error);
        core.httpPort = http->port();
        announce("http", QString::number(core.httpPort));
    }
    if (options.telnetPort >= 0) {
        telnet = std::make_unique<TelnetServer>(core);
        if (!telnet->listen(options.telnetPort, error))
            return fail(QStringLiteral("Telnet: ") + error);
        core.telnetPort = telnet->port();
        announce("telnet", QString::number(core.telnetPort));
    }
    if (options.sshPort >= 0) {
        ssh = std::make_unique<SshServer>(core);
        if (!ssh->listen(options.sshPort, error))
            return fail(QStringLiteral("SSH: ") + error);
        core.sshPort = ssh->port();
        announce("ssh", QString::number(core.sshPort));
    }
    if (options.udp) {
        udp = std::make_unique<DiscoveryResponder>(core);
        if (!udp->listen(options.udpPort, error))
            return fail(QStringLiteral("UDP: ") + error);
        announce("udp", QString::number(udp->port()));
    }
    if (!options.hidSocket.isEmpty()) {
        hid = std::make_unique<HidSocketServer>(core);
        if (!hid->listen(options.hidSocket, error))
            return fail(QStringLiteral("HID socket: ") + error);
        announce("hid", options.hidSocket);
    }
    ControlChannel control(core, options.exitOnStdinEof);
    QObject::connect(&control, &ControlChannel::endOfInput, &app, &QCoreApplication::quit);
    // Printed after each requested transport is listening, so whoever reads it can connect to any
    // of those announced.
    std::printf("READY\n");
    std::fflush(stdout);

    const int rc = app.exec();
    // The SSH server must be gone before the library is finalized. The other servers are destroyed
    // on return, ahead of the core they refer to, because they were declared after it.
    ssh.reset();
    ssh_finalize();
    return rc;
}
