// Round trips of RunCommand over the three Ethernet links against the
// simulator on loopback, next to a bare client of the same transport, and the
// status refresh of a 24-slot chassis over each link. The command is shown in
// the history and written to the log, as kvx2ctl and the windows send it. Run by hand:
//   build/bench/bench_ethernet [exchanges]
#include "base/ApplicationExit.h"
#include "base/OperatorPrompt.h"
#include "engine/AppCore.h"
#include "engine/StatusRefresh.h"
#include "link/ethernet/Etr_Ctrl.h"

#include "common/BenchSimulator.h"
#include "common/MachineFigures.h"
#include "common/RawTelnet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QVector>

#include <libssh/libssh.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Both values stay at -1 when a run is given up, so a negative figure means "not measured".
struct Timing {
    double linkUs = -1;  // median per exchange
    double rawUs = -1;
};

// Works on its own copy, so the caller's samples keep their order. For an even count it takes the
// upper of the two middle values: 500 samples give index 250, the 251st smallest. An empty list
// gives -1.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// Alternates one link exchange and one raw exchange, so both see the same machine load;
// reports the median of each.
Timing measure(int count, const std::function<bool()>& link, const std::function<bool()>& raw)
{
    // Five pairs go first without being timed or checked, so that first-use costs stay out of the
    // samples.
    for (int i = 0; i < 5; ++i) {
        link();
        raw();
    }
    QVector<double> linkTimes, rawTimes;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        // One failed exchange drops the samples taken so far and returns the -1 defaults.
        if (!link())
            return {};
        linkTimes.append(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
        clock.start();
        if (!raw())
            return {};
        rawTimes.append(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
    }
    return {median(linkTimes), median(rawTimes)};
}

// Opens a new connection for each call, so connecting is part of the time measured. "Connection:
// close" in the request lets the end of the reply show as the server closing the socket.
bool rawHttpGet(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!s.waitForConnected(4000))
        return false;
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    s.write("GET /:SN? HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray response;
    // Reads until a wait fails, either because the peer has closed or because nothing came for 4
    // s; bytes still buffered at that point keep the loop going.
    while (s.waitForReadyRead(4000) || s.bytesAvailable())
        response += s.readAll();
    response += s.readAll();
    return response.endsWith("SN=11912290001");
}

// Keeps one SSH session with one shell channel for all exchanges, so after open() only a write and
// the reading of a reply are timed.
struct RawSsh {
    ssh_session session = ssh_new();
    ssh_channel channel = nullptr;
    // The steps depend on each other: connect, log in, open the channel, start the shell. The
    // greeting line with "ready" is read here, since the first exchange() would otherwise take it
    // for its reply.
    bool open(quint16 port)
    {
        // libssh reads the port through a pointer to unsigned int, hence the wider copy of the
        // quint16.
        const unsigned int p = port;
        ssh_options_set(session, SSH_OPTIONS_HOST, "127.0.0.1");
        ssh_options_set(session, SSH_OPTIONS_PORT, &p);
        ssh_options_set(session, SSH_OPTIONS_USER, "u");
        if (ssh_connect(session) != SSH_OK || ssh_userauth_password(session, nullptr, "p") != SSH_AUTH_SUCCESS)
            return false;
        channel = ssh_channel_new(session);
        return channel && ssh_channel_open_session(channel) == SSH_OK && ssh_channel_request_shell(channel) == SSH_OK
            && readLine().contains("ready");
    }
    // Collects chunks until a newline has come. A timeout of 4 s, an error or the end of the
    // stream returns what there is, possibly nothing, and the callers' text checks then fail.
    QByteArray readLine()
    {
        QByteArray line;
        char buffer[512];
        while (!line.contains('\n')) {
            const int n = ssh_channel_read_timeout(channel, buffer, sizeof buffer, 0, 4000);
            if (n <= 0)
                break;
            line.append(buffer, n);
        }
        return line;
    }
    bool exchange()
    {
        ssh_channel_write(channel, ":SN?\n", 5);
        return readLine().startsWith("SN=");
    }
    ~RawSsh()
    {
        // The channel belongs to the session and goes first; it is still null when open() failed
        // before creating it.
        if (channel)
            ssh_channel_free(channel);
        ssh_disconnect(session);
        ssh_free(session);
    }
};

// Fills the slot table from the chassis's own reply: the first four characters are cut off and the
// rest is split at semicolons, so "44;1;12" after them gives three slots, SP4T, SPDT and SP8T. It
// sends a command, so the link's address and ports must be set before the call.
void useDefaultChassis(AppCore& core)
{
    const QString codes = core.RunCommand(1, QStringLiteral(":Config:App?"), false).mid(4);
    const QStringList fields = codes.split(QLatin1Char(';'));
    core.chassis.SwitchCount = static_cast<qint16>(fields.size());
    const auto typeName = [](int code) {
        switch (code) {
        case 1: return "SPDT";
        case 4:
        case 44: return "SP4T";
        case 5:
        case 55: return "MTS";
        case 8: return "PELLAN";
        case 11:
        case 13: return "SP6T";
        case 12: return "SP8T";
        // Any code not listed, and text that is no number (toInt gives 0), counts as AMP.
        default: return "AMP";
        }
    };
    // Table index 0 holds the slot named "1".
    for (int i = 0; i < fields.size(); ++i)
        core.chassis.SlotTable[static_cast<size_t>(i)] = {QString::number(i + 1),
                                                          QLatin1String(typeName(fields.at(i).toInt()))};
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    QTemporaryDir dir;
    qputenv("KVX2_KNOWN_HOSTS", dir.filePath(QStringLiteral("known_hosts")).toLocal8Bit());
    BenchSimulator sim;
    // Port 0 leaves the choice to the simulator; the ports in use are read back with sim.port().
    if (!sim.start({"--http", "0", "--telnet", "0", "--ssh", "0", "--ssh-user", "u", "--ssh-password", "p",
                    "--ssh-host-key", dir.filePath(QStringLiteral("key"))},
                   {"http", "telnet", "ssh"})) {
        std::fprintf(stderr, "kvx2-sim did not start\n");
        return 1;
    }

    ConsolePrompt prompt;
    EventLoopExit exit;
    AppCore core(prompt, exit);
    core.conn.EthernetMode = True;
    core.conn.IsConnected = True;
    // The cast to a reference throws std::bad_cast if the Ethernet link is of another type.
    auto& link = dynamic_cast<Etr_Ctrl&>(core.links.eth());
    link.knownHosts = SshKnownHosts(dir.filePath(QStringLiteral("known_hosts")));
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceHttpPort = QString::number(sim.port("http"));
    link.DeviceTelnetPort = QString::number(sim.port("telnet"));
    link.DeviceSSHPort = sim.port("ssh");
    link.DeviceSSH_User = QStringLiteral("u");
    link.DeviceSSH_PWD = QStringLiteral("p");
    useDefaultChassis(core);
    core.log.setPath(dir.filePath(QStringLiteral("kvx2.log")));

    // Names no protocol: the same call serves all rows, and link.PreferedProtocol decides which
    // transport it takes.
    const auto viaRunCommand = [&] {
        return core.RunCommand(1, QStringLiteral(":SN?"), true).startsWith(QLatin1String("SN="));
    };
    RawTelnet telnet;
    RawSsh ssh;
    if (!telnet.open(sim.port("telnet")) || !ssh.open(sim.port("ssh"))) {
        std::fprintf(stderr, "raw sessions did not open\n");
        return 1;
    }
    // The target is only printed beside the ratio; the exit status does not depend on it.
    struct Row {
        const char* name;
        qint16 protocol;
        std::function<bool()> raw;
        double target;
    };
    const Row rows[] = {{"HTTP", ProtocolHttp, [&] { return rawHttpGet(sim.port("http")); }, 1.25},
                        {"Telnet", ProtocolTelnet, [&] { return telnet.exchange(); }, 1.25},
                        {"SSH", ProtocolSsh, [&] { return ssh.exchange(); }, 1.5}};

    std::printf("%d exchanges of \":SN?\" each, loopback, median per exchange\n", count);
    std::printf("%-7s %14s %14s %7s %7s %18s\n", "link", "RunCommand us", "raw client us", "ratio", "target",
                "24-slot refresh ms");
    for (const Row& row : rows) {
        // Set before both the exchanges and the refresh, as both go through this one core.
        link.PreferedProtocol = row.protocol;
        const Timing t = measure(count, viaRunCommand, row.raw);
        const double linkUs = t.linkUs;
        const double rawUs = t.rawUs;
        const int refreshes = 20;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < refreshes; ++i)
            UpdateStatusGrid(core);
        // A mean, unlike the medians beside it: 20 refreshes in 100 ms give 5 ms each.
        const double refreshMs = static_cast<double>(clock.nsecsElapsed()) / 1e6 / refreshes;
        std::printf("%-7s %14.1f %14.1f %7.2f %7.2f %18.2f\n", row.name, linkUs, rawUs, linkUs / rawUs, row.target,
                    refreshMs);
    }
    std::printf("(the refresh over Telnet sends its queries over HTTP by design)\n");
    std::printf("load average: %s\n", qPrintable(MachineFigures::loadNote()));
    return 0;
}
