// Soak run of the main window's status poll and a PC-timed sequence against kvx2-sim, with the
// simulator's faults (delays, silence, garbage, dropped connections, resets, one-byte pieces)
// switched on and off at random through its control lines. The poll runs every few ms instead of
// once a second; the sequence switches four SP4T slots on the main channel meanwhile. After a
// lost link the operator's part is played: the chassis is chosen again and the sequence restarted.
//
// It prints the faults caused per kind and what became of each (the loss detected, or the poll
// back to normal replies), the longest event-loop stall outside and inside the chassis' time-outs,
// and the resident memory after the warm-up and at the end. Exit status 3 when a target is missed:
// every fault detected or recovered, no unexplained loss, no stall over 50 ms outside a time-out
// (counted without what the machine took: the time the kernel kept the thread waiting for a
// processor, and pauses of the processor itself, which the host of a virtual machine causes; both
// figures are printed), less than 1 MB memory growth after the warm-up. Run by hand, inside a
// private network namespace (the plain build gives the truer stalls):
//   unshare -rn bash -c 'ip link set lo up; build/bench/bench_soak --ticks 500'
// Options: --ticks N (10000), --interval-ms N (10), --seed N (1), --protocol telnet|http (telnet),
// --verbose (each fault, outcome, reconnection and stall over 30 ms on standard error).
#include "base/ApplicationExit.h"
#include "base/OperatorPrompt.h"
#include "base/ProcessClock.h"
#include "engine/AppCore.h"
#include "engine/CommandRunner.h"
#include "engine/ConnectionManager.h"
#include "engine/StatusPoll.h"
#include "engine/sequences/PcSequenceRun.h"

#include "common/BenchSimulator.h"
#include "common/MachineFigures.h"
#include "common/MachinePauseProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

#include <sched.h>

namespace {

using Clock = std::chrono::steady_clock;

// How long a sequence runs into a chassis that no longer answers before the operator presses Stop.
constexpr double OperatorStopsAfterMs = 15000;

double msSince(Clock::time_point from, Clock::time_point to = Clock::now())
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Settings {
    long ticks = 10000;
    int intervalMs = 10;
    quint32 seed = 1;
    bool telnet = true;
    bool verbose = false;
};

bool readSettings(const QStringList& args, Settings& s)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString value = args.value(i + 1);
        bool ok = true;
        if (a == QLatin1String("--ticks"))
            s.ticks = value.toLong(&ok);
        else if (a == QLatin1String("--interval-ms"))
            s.intervalMs = value.toInt(&ok);
        else if (a == QLatin1String("--seed"))
            s.seed = value.toUInt(&ok);
        else if (a == QLatin1String("--verbose")) {
            s.verbose = true;
            continue;
        } else if (a == QLatin1String("--protocol")
                   && (value == QLatin1String("telnet") || value == QLatin1String("http")))
            s.telnet = value == QLatin1String("telnet");
        else
            return false;
        if (!ok)
            return false;
        ++i;
    }
    return s.ticks > 0 && s.intervalMs > 0;
}

// Answers every message with its default button and counts what was shown.
class CountingPrompt final : public OperatorPrompt {
public:
    PromptAnswer ask(const QString& text, PromptIcon, PromptButtons buttons, const QString&) override
    {
        ++shown[text];
        return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel ? PromptAnswer::No
                                                                                        : PromptAnswer::Ok;
    }
    std::map<QString, int> shown;
};

class CountingExit final : public ApplicationExit {
public:
    void endApplication(int code) override { record(code); }
};

class SequenceCommands final : public CommandRunner {
public:
    explicit SequenceCommands(AppCore& core) : core_(core) {}
    QString RunCommand(qint16 channel, const QString& command, bool show) override
    {
        ++sent;
        return core_.RunCommand(channel, command, show);
    }
    long sent = 0;

private:
    AppCore& core_;
};

// What the simulator can be told to do wrong, and what the program's rules make of it.
struct FaultKind {
    const char* name;
    QByteArray off;
    bool losesLink;       // every exchange fails: the poll must find the chassis gone
    bool imposesTimeOut;  // the link waits out its time-outs while it lasts
};

enum class Outcome { Detected, Recovered, Undetected, Spurious, NotRecovered };

struct KindFigures {
    int caused = 0, detected = 0, recovered = 0, undetected = 0, spurious = 0, notRecovered = 0;
};

