// Start-up of the application: time from process start until the main window
// has painted the demo chassis' status grid, and the resident memory then.
// Starts `kvx2 --demo` on the offscreen platform with KVX2_QUIT_WHEN_DRAWN=1,
// which makes it print "KVX2_DRAWN ms=<since process start> rss_kb=<VmRSS>" and quit.
//
// Run from the build tree: build/bench/bench_startup [runs]   (kvx2 is taken from build/bin)
// Targets: under 400 ms and under 80 MB.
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
    double insideMs = 0;  // reported by kvx2, from its process start
    double rssMb = 0;
};

bool runOnce(const QString& binary, const QString& runtimeDir, Run& run)
{
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KVX2_QUIT_WHEN_DRAWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::SeparateChannels);

    QElapsedTimer clock;
    clock.start();
    app.start(binary, {QStringLiteral("--demo")});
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

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    const QString binary = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/kvx2");
    QTemporaryDir runtimeDir;

    Run warm;
    if (!runOnce(binary, runtimeDir.path(), warm)) {  // fills the file cache; not counted
        std::fprintf(stderr, "kvx2 did not report a drawn main window (%s)\n", qPrintable(binary));
        return 1;
    }
    std::vector<double> wall, inside, rss;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!runOnce(binary, runtimeDir.path(), run)) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        wall.push_back(run.wallMs);
        inside.push_back(run.insideMs);
        rss.push_back(run.rssMb);
    }
    std::printf("kvx2 --demo to a drawn status grid, %d runs\n", runs);
    std::printf("  wall time    median %7.1f ms   best %7.1f ms   worst %7.1f ms   (target < 400 ms)\n", median(wall),
                *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()));
    std::printf("  since exec   median %7.1f ms\n", median(inside));
    std::printf("  resident     median %7.1f MB   worst %7.1f MB   (target < 80 MB)\n", median(rss),
                *std::max_element(rss.begin(), rss.end()));
    return median(wall) < 400.0 && *std::max_element(rss.begin(), rss.end()) < 80.0 ? 0 : 1;
}
