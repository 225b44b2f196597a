/*
 * Reads the load and scheduler figures from Linux's /proc on each call and keeps no state; a file
 * that cannot be read gives a placeholder, not an error.
 */
#include "common/MachineFigures.h"

#include <QFile>
#include <QThread>

#include <cstdio>

namespace MachineFigures {

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    // Keeps the first three fields: "0.52 0.58 0.59 1/389 1234" becomes "0.52 0.58 0.59".
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

QString loadNote()
{
    const QString load = loadAverage();
    bool ok = false;
    const double oneMinute = load.section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    const int processors = QThread::idealThreadCount();
    // The "?" placeholder fails to parse and ends here.
    if (!ok)
        return load + QStringLiteral(" (load unknown: the figures may be unreliable)");
    // With 8 processors the limit is 2.0, and exactly 2.0 still counts as quiet.
    if (oneMinute > processors / 4.0)
        return load
            + QStringLiteral(" (above %1 on %2 processors: the figures are unreliable)")
                  .arg(processors / 4.0)
                  .arg(processors);
    return load + QStringLiteral(" (quiet)");
}

double threadRunQueueWaitMs()
{
    // Read with stdio: the probe threads call this every millisecond.
    FILE* stat = std::fopen("/proc/thread-self/schedstat", "r");
    if (!stat)
        return 0;
    unsigned long long running = 0, waiting = 0;
    const int read = std::fscanf(stat, "%llu %llu", &running, &waiting);
    std::fclose(stat);
    // The second field is in nanoseconds: 2,500,000 gives 2.5 ms.
    return read == 2 ? static_cast<double>(waiting) / 1e6 : 0;
}

}