// The longest time between two passes of the event loop, split by whether the chassis'
// time-outs were being waited out meanwhile.
class StallWatch {
public:
    StallWatch(const bool& timeOutFault, std::function<void(double, double, bool, const QString&)> longGap)
        : timeOutFault_(timeOutFault), longGap_(std::move(longGap))
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { pass(); });
    }
    void start()
    {
        last_ = Clock::now();
        waitedAtLast_ = MachineFigures::threadRunQueueWaitMs();
        cpuAtLast_ = sched_getcpu();
        timeOutSince_ = timeOutFault_;
        timer_.start();
    }
    void pass()
    {
        const Clock::time_point now = Clock::now();
        const double waited = MachineFigures::threadRunQueueWaitMs();
        const double gap = msSince(last_, now);
        // The part of the gap that the program itself took. On a shared machine the kernel may keep
        // the thread waiting for a processor, and the host of a virtual machine may pause the
        // processor the thread was on (the one it left off on, or the one it woke up on); no code
        // of ours can shorten either. Only a long gap is looked up: the lookup may wait for the
        // probe, and that wait is left out of the next gap.
        const int cpuNow = sched_getcpu();
        const double pausedBefore = gap > 20 ? probe_.pausedMs(cpuAtLast_, last_, now) : 0;
        const double pausedAfter = gap > 20 && cpuNow != cpuAtLast_ ? probe_.pausedMs(cpuNow, last_, now) : 0;
        // The larger of the two, not their sum: a pause can show in both.
        const double own = std::max(0.0, gap - std::max({waited - waitedAtLast_, pausedBefore, pausedAfter}));
        const bool inTimeOut = timeOutSince_ || timeOutFault_;
        (inTimeOut ? longestInTimeOut : longestOutside) = std::max(inTimeOut ? longestInTimeOut : longestOutside, gap);
        (inTimeOut ? longestOwnInTimeOut : longestOwnOutside) =
            std::max(inTimeOut ? longestOwnInTimeOut : longestOwnOutside, own);
        if (own > 50 && !inTimeOut)
            ++overLimitOutside;
        if (gap > 30)
            longGap_(gap, own, inTimeOut,
                     QStringLiteral("processor %1 paused %2 ms, processor %3 paused %4 ms")
                         .arg(cpuAtLast_)
                         .arg(pausedBefore, 0, 'f', 1)
                         .arg(cpuNow)
                         .arg(cpuNow != cpuAtLast_ ? pausedAfter : pausedBefore, 0, 'f', 1));
        last_ = gap > 20 ? Clock::now() : now;
        waitedAtLast_ = gap > 20 ? MachineFigures::threadRunQueueWaitMs() : waited;
        cpuAtLast_ = sched_getcpu();
        timeOutSince_ = timeOutFault_;
    }
    const MachinePauseProbe& probe() const { return probe_; }

    double longestOutside = 0, longestInTimeOut = 0;        // wall-clock gaps
    double longestOwnOutside = 0, longestOwnInTimeOut = 0;  // less what the machine took
    int overLimitOutside = 0;

private:
    const bool& timeOutFault_;
    std::function<void(double, double, bool, const QString&)> longGap_;
    MachinePauseProbe probe_;
    double waitedAtLast_ = 0;
    int cpuAtLast_ = -1;
    bool timeOutSince_ = false;
    QTimer timer_;
    Clock::time_point last_;
};

