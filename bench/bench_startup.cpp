// Start-up of the application: time from process start until the main window
// has painted the demo chassis' status grid, and the resident memory then,
// next to the same figures of a minimal Qt Widgets program that shows a table
// of the grid's size (bench/minimal_table). The ratio of the two tells what
// kvx2 adds to what Qt costs on this machine, whatever its load.
//
// Both are started on the offscreen platform with KVX2_QUIT_WHEN_DRAWN=1, which
// makes them print "KVX2_DRAWN ms=<since process start> rss_kb=<VmRSS>" and
// quit. Their runs alternate, so a change in the machine's load hits both.
//
// Run from the build tree: build/bench/bench_startup [runs] [--x11]
// (kvx2 is taken from build/bin, minimal_table from build/bench)
// Targets: kvx2 under 400 ms and under 80 MB, at most 1.5 times the minimal program.
//
// With --x11 both run on the X server in DISPLAY (an Xvfb: `Xvfb :N &`, DISPLAY=:N), where
// "drawn" means mapped and painted, and each pair of runs next to each other gives a ratio:
// the median of those ratios counts. Targets then: at most 1.25 times the minimal program's
// time and 1.3 times its resident memory.
#include "common/MachineFigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Run {
    double wallMs = 0;    // measured here, from QProcess::start to the line
    double insideMs = 0;  // reported by the program, from its process start
    double rssMb = 0;
};

struct Program {
    const char* title;
    QString binary;
    QStringList arguments;
    std::vector<double> wall, inside, rss;
};

QString platform = QStringLiteral("offscreen");

bool runOnce(const Program& program, const QString& runtimeDir, Run& run)
{
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("KVX2_QUIT_WHEN_DRAWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    // The main window's device-list search stays on this machine and never
    // competes for the reply port with a copy of kvx2 that is running.
    env.insert(QStringLiteral("KVX2_DISCOVERY_ADDR"), QStringLiteral("127.0.0.1"));
    env.insert(QStringLiteral("KVX2_DISCOVERY_REPLY_PORT"), QStringLiteral("0"));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::SeparateChannels);

    QElapsedTimer clock;
    clock.start();
    app.start(program.binary, program.arguments);
    if (!app.waitForStarted(5000))
        return false;
    static const QRegularExpression drawn(QStringLiteral("KVX2_DRAWN ms=(-?\\d+) rss_kb=(\\d+)"));
    while (clock.elapsed() < 20000) {
        if (!app.canReadLine() && !app.waitForReadyRead(1000)) {
            if (app.state() == QProcess::NotRunning)
                break;
            continue;
        }
        while (app.canReadLine()) {
            const QRegularExpressionMatch match = drawn.match(QString::fromLatin1(app.readLine()));
            if (!match.hasMatch())
                continue;
            run.wallMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            run.insideMs = match.captured(1).toDouble();
            run.rssMb = match.captured(2).toDouble() / 1024.0;
            app.waitForFinished(5000);
            return true;
        }
    }
    app.kill();
    app.waitForFinished(2000);
    return false;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void report(const Program& program, int runs)
{
    const auto [best, worst] = std::minmax_element(program.wall.begin(), program.wall.end());
    std::printf("%s, %d runs\n", program.title, runs);
    std::printf("  wall time    median %7.1f ms   best %7.1f ms   worst %7.1f ms\n", median(program.wall), *best,
                *worst);
    std::printf("  since exec   median %7.1f ms\n", median(program.inside));
    std::printf("  resident     median %7.1f MB   worst %7.1f MB\n", median(program.rss),
                *std::max_element(program.rss.begin(), program.rss.end()));
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool x11 = arguments.removeAll(QStringLiteral("--x11")) > 0;
    if (x11) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::fprintf(stderr, "--x11 needs DISPLAY (an Xvfb)\n");
            return 2;
        }
        platform = QStringLiteral("xcb");
    }
    const int runs = !arguments.isEmpty() ? std::max(1, arguments.first().toInt()) : 7;
    const QString loadBefore = MachineFigures::loadNote();
    const QString here = QCoreApplication::applicationDirPath();
    Program kvx2{"kvx2 --demo to a drawn status grid",
                 here + QStringLiteral("/../bin/kvx2"),
                 {QStringLiteral("--demo")},
                 {},
                 {},
                 {}};
    Program minimal{
        "minimal Qt program to a drawn 24 x 6 table", here + QStringLiteral("/minimal_table"), {}, {}, {}, {}};
    QTemporaryDir runtimeDir;

    for (Program* program : {&kvx2, &minimal}) {
        Run warm;
        if (!runOnce(*program, runtimeDir.path(), warm)) {  // fills the file cache; not counted
            std::fprintf(stderr, "%s did not report a drawn window\n", qPrintable(program->binary));
            return 1;
        }
    }
    for (int i = 0; i < runs; ++i) {
        for (Program* program : {&kvx2, &minimal}) {
            Run run;
            if (!runOnce(*program, runtimeDir.path(), run)) {
                std::fprintf(stderr, "run %d of %s failed\n", i + 1, qPrintable(program->binary));
                return 1;
            }
            program->wall.push_back(run.wallMs);
            program->inside.push_back(run.insideMs);
            program->rss.push_back(run.rssMb);
        }
    }

    report(kvx2, runs);
    report(minimal, runs);
    std::printf("platform %s; load average before: %s, after: %s\n", qPrintable(platform), qPrintable(loadBefore),
                qPrintable(MachineFigures::loadNote()));
    if (x11) {
        std::vector<double> timeRatios, rssRatios;
        for (int i = 0; i < runs; ++i) {
            timeRatios.push_back(kvx2.wall.at(i) / minimal.wall.at(i));
            rssRatios.push_back(kvx2.rss.at(i) / minimal.rss.at(i));
        }
        const double timeRatio = median(timeRatios);
        const double rssRatio = median(rssRatios);
        std::printf("kvx2 / minimal, median of the pairs' ratios\n");
        std::printf("  to mapped and painted  %5.2f   (target <= 1.25)\n", timeRatio);
        std::printf("  resident               %5.2f   (target <= 1.30)\n", rssRatio);
        return timeRatio <= 1.25 && rssRatio <= 1.3 ? 0 : 1;
    }
    const double wallRatio = median(kvx2.wall) / median(minimal.wall);
    const double insideRatio = median(kvx2.inside) / median(minimal.inside);
    std::printf("kvx2 / minimal\n");
    std::printf("  wall time    %5.2f   (target <= 1.5)\n", wallRatio);
    std::printf("  since exec   %5.2f\n", insideRatio);
    std::printf("kvx2 targets: wall time < 400 ms, resident < 80 MB\n");

    const double worstRss = *std::max_element(kvx2.rss.begin(), kvx2.rss.end());
    return median(kvx2.wall) < 400.0 && worstRss < 80.0 && wallRatio <= 1.5 ? 0 : 1;
}
