// Timing of PC-timed sequence runs, in demo mode and over Telnet against the simulator on
// loopback: 5,000 steps of 5 ms (the 99th percentile rests on 50 of them) and 200 steps of 0 ms.
// For each run it prints the median and the 99th percentile of |period - dwell| between the
// starts of consecutive commands, the drift of the last step against its ideal start, and the
// longest gap between two passes of the event loop (a zero-interval timer counts them). Run by
// hand, on a quiet machine if possible:
//   build-rel/bench/bench_sequence
#include "base/ApplicationExit.h"
#include "base/OperatorPrompt.h"
#include "engine/AppCore.h"
#include "engine/CommandRunner.h"
#include "engine/sequences/PcSequenceRun.h"
#include "link/ethernet/Etr_Ctrl.h"

#include "common/BenchSimulator.h"
#include "common/MachineFigures.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Notes when each command's send begins and ends.
class TimingRunner final : public CommandRunner {
public:
    explicit TimingRunner(CommandRunner& inner) : inner_(inner) {}
    QString RunCommand(qint16 channel, const QString& command, bool show) override
    {
        starts.push_back(Clock::now());
        const QString reply = inner_.RunCommand(channel, command, show);
        ends.push_back(Clock::now());
        if (reply.isEmpty() || reply == QLatin1String("Failed") || reply == QLatin1String("-1"))
            ++failures;
        return reply;
    }
    std::vector<Clock::time_point> starts, ends;
    int failures = 0;

private:
    CommandRunner& inner_;
};

// The longest time between two passes of the event loop while it runs.
class EventLoopGaps {
public:
    EventLoopGaps()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
            ++passes_;
        });
    }
    void start()
    {
        last_ = Clock::now();
        timer_.start();
    }
    void stop()
    {
        longest_ = std::max(longest_, Clock::now() - last_);
        timer_.stop();
    }
    Clock::duration longest() const { return longest_; }
    long passes() const { return passes_; }

private:
    QTimer timer_;
    Clock::time_point last_;
    Clock::duration longest_{};
    long passes_ = 0;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values.at(std::clamp<size_t>(rank, 1, values.size()) - 1);
}

struct Result {
    double medianError = -1, p99Error = -1, driftMs = 0, longestGapMs = 0, medianSendMs = -1;
    int restarts = 0, failures = 0;
    size_t steps = 0;
};

// Runs `steps` steps of `dwellMs` once, forward, and measures them.
Result measure(CommandRunner& commands, int steps, int dwellMs)
{
    SequenceTable table;
    QList<SequenceTable::Cells> rows;
    for (int row = 1; row <= steps; ++row)
        rows.append({QString::number(row), QStringLiteral(":SP4T:%1:State:%2").arg(row % 4 + 1).arg(row % 4 + 1),
                     QString::number(dwellMs), QStringLiteral("ms")});
    table.setSteps(rows);
    SequenceRunOptions options;
    options.runContinuously = false;
    options.cycles = QStringLiteral("1");
    options.forward = true;

    TimingRunner runner(commands);
    PcSequenceRun run(runner);
    EventLoopGaps gaps;
    gaps.start();
    run.run(table, options);
    gaps.stop();

    Result r;
    r.steps = runner.starts.size();
    r.failures = runner.failures;
    r.longestGapMs = ms(gaps.longest());
    const auto dwell = std::chrono::milliseconds(dwellMs);
    std::vector<double> errors, sends;
    // The start each step should have had: one dwell after the previous deadline, or at once
    // after a send that outlasted its dwell (the schedule then counts from that step's start).
    Clock::time_point scheduled = runner.starts.front();
    Clock::time_point ideal = scheduled;
    for (size_t k = 0; k + 1 < runner.starts.size(); ++k) {
        errors.push_back(std::abs(ms(runner.starts[k + 1] - runner.starts[k] - dwell)));
        sends.push_back(ms(runner.ends[k] - runner.starts[k]));
        const Clock::time_point deadline = scheduled + dwell;
        if (runner.ends[k] >= deadline) {
            ++r.restarts;
            ideal = runner.ends[k];
            scheduled = runner.starts[k + 1];
        } else {
            ideal = deadline;
            scheduled = deadline;
        }
    }
    r.medianError = percentile(errors, 0.5);
    r.p99Error = percentile(errors, 0.99);
    r.medianSendMs = percentile(sends, 0.5);
    r.driftMs = ms(runner.starts.back() - ideal);
    return r;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchSimulator sim;
    if (!sim.start({"--telnet", "0", "--config", "4;4;4;4"}, {"telnet"})) {
        std::fprintf(stderr, "kvx2-sim did not start\n");
        return 1;
    }

    ConsolePrompt prompt;
    EventLoopExit exit;
    AppCore demo(prompt, exit);
    demo.conn.DemoMode = True;
    demo.chassis.SwitchCount = 24;

    AppCore telnet(prompt, exit);
    telnet.conn.EthernetMode = True;
    telnet.conn.IsConnected = True;
    auto& link = dynamic_cast<Etr_Ctrl&>(telnet.links.eth());
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceTelnetPort = QString::number(sim.port("telnet"));
    link.PreferedProtocol = ProtocolTelnet;
    if (!telnet.engine.RunCommand(1, QStringLiteral(":SN?"), false).startsWith(QLatin1String("SN="))) {
        std::fprintf(stderr, "the simulator does not answer over Telnet\n");
        return 1;
    }

    std::printf("load average before: %s\n", qPrintable(MachineFigures::loadNote()));
    std::printf("%-7s %6s %6s %13s %9s %9s %15s %9s %12s %9s\n", "link", "dwell", "steps", "median|p-d|ms", "p99 ms",
                "drift ms", "longest gap ms", "restarts", "median send", "failures");
    struct Case {
        const char* name;
        CommandRunner& runner;
        int steps;
        int dwellMs;
    };
    const Case cases[] = {{"demo", demo.engine, 5000, 5},
                          {"telnet", telnet.engine, 5000, 5},
                          {"demo", demo.engine, 200, 0},
                          {"telnet", telnet.engine, 200, 0}};
    bool allMet = true;
    for (const Case& c : cases) {
        const Result r = measure(c.runner, c.steps, c.dwellMs);
        const bool met = r.medianError <= 0.05 && r.p99Error <= 0.5 && std::abs(r.driftMs) <= 2 && r.longestGapMs <= 3;
        allMet = allMet && met;
        std::printf("%-7s %6d %6zu %13.3f %9.3f %9.3f %15.3f %9d %12.3f %9d %s\n", c.name, c.dwellMs, r.steps,
                    r.medianError, r.p99Error, r.driftMs, r.longestGapMs, r.restarts, r.medianSendMs, r.failures,
                    met ? "met" : "MISSED");
    }
    std::printf("targets: median <= 0.05 ms, p99 <= 0.5 ms, |drift| <= 2 ms, longest gap <= 3 ms\n");
    std::printf("(with dwell 0 every step follows its send at once: |period - dwell| is the send itself)\n");
    std::printf("load average after: %s\n", qPrintable(MachineFigures::loadNote()));
    return allMet ? 0 : 3;
}