class Soak : public QObject {
public:
    Soak(const Settings& settings, BenchSimulator& sim)
        : s_(settings), sim_(sim), core_(prompt_, exit_), connections_(core_), poll_(core_), commands_(core_),
          sequence_(commands_), stalls_(timeOutFaultOn_,
                                        [this](double ms, double own, bool inTimeOut, const QString& machine) {
                                            noteGap(ms, own, inTimeOut, machine);
                                        }),
          rng_(settings.seed)
    {
        kinds_ = {{"short delay", "set delay-ms 0", false, false},
                  {"long delay", "set delay-ms 0", true, true},
                  {"silence", "set silent 0", true, true},
                  {"garbage", "set garbage 0", false, false},
                  {"dropped connection", "set drop-mid-reply 0", true, false},
                  {"reset", "set reset-before-reply 0", true, false},
                  {"one-byte pieces", "set one-byte-chunks 0", false, false}};
        figures_.resize(kinds_.size());

        // The chassis as the start window hands it over.
        core_.conn.EthIP = QStringLiteral("127.0.0.1");
        core_.conn.EthHttpPort = QString::number(sim_.port("http"));
        core_.conn.EthTelnetPort = QString::number(sim_.port("telnet"));
        core_.conn.EthProtocol = s_.telnet ? ProtocolTelnet : ProtocolHttp;

        // A lost link closes the sequence window, whose run stops.
        connections_.setSequenceWindowUnloader([this] { sequence_.stop(); });
        const std::function<void()> markLost = core_.showDisconnect;
        core_.showDisconnect = [this, markLost] {
            const bool wasConnected = isSet(core_.conn.IsConnected);
            markLost();
            if (wasConnected)
                lossDetected();
        };

        // The poll's timer drives the ticks as in the main window; the depth says when one is under way.
        poll_.timer().setInterval(s_.intervalMs);
        QObject::disconnect(&poll_.timer(), &QTimer::timeout, &poll_, &StatusPoll::tick);
        QObject::connect(&poll_.timer(), &QTimer::timeout, this, [this] {
            tickEntered();
            ++tickDepth_;
            poll_.tick();
            --tickDepth_;
        });
        QObject::connect(&core_.fanGrid, &FanGridModel::changed, this, [this] {
            if (core_.fanGrid.layout().rows == 4 && isSet(core_.conn.IsConnected) && !core_.fanGrid.lastKnown())
                ++goodTicks_;
        });

        table_.setSteps({{"1", ":SP4T:1:State:2", "20", "ms"},
                         {"2", ":SP4T:2:State:3", "20", "ms"},
                         {"3", ":SP4T:3:State:4", "20", "ms"},
                         {"4", ":SP4T:4:State:1", "20", "ms"}});
        options_.runContinuously = true;
        options_.forward = true;

        sequenceStarter_.setSingleShot(true);
        sequenceStarter_.setInterval(3);
        QObject::connect(&sequenceStarter_, &QTimer::timeout, this, [this] { tryStartSequence(); });
        driver_.setInterval(20);
        QObject::connect(&driver_, &QTimer::timeout, this, [this] { drive(); });
    }

    bool begin()
    {
        if (!connectChassis())
            return false;
        started_ = Clock::now();
        stalls_.start();
        poll_.start();
        driver_.start();
        startSequenceSoon();
        return true;
    }

    bool report() const;

private:
    // As the start window's choice does; the connection lets events run, and drive() must not nest it.
    bool connectChassis()
    {
        connecting_ = true;
        QString serial;
        connections_.Connect_Ethernet(serial);
        connecting_ = false;
        return isSet(core_.conn.IsConnected);
    }

    // Started inside a tick's wait, the run would hold that tick, and every later one, until it
    // ends; so the start waits for a moment outside any tick, looking again every few ms.
    void startSequenceSoon()
    {
        if (!sequenceStarter_.isActive())
            sequenceStarter_.start();
    }
    void tryStartSequence()
    {
        if (sequence_.isRunning() || !isSet(core_.conn.IsConnected) || finishing_ || connecting_)
            return;
        if (tickDepth_ > 0) {
            sequenceStarter_.start();
            return;
        }
        ++sequenceRuns_;
        sequence_.run(table_, options_);  // returns when a lost link (or the end) stops it
    }

    template <typename... Args>
    void note(const char* format, Args... args) const
    {
        if (!s_.verbose)
            return;
        std::fprintf(stderr, "%9.3f s tick %6ld: ", msSince(started_) / 1000, ticks_);
        std::fprintf(stderr, format, args...);
        std::fputc('\n', stderr);
    }
    void noteGap(double ms, double own, bool inTimeOut, const QString& machine) const
    {
        note("stall %.1f ms (%.1f ms less what the machine took: %s) %s (tick depth %d, sequence %s, connecting %d, "
             "fault %d)",
             ms, own, qPrintable(machine), inTimeOut ? "inside a time-out" : "outside", tickDepth_,
             sequence_.isRunning() ? "running" : "stopped", int(connecting_), active_);
    }

