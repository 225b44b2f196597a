// The gateway under load: 16 SCPI clients at once, each sending its queries one after the other
// (the next once its reply is in), against a simulated USB chassis behind `kvx2ctl serve`; next
// to a single `kvx2ctl send -` straight to the same chassis. The chassis is the limit, so the
// gateway's total commands per second should stay near the single client's: target at least 0.9
// of it. Also shown: each client's median and 99th-percentile latency, and the gateway's resident
// memory before and after the load.
//
// Rounds alternate the two, and the median of the rounds' ratios counts.
//
// Run from the build tree: build/bench/bench_gateway [queries per client] [clients] [rounds]
// (kvx2ctl and kvx2-sim are taken from build/bin; 2000, 16 and 5 by default). Exit status 1 below
// the target, 2 when a run failed.
#include "common/BenchSimulator.h"
#include "common/MachineFigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

const QString kSerial = QStringLiteral("11912290001");
constexpr double kTarget = 0.9;

QString query(int slot)
{
    return QStringLiteral(":SP4T:%1:STATE?").arg(slot);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p * double(values.size() - 1) + 0.5);
    return values.at(std::min(index, values.size() - 1));
}

// Resident memory of process `pid` in KiB, from the kernel; -1 when unknown.
long residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Processor time (user and system) of process `pid` so far, in seconds; -1 when unknown.
double processorSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const long ticks = sysconf(_SC_CLK_TCK);
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(ticks);
}

// Commands per second of one `kvx2ctl send -` with `count` queries, between its first and last
// reply (its start-up and connection left out); -1 when it failed.
double singleClient(const QString& ctl, const QProcessEnvironment& env, int count)
{
    QByteArray input;
    for (int i = 0; i <= count; ++i)
        input += query(1 + i % 16).toLatin1() + '\n';
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(ctl, {QStringLiteral("--usb"), kSerial, QStringLiteral("send"), QStringLiteral("-")});
    if (!process.waitForStarted(5000))
        return -1;
    process.write(input);
    process.closeWriteChannel();
    QElapsedTimer clock;
    clock.start();
    int replies = 0;
    qint64 firstNs = -1;
    qint64 lastNs = -1;
    QByteArray pending;
    while (replies <= count && process.waitForReadyRead(20000)) {
        pending += process.readAllStandardOutput();
        const qint64 now = clock.nsecsElapsed();
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            if (replies++ == 0)
                firstNs = now;
            lastNs = now;
        }
    }
    if (!process.waitForFinished(20000) || process.exitCode() != 0 || replies != count + 1)
        return -1;
    return count / (double(lastNs - firstNs) / 1e9);
}

// One SCPI client of the gateway: a query, its reply, the next query.
struct Client {
    int slot = 0;
    int left = 0;
    QTcpSocket socket;
    QByteArray pending;
    QElapsedTimer sent;
    std::vector<double> latencyMs;
    bool failed = false;

    void next()
    {
        sent.start();
        socket.write(query(slot).toLatin1() + '\n');
    }
};

struct Load {
    double commandsPerSecond = -1;
    std::vector<std::unique_ptr<Client>> clients;
};

