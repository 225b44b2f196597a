// Time per call of the command path and the status refresh in demo mode.
#include "engine/AppCore.h"
#include "engine/ChassisConfigReader.h"
#include "engine/Startup.h"
#include "engine/StatusRefresh.h"

#include "common/MachineFigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// A demo-mode core on a scratch folder with the installed settings.
struct DemoCore {
    // Members are built in this order and destroyed in reverse: prompt and exit exist before core
    // receives them, and the scratch folder outlives the core whose paths point into it.
    QTemporaryDir dir;
    ConsolePrompt prompt;
    EventLoopExit exit;
    AppCore core{prompt, exit};

    DemoCore()
    {
        const QString settings = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/settings");
        QDir().mkpath(dir.path() + QStringLiteral("/settings"));
        QFile::copy(settings + QStringLiteral("/SwitchTypes.txt"),
                    dir.path() + QStringLiteral("/settings/SwitchTypes.txt"));
        core.paths.AppFolder = dir.path();
        core.paths.chooseKeyFolder(dir.path() + QStringLiteral("/none"));
        initialize(core);
        core.conn.DemoMode = True;
        core.chassis.SwitchCount = 24;
        if (!ReadChassisConfig(core))
            throw std::runtime_error("settings/SwitchTypes.txt missing next to the benchmarks");
    }
};

void RunCommandDemo(benchmark::State& state)
{
    DemoCore demo;
    int slot = 0;
    for (auto _ : state) {
        // Cycles through slots 1 to 24, the SwitchCount set in DemoCore: 0 gives 1, 23 gives 24,
        // and 24 wraps back to 1. Building the command string is part of the measured time.
        slot = slot % 24 + 1;
        benchmark::DoNotOptimize(demo.core.RunCommand(1, QStringLiteral(":SP4T:%1:STATE:2").arg(slot), false));
    }
}
BENCHMARK(RunCommandDemo);

void RunCommandDemoShown(benchmark::State& state)
{
    // Built before the loop, so the folder, the file copy and initialize stay out of the measured
    // time.
    DemoCore demo;
    for (auto _ : state)
        benchmark::DoNotOptimize(demo.core.RunCommand(1, QStringLiteral(":SP4T:2:STATE:3"), true));
}
BENCHMARK(RunCommandDemoShown);

void UpdateStatusGridDemo24(benchmark::State& state)
{
    DemoCore demo;
    for (auto _ : state)
        UpdateStatusGrid(demo.core);
}
BENCHMARK(UpdateStatusGridDemo24);

// How the cost grows with the work (the table in bench/README.md): the status refresh of a
// demo chassis of 1 to 24 slots.
void UpdateStatusGridDemoSlots(benchmark::State& state)
{
    DemoCore demo;
    demo.core.chassis.SwitchCount = static_cast<qint16>(state.range(0));
    for (auto _ : state)
        UpdateStatusGrid(demo.core);
}
BENCHMARK(UpdateStatusGridDemoSlots)->Arg(1)->Arg(6)->Arg(12)->Arg(24);

// A shown command once the history holds that many lines: an append costs the same however
// long the history is.
void RunCommandDemoShownAfterLines(benchmark::State& state)
{
    DemoCore demo;
    for (int64_t line = 0; line < state.range(0); ++line)
        demo.core.history.HistoryBoxUpdate(QStringLiteral("earlier line ") + QString::number(line));
    for (auto _ : state)
        benchmark::DoNotOptimize(demo.core.RunCommand(1, QStringLiteral(":SP4T:2:STATE:3"), true));
}
BENCHMARK(RunCommandDemoShownAfterLines)->Arg(0)->Arg(100)->Arg(200)->Arg(10000);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("load average: %s\n", qPrintable(MachineFigures::loadNote()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
