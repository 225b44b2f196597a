// Round trips over the simulated USB HID link: RunCommand against a raw 65-byte exchange on the
// simulator's socket, and a full status-grid refresh of a 24-slot chassis.
//
// Run from the build tree: build/bench/bench_usb [exchanges]   (kvx2-sim is taken from build/bin)
#include "engine/AppCore.h"
#include "engine/ChassisConfigReader.h"
#include "engine/Startup.h"
#include "engine/StatusRefresh.h"

#include "common/BenchSimulator.h"
#include "common/MachineFigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Starts the simulator on a socket in a temporary folder, then drives that socket from two sides:
// an AppCore set up as if chassis SN1 were connected, and a bare client that speaks the socket's
// protocol itself. Both ask for the serial number in turn, and the difference between their
// medians is the cost of the layers above the socket. The chassis configuration is read after
// that, because the grid refresh is timed for 24 slots. A failed setup step or raw exchange ends
// the run with 1; the timings are printed and do not affect the exit code.
constexpr int ReportSize = 65;

// One opcode-42 report straight onto the socket and the echo read back: the floor of any exchange.
struct RawHid {
    QLocalSocket socket;
    QByteArray buffer;
    QByteArray request = QByteArray(ReportSize, '\0');

    // Opens the session with a text line and waits for "OK\n"; a timeout leaves the buffer without
    // it and fails the same test. Those three bytes are cut off because exchange() counts the
    // buffer from the start of a report.
    bool open(const QString& socketPath)
    {
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(2000))
            return false;
        socket.write("OPEN SN1\n");
        socket.flush();
        while (!buffer.contains('\n') && socket.waitForReadyRead(2000))
            buffer += socket.readAll();
        if (!buffer.startsWith("OK\n"))
            return false;
        buffer.remove(0, 3);
        request[1] = 42;
        // Four bytes replace four, so the request stays 65 long: 0, 42, ":SN?", then zeros.
        request.replace(2, 4, ":SN?");
        return true;
    }
    bool exchange()
    {
        socket.write(request);
        socket.flush();
        // A local socket is a byte stream, so a report can arrive in pieces; bytes beyond the
        // first 65 stay buffered for the next call.
        while (buffer.size() < ReportSize) {
            if (!socket.waitForReadyRead(3000))
                return false;
            buffer += socket.readAll();
        }
        const bool echoed = static_cast<quint8>(buffer.at(1)) == 42;
        buffer.remove(0, ReportSize);
        return echoed;
    }
};

// Sorts its own copy, so the caller's order is kept. An even count gives the upper middle value:
// of 4 values, the third smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values.at(values.size() / 2);
}

void copySettings(const QString& to)
{
    const QString from = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/settings");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // What follows the source folder is kept, so settings/a/b.ini lands in
        // <to>/settings/a/b.ini. Its folder must be made first, as QFile::copy creates none.
        const QString target = to + QStringLiteral("/settings") + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

class SilentExit final : public ApplicationExit {
public:
    void endApplication(int code) override { record(code); }
};

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so the medians have at least one
    // value.
    const int exchanges = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 500;
    const int refreshes = 10;

    QTemporaryDir dir;
    const QString socketPath = dir.path() + QStringLiteral("/hid.sock");
    BenchSimulator sim;  // one USB chassis on the socket
    if (!sim.start(
            {QStringLiteral("--hid-socket"), socketPath, QStringLiteral("--usb-serials"), QStringLiteral("SN1")})) {
        std::fprintf(stderr, "kvx2-sim did not start\n");
        return 1;
    }
    qputenv("KVX2_HID_SIM", socketPath.toLocal8Bit());

    copySettings(dir.path());
    ConsolePrompt prompt;
    SilentExit exit;
    AppCore core(prompt, exit);
    // The folder must be set before initialize() runs, and the settings already lie in it.
    core.paths.AppFolder = dir.path();
    core.paths.chooseKeyFolder(dir.path() + QStringLiteral("/public-absent"));
    initialize(core);
    // The same serial the simulator was started with and RawHid opens.
    core.conn.CurrentSN = QStringLiteral("SN1");
    core.conn.IsConnected = True;

    // The timed loop ignores RunCommand's reply, so the link is shown to answer here first.
    if (core.RunCommand(1, QStringLiteral(":SN?"), false) != QLatin1String("SN=SN1")) {
        std::fprintf(stderr, "no reply over USB\n");
        return 1;
    }
    // Exchanges alternate one by one, so a change in the machine's load hits both alike; the
    // medians count.
    RawHid rawHid;
    if (!rawHid.open(socketPath)) {
        std::fprintf(stderr, "the raw HID session did not open\n");
        return 1;
    }
    std::vector<double> rawTimes, linkTimes;
    QElapsedTimer clock;
    for (int i = 0; i < exchanges; ++i) {
        clock.start();
        if (!rawHid.exchange()) {
            std::fprintf(stderr, "a raw exchange failed\n");
            return 1;
        }
        rawTimes.push_back(clock.nsecsElapsed() / 1000.0);
        clock.start();
        core.RunCommand(1, QStringLiteral(":SN?"), false);
        linkTimes.push_back(clock.nsecsElapsed() / 1000.0);
    }
    const double raw = median(rawTimes);
    const double viaRunCommand = median(linkTimes);

    if (!ReadChassisConfig(core) || core.chassis.SwitchCount != 24) {
        std::fprintf(stderr, "chassis configuration not read over USB\n");
        return 1;
    }
    clock.restart();
    for (int i = 0; i < refreshes; ++i)
        UpdateStatusGrid(core);
    // Nanoseconds to milliseconds, shared among the refreshes: 250,000,000 ns over 10 gives 25 ms
    // each.
    const double refreshMs = clock.nsecsElapsed() / 1.0e6 / refreshes;
    // Counts the slots that hold a state after the last refresh, which shows whether the timed
    // work filled the grid.
    int answered = 0;
    for (const StatusRecord& record : core.statusGrid.StatusTable)
        answered += record.state.isEmpty() ? 0 : 1;

    std::printf("USB exchanges: %d of each, alternating, medians\n", exchanges);
    std::printf("raw 65-byte exchange on the simulator socket: %8.1f us\n", raw);
    std::printf("RunCommand over USB_Control:                  %8.1f us\n", viaRunCommand);
    std::printf("ratio RunCommand / raw:                       %8.2f\n", raw > 0 ? viaRunCommand / raw : 0.0);
    std::printf(
        "UpdateStatusGrid, 24 slots over USB:          %8.1f ms per refresh (%d refreshes, %d slots with a state)\n",
        refreshMs, refreshes, answered);
    std::printf("load average: %s\n", qPrintable(MachineFigures::loadNote()));

    return 0;
}