    void tickEntered()
    {
        ++ticks_;
        if (isSet(core_.conn.IsConnected))
            ++connectedTicks_;
        if (ticks_ == warmupTicks())
            rssWarm_ = static_cast<long>(ProcessClock::residentKb());
    }
    long warmupTicks() const { return std::max<long>(1, std::min<long>(1000, s_.ticks / 5)); }

    void lossDetected()
    {
        ++losses_;
        if (active_ < 0) {
            ++unexplainedLosses_;
            note("UNEXPLAINED LOSS");
            return;
        }
        settle(kinds_[size_t(active_)].losesLink || lossAllowed(active_) ? Outcome::Detected : Outcome::Spurious);
    }
    // Garbage may read as a chassis that answers nothing: finding it gone is then the rule too.
    bool lossAllowed(int kind) const { return kinds_[size_t(kind)].name == std::string_view("garbage"); }

    void switchOff()
    {
        if (active_ < 0 || offSent_)
            return;
        sim_.control(kinds_[size_t(active_)].off);
        note("%s", kinds_[size_t(active_)].off.constData());
        offSent_ = true;
        offAt_ = Clock::now();
        goodTicksAtOff_ = goodTicks_;
        timeOutFaultOn_ = false;
    }

    void settle(Outcome outcome)
    {
        static const char* const names[] = {"detected", "recovered", "UNDETECTED", "SPURIOUS LOSS", "NOT RECOVERED"};
        note("%s: %s after %.0f ms (good ticks %ld)", kinds_[size_t(active_)].name, names[int(outcome)], msSince(onAt_),
             goodTicks_);
        switchOff();
        KindFigures& f = figures_[size_t(active_)];
        switch (outcome) {
        case Outcome::Detected: ++f.detected; break;
        case Outcome::Recovered: ++f.recovered; break;
        case Outcome::Undetected: ++f.undetected; break;
        case Outcome::Spurious: ++f.spurious; break;
        case Outcome::NotRecovered: ++f.notRecovered; break;
        }
        active_ = -1;
        nextFaultAtTick_ = ticks_ + 50 + rng_.bounded(100);
    }

    void causeFault()
    {
        // Each kind once per round, in a random order, so that every kind is caused about as often.
        if (deck_.empty()) {
            for (int k = 0; k < int(kinds_.size()); ++k)
                deck_.push_back(k);
            std::shuffle(deck_.begin(), deck_.end(), rng_);
        }
        active_ = deck_.back();
        deck_.pop_back();
        const FaultKind& kind = kinds_[size_t(active_)];
        QByteArray on;
        if (kind.off == "set delay-ms 0")
            on = kind.losesLink ? QByteArray(s_.telnet ? "set delay-ms 2500" : "set delay-ms 4500")
                                : "set delay-ms " + QByteArray::number(20 + rng_.bounded(280));
        else
            on = kind.off.left(kind.off.size() - 1) + '1';
        sim_.control(on);
        note("%s", on.constData());
        ++figures_[size_t(active_)].caused;
        offSent_ = false;
        operatorStopped_ = false;
        onAt_ = Clock::now();
        // By time, not ticks: a slow chassis makes each tick take seconds.
        holdMs_ = 200 + rng_.bounded(1300);
        timeOutFaultOn_ = kind.imposesTimeOut;
    }

