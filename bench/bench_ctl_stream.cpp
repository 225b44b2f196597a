// Round trips of `kvx2ctl send -` against the simulator on loopback, next to a bare client that
// keeps one session of the same transport: commands written on kvx2ctl's standard input, each
// sent and answered on one connection before the next line is read.
//
// A round trip is the time between two replies: for kvx2ctl, between the first and the last
// reply line it writes (so its start-up and connection are left out, as the bare client's
// connection is); for the bare client, the same number of exchanges after one of its own.
// Runs alternate, so a change in the machine's load hits both; the ratio of each pair of runs
// next to each other is taken, and the median of those ratios counts.
// The run of each kvx2ctl is also shown whole, from its start to its end.
//
// Telnet decides (kvx2ctl holds one session for all the lines); HTTP is shown next to it, a
// request each, against a bare client that opens a connection per request as the link does.
//
// Run from the build tree: build/bench/bench_ctl_stream [commands] [runs]
// (kvx2ctl and kvx2-sim are taken from build/bin). Target: Telnet at most 1.3 times the bare
// client; the exit status is 1 when it is above, 2 when a run failed.
#include "common/BenchSimulator.h"
#include "common/MachineFigures.h"
#include "common/RawTelnet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QByteArray kCommand = ":SN?";
const QByteArray kReply = "SN=";
constexpr double kTarget = 1.3;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values.at(values.size() / 2);
}

bool rawHttpGet(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!s.waitForConnected(4000))
        return false;
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    s.write("GET /" + kCommand + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray response;
    while (s.waitForReadyRead(4000) || s.bytesAvailable())
        response += s.readAll();
    response += s.readAll();
    return response.contains(kReply);
}

// Microseconds per exchange of `count` exchanges, after one that is not counted; -1 when one failed.
double bareRun(int count, const std::function<bool()>& exchange)
{
    if (!exchange())
        return -1;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i)
        if (!exchange())
            return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1000.0 / count;
}

struct CtlRun {
    double perRoundTripUs = -1;  // between the first and the last reply
    double wholeMs = -1;         // from the start of the process to its end
};

// kvx2ctl send - with count + 1 commands on its standard input: the first reply marks the start.
CtlRun ctlRun(const QString& binary, const QStringList& connection, const QProcessEnvironment& env, int count)
{
    QByteArray input;
    for (int i = 0; i <= count; ++i)
        input += kCommand + '\n';
    QProcess ctl;
    ctl.setProcessEnvironment(env);
    ctl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer whole;
    whole.start();
    ctl.start(binary, connection + QStringList{QStringLiteral("send"), QStringLiteral("-")});
    if (!ctl.waitForStarted(5000))
        return {};
    ctl.write(input);
    ctl.closeWriteChannel();

    int replies = 0;
    qint64 firstNs = -1, lastNs = -1;
    QByteArray pending;
    while (replies <= count) {
        if (!ctl.waitForReadyRead(10000))
            break;
        pending += ctl.readAllStandardOutput();
        const qint64 now = whole.nsecsElapsed();
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            if (!pending.startsWith(kReply))
                return {};
            if (replies++ == 0)
                firstNs = now;
            lastNs = now;
        }
    }
    if (!ctl.waitForFinished(10000) || ctl.exitStatus() != QProcess::NormalExit || ctl.exitCode() != 0
        || replies != count + 1)
        return {};
    return {static_cast<double>(lastNs - firstNs) / 1000.0 / count, static_cast<double>(whole.nsecsElapsed()) / 1e6};
}

struct Row {
    const char* name;
    QStringList connection;
    std::function<bool()> bareExchange;
    bool decides;
    std::vector<double> bare, ctl, whole, ratio;
};

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 9;
    if (count < 1 || runs < 1) {
        std::fprintf(stderr, "usage: bench_ctl_stream [commands] [runs]\n");
        return 2;
    }

    const QString loadBefore = MachineFigures::loadNote();
    // kvx2ctl's log and state go to a folder of their own, not the user's.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    const QString ctlBinary = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/kvx2ctl");

    BenchSimulator sim;
    if (!sim.start({"--http", "0", "--telnet", "0"}, {"http", "telnet"})) {
        std::fprintf(stderr, "kvx2-sim did not start\n");
        return 2;
    }
    const QString http = QString::number(sim.port("http"));
    const QString telnetPort = QString::number(sim.port("telnet"));

    RawTelnet telnet;
    if (!telnet.open(sim.port("telnet"))) {
        std::fprintf(stderr, "the bare Telnet session did not open\n");
        return 2;
    }
    const QString host = QStringLiteral("127.0.0.1");
    Row rows[] = {
        {"Telnet",
         {"--host", host, "--telnet", telnetPort, "--http-port", http},
         [&] { return telnet.exchange(kCommand, kReply); },
         true,
         {},
         {},
         {},
         {}},
        {"HTTP", {"--host", host, "--http", http}, [&] { return rawHttpGet(sim.port("http")); }, false, {}, {}, {}, {}},
    };

    for (int run = 0; run < runs; ++run)
        for (Row& row : rows) {
            const double bare = bareRun(count, row.bareExchange);
            const CtlRun ctl = ctlRun(ctlBinary, row.connection, env, count);
            if (bare < 0 || ctl.perRoundTripUs < 0) {
                std::fprintf(stderr, "%s: a run failed (bare %s, kvx2ctl %s)\n", row.name, bare < 0 ? "failed" : "ok",
                             ctl.perRoundTripUs < 0 ? "failed" : "ok");
                return 2;
            }
            row.bare.push_back(bare);
            row.ctl.push_back(ctl.perRoundTripUs);
            row.whole.push_back(ctl.wholeMs);
            row.ratio.push_back(ctl.perRoundTripUs / bare);
        }

    std::printf("%d commands \"%s\" per run, %d runs, loopback, medians per round trip and of the runs' ratios\n",
                count, kCommand.constData(), runs);
    std::printf("%-7s %12s %12s %7s %7s %16s\n", "link", "bare us", "send - us", "ratio", "target", "send - whole ms");
    bool withinTarget = true;
    for (const Row& row : rows) {
        const double ratio = median(row.ratio);
        std::printf("%-7s %12.1f %12.1f %7.2f %7s %16.1f\n", row.name, median(row.bare), median(row.ctl), ratio,
                    row.decides ? "1.30" : "-", median(row.whole));
        if (row.decides && !(ratio <= kTarget))
            withinTarget = false;
    }
    std::printf("load average before: %s, after: %s\n", qPrintable(loadBefore), qPrintable(MachineFigures::loadNote()));
    std::printf("Telnet within %.2f: %s\n", kTarget, withinTarget ? "yes" : "no");
    return withinTarget ? 0 : 1;
}