Load loadGateway(quint16 port, int clientCount, int queries)
{
    Load load;
    int running = clientCount;
    QEventLoop loop;
    for (int i = 0; i < clientCount; ++i) {
        auto client = std::make_unique<Client>();
        client->slot = i + 1;
        client->left = queries;
        client->socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!client->socket.waitForConnected(5000))
            return load;
        client->socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Client* c = client.get();
        QObject::connect(&c->socket, &QTcpSocket::readyRead, &loop, [c, &running, &loop] {
            c->pending += c->socket.readAll();
            for (qsizetype end; (end = c->pending.indexOf('\n')) >= 0; c->pending.remove(0, end + 1)) {
                c->latencyMs.push_back(double(c->sent.nsecsElapsed()) / 1e6);
                const QByteArray reply = c->pending.left(end);
                if (reply.isEmpty() || !std::isdigit(static_cast<unsigned char>(reply.at(0))))
                    c->failed = true;
                if (--c->left > 0) {
                    c->next();
                } else if (--running == 0) {
                    loop.quit();
                }
            }
        });
        QObject::connect(&c->socket, &QTcpSocket::disconnected, &loop, [c, &loop] {
            c->failed = true;
            loop.quit();
        });
        load.clients.push_back(std::move(client));
    }
    QElapsedTimer clock;
    clock.start();
    for (auto& client : load.clients)
        client->next();
    loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    for (const auto& client : load.clients)
        if (client->failed || client->left > 0)
            return load;
    load.commandsPerSecond = double(clientCount) * queries / seconds;
    return load;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int queries = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    const int clientCount = argc > 2 ? QByteArray(argv[2]).toInt() : 16;
    const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 5;
    if (queries < 1 || clientCount < 1 || clientCount > 24 || runs < 1) {
        std::fprintf(stderr, "usage: bench_gateway [queries per client] [clients, 1 to 24] [rounds]\n");
        return 2;
    }

    QTemporaryDir home;
    const QString socketPath = home.filePath(QStringLiteral("hid.sock"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("KVX2_PUBLIC_DIR"), home.filePath(QStringLiteral("public")));
    env.insert(QStringLiteral("KVX2_HID_SIM"), socketPath);
    const QString ctl = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/kvx2ctl");

    QStringList slotCodes;
    for (int i = 0; i < 24; ++i)
        slotCodes << QStringLiteral("44");
    BenchSimulator sim;
    if (!sim.start({QStringLiteral("--hid-socket"), socketPath, QStringLiteral("--usb-serials"), kSerial,
                    QStringLiteral("--config"), slotCodes.join(QLatin1Char(';'))})) {
        std::fprintf(stderr, "kvx2-sim did not start\n");
        return 2;
    }

    const int total = queries * clientCount;
    // Rounds alternate the single client and the gateway, so that a change in the machine's load
    // hits both; the median of each round's ratio counts, and the figures shown are the median
    // round's.
    struct Round {
        double single = -1;
        Load load;
        long rssBefore = -1;
        long rssAfter = -1;
        double cpuPerCommandUs = -1;
        double ratio() const { return load.commandsPerSecond / single; }
    };
    std::vector<Round> rounds;
    for (int r = 0; r < runs; ++r) {
        Round round;
        round.single = singleClient(ctl, env, total);
        if (round.single < 0) {
            std::fprintf(stderr, "kvx2ctl send - failed\n");
            return 2;
        }
        QProcess gateway;
        gateway.setProcessEnvironment(env);
        gateway.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        gateway.start(ctl,
                      {QStringLiteral("--usb"), kSerial, QStringLiteral("serve"), QStringLiteral("--scpi"),
                       QStringLiteral("0"), QStringLiteral("--metrics"), QStringLiteral("0"),
                       QStringLiteral("--max-clients"), QString::number(clientCount)});
        quint16 port = 0;
        while (port == 0 && gateway.waitForReadyRead(20000)) {
            while (gateway.canReadLine()) {
                const QList<QByteArray> words = gateway.readLine().trimmed().split(' ');
                if (words.size() == 3 && words.at(0) == "listening" && words.at(1) == "scpi")
                    port = quint16(words.at(2).mid(words.at(2).lastIndexOf(':') + 1).toUInt());
            }
        }
        if (port == 0) {
            std::fprintf(stderr, "the gateway did not start\n");
            return 2;
        }
        round.rssBefore = residentKiB(gateway.processId());
        const double cpuBefore = processorSeconds(gateway.processId());
        round.load = loadGateway(port, clientCount, queries);
        round.rssAfter = residentKiB(gateway.processId());
        round.cpuPerCommandUs = (processorSeconds(gateway.processId()) - cpuBefore) * 1e6 / total;
        gateway.terminate();
        const bool stopped = gateway.waitForFinished(20000) && gateway.exitCode() == 0;
        if (round.load.commandsPerSecond < 0 || !stopped) {
            std::fprintf(stderr, "the load on the gateway failed%s\n", stopped ? "" : " (and it did not stop cleanly)");
            return 2;
        }
        std::printf("round %d: gateway %.0f commands/s, single send - %.0f, ratio %.2f\n", r + 1,
                    round.load.commandsPerSecond, round.single, round.ratio());
        std::fflush(stdout);
        rounds.push_back(std::move(round));
    }
    std::sort(rounds.begin(), rounds.end(), [](const Round& a, const Round& b) { return a.ratio() < b.ratio(); });
    const Round& median = rounds.at(rounds.size() / 2);
    const Load& load = median.load;
    const double ratio = median.ratio();

    std::printf("%d clients x %d queries through the gateway, simulated USB chassis; load average %s\n", clientCount,
                queries, qPrintable(MachineFigures::loadAverage()));
    std::printf("%-8s %10s %10s\n", "client", "p50 ms", "p99 ms");
    std::vector<double> all;
    for (const auto& client : load.clients) {
        std::printf("%-8d %10.2f %10.2f\n", client->slot, percentile(client->latencyMs, 0.5),
                    percentile(client->latencyMs, 0.99));
        all.insert(all.end(), client->latencyMs.begin(), client->latencyMs.end());
    }
    std::printf("%-8s %10.2f %10.2f\n", "all", percentile(all, 0.5), percentile(all, 0.99));
    std::printf("median of %d rounds: commands/s: gateway %.0f, single send - %.0f, ratio %.2f, target %.2f: %s\n",
                runs, load.commandsPerSecond, median.single, ratio, kTarget, ratio >= kTarget ? "yes" : "no");
    std::printf("gateway resident memory: %ld KiB before, %ld KiB after; processor time %.1f us a command\n",
                median.rssBefore, median.rssAfter, median.cpuPerCommandUs);
    return ratio >= kTarget ? 0 : 1;
}