    // Runs every 20 ms, also inside the waits of a tick or a sequence step.
    void drive()
    {
        if (finishing_)
            return;
        const bool atEnd = ticks_ >= s_.ticks;
        if (active_ >= 0) {
            const FaultKind& kind = kinds_[size_t(active_)];
            if (kind.losesLink) {
                // Held until the poll finds the chassis gone. The rules find it at the link check that starts
                // the next tick; a tick under way first waits out the time-outs of its remaining queries
                // (twelve of them, each tried twice), so that can take most of a minute.
                // Over HTTP the poll shares the sequence's link and checks only while it is free, and a
                // PC-timed run that has fallen behind goes from step to step without freeing it. In the
                // program the sequence window stops the poll for the whole run anyway; the operator, who
                // sees every step fail, presses Stop, and the next tick finds the chassis gone.
                if (!s_.telnet && sequence_.isRunning() && !operatorStopped_ && msSince(onAt_) > OperatorStopsAfterMs) {
                    operatorStopped_ = true;  // the run returns once its step's exchange has timed out
                    ++operatorStops_;
                    note("the operator stops the sequence");
                    sequence_.stop();
                }
                if (msSince(onAt_) > 120000)
                    settle(Outcome::Undetected);
            } else if (!offSent_) {
                if (msSince(onAt_) >= holdMs_ || atEnd)
                    switchOff();
            } else if (goodTicks_ > goodTicksAtOff_ + 1) {
                settle(Outcome::Recovered);  // a whole tick after the fault ended read every value
            } else if (msSince(offAt_) > 20000) {
                settle(Outcome::NotRecovered);
            }
            return;
        }
        // The operator chooses the chassis again, outside any exchange, once the sequence has stopped.
        if (!isSet(core_.conn.IsConnected)) {
            if (tickDepth_ == 0 && !connecting_ && !sequence_.isRunning() && msSince(lastConnectTry_) > 200) {
                lastConnectTry_ = Clock::now();
                const bool connected = connectChassis();
                reconnects_ += connected ? 1 : 0;
                note("reconnection %s", connected ? "made" : "failed");
            }
            return;
        }
        if (connecting_)
            return;
        if (atEnd) {
            finish();
            return;
        }
        if (!sequence_.isRunning())
            startSequenceSoon();
        if (ticks_ >= nextFaultAtTick_)
            causeFault();
    }

    void finish()
    {
        finishing_ = true;
        runMs_ = msSince(started_);
        rssEnd_ = static_cast<long>(ProcessClock::residentKb());
        sequence_.stop();
        poll_.stop();
        driver_.stop();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    }

    const Settings& s_;
    BenchSimulator& sim_;
    CountingPrompt prompt_;
    CountingExit exit_;
    AppCore core_;
    ConnectionManager connections_;
    StatusPoll poll_;
    SequenceCommands commands_;
    PcSequenceRun sequence_;
    SequenceTable table_;
    SequenceRunOptions options_;
    bool timeOutFaultOn_ = false;
    StallWatch stalls_;
    QRandomGenerator rng_;
    QTimer driver_;
    QTimer sequenceStarter_;

    std::vector<FaultKind> kinds_;
    std::vector<KindFigures> figures_;
    std::vector<int> deck_;
    int active_ = -1;
    bool offSent_ = false;
    bool operatorStopped_ = false;
    Clock::time_point onAt_, offAt_, started_, lastConnectTry_;
    int holdMs_ = 0;
    long nextFaultAtTick_ = 50;
    long ticks_ = 0, connectedTicks_ = 0, goodTicks_ = 0, goodTicksAtOff_ = 0;
    int tickDepth_ = 0;
    int losses_ = 0, unexplainedLosses_ = 0, reconnects_ = 0, sequenceRuns_ = 0, operatorStops_ = 0;
    long rssStart_ = static_cast<long>(ProcessClock::residentKb()), rssWarm_ = -1, rssEnd_ = -1;
    double runMs_ = 0;
    bool finishing_ = false;
    bool connecting_ = false;
};

bool Soak::report() const
{
    KindFigures total;
    int losing = 0;
    std::printf("%-20s %7s %9s %10s %11s %9s %14s\n", "fault", "caused", "detected", "recovered", "undetected",
                "spurious", "not recovered");
    for (size_t k = 0; k < kinds_.size(); ++k) {
        const KindFigures& f = figures_[k];
        std::printf("%-20s %7d %9d %10d %11d %9d %14d\n", kinds_[k].name, f.caused, f.detected, f.recovered,
                    f.undetected, f.spurious, f.notRecovered);
        total.caused += f.caused;
        total.detected += f.detected;
        total.recovered += f.recovered;
        total.undetected += f.undetected;
        total.spurious += f.spurious;
        total.notRecovered += f.notRecovered;
        if (kinds_[k].losesLink)
            losing += f.caused;
    }
    std::printf("%-20s %7d %9d %10d %11d %9d %14d\n", "all", total.caused, total.detected, total.recovered,
                total.undetected, total.spurious, total.notRecovered);
    std::printf("poll ticks: %ld (every %d ms; %ld with the chassis connected, %ld read every value), "
                "sequence steps sent: %ld in %d runs\n",
                ticks_, s_.intervalMs, connectedTicks_, goodTicks_, commands_.sent, sequenceRuns_);
    std::printf("lost links detected: %d, link-losing faults caused: %d, unexplained losses: %d, reconnections: %d\n",
                losses_, losing, unexplainedLosses_, reconnects_);
    if (!s_.telnet)
        std::printf("sequences the operator stopped on a chassis gone silent (the poll shares their link): %d\n",
                    operatorStops_);
    std::printf("longest event-loop stall: %.1f ms outside the chassis' time-outs, %.1f ms inside them\n",
                stalls_.longestOutside, stalls_.longestInTimeOut);
    std::printf("the same less what the machine took (waits for a processor, pauses of the processor itself): "
                "%.1f ms outside (%d over 50 ms), %.1f ms inside\n",
                stalls_.longestOwnOutside, stalls_.overLimitOutside, stalls_.longestOwnInTimeOut);
    std::printf("pauses of the %d processors seen by a thread sleeping 1 ms at a time on each: longest %.1f ms, "
                "%d over 50 ms\n",
                stalls_.probe().processorsWatched(), stalls_.probe().longestPauseMs(), stalls_.probe().longPauses());
    std::printf("load average at the end: %s\n", qPrintable(MachineFigures::loadAverage()));
    const long growth = rssEnd_ - rssWarm_;
    std::printf("resident memory: %ld kB at start, %ld kB after %ld warm-up ticks, %ld kB at the end (%+ld kB)\n",
                rssStart_, rssWarm_, warmupTicks(), rssEnd_, growth);
    for (const auto& [text, count] : prompt_.shown)
        std::printf("message shown %d times: %s\n", count,
                    qPrintable(QString(text).replace(QLatin1String("\r\n"), " ")));
    if (exit_.requested())
        std::printf("the application was ended (code %d)\n", exit_.code());
    std::printf("run time: %.1f s\n", runMs_ / 1000);

    const bool faultsMet = total.undetected == 0 && total.spurious == 0 && total.notRecovered == 0
        && unexplainedLosses_ == 0 && !exit_.requested();
    const bool stallsMet = stalls_.longestOwnOutside <= 50;
    const bool memoryMet = rssWarm_ > 0 && rssEnd_ > 0 && growth < 1024;
    std::printf("targets: every fault detected or recovered %s, no stall over 50 ms outside a time-out %s, "
                "memory growth under 1 MB %s\n",
                faultsMet ? "met" : "MISSED", stallsMet ? "met" : "MISSED", memoryMet ? "met" : "MISSED");
    return faultsMet && stallsMet && memoryMet;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Settings settings;
    if (!readSettings(app.arguments(), settings)) {
        std::fprintf(
            stderr,
            "usage: bench_soak [--ticks N] [--interval-ms N] [--seed N] [--protocol telnet|http] [--verbose]\n");
        return 2;
    }
    // No USB chassis takes part: the device-list rebuild after a loss finds none at once.
    QTemporaryDir scratch;
    qputenv("KVX2_HID_SIM", (scratch.path() + QStringLiteral("/no-hid")).toLocal8Bit());
    qputenv("KVX2_APP_DIR", scratch.path().toLocal8Bit());

    // Bounded whatever happens: ticks that cost far more than their time-outs end the run as a failure.
    const auto limit = std::chrono::seconds(300 + settings.ticks / 4);
    std::atomic<bool> done{false};
    std::thread guard([&done, limit] {
        const Clock::time_point end = Clock::now() + limit;
        while (!done && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!done) {
            std::fprintf(stderr, "bench_soak: not finished after %lld s\n", static_cast<long long>(limit.count()));
            std::_Exit(4);
        }
    });

    int status = 1;
    {
        BenchSimulator sim;
        if (!sim.start({"--http", "0", "--telnet", "0", "--config", "4;4;4;4"}, {"http", "telnet"})) {
            std::fprintf(stderr, "kvx2-sim did not start\n");
        } else {
            Soak soak(settings, sim);
            std::printf("bench_soak: %ld ticks, poll every %d ms, seed %u, %s, load average %s\n", settings.ticks,
                        settings.intervalMs, settings.seed, settings.telnet ? "Telnet" : "HTTP",
                        qPrintable(MachineFigures::loadAverage()));
            std::fflush(stdout);
            if (!soak.begin()) {
                std::fprintf(stderr, "the simulator's chassis could not be connected\n");
            } else {
                app.exec();
                status = soak.report() ? 0 : 3;
            }
        }
    }
    done = true;
    guard.join();
    return status;
}
