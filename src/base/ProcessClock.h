#pragma once

// Figures a process reads about itself from /proc, for the start-up benchmark's
// "drawn" line. Header only, so that the benchmark's plain Qt yardstick program
// can use it without linking anything of the project.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <cstdio>
#include <unistd.h>

namespace ProcessClock {

// Resident memory in kB, -1 when /proc cannot be read.
inline qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Milliseconds since the kernel started this process.
inline qint64 msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray statText = stat.readAll();
    // Fields after the command name (which may hold blanks) start behind the last ')'.
    const QList<QByteArray> fields = statText.mid(statText.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
    return static_cast<qint64>((upSeconds - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0);
}

// The line the start-up benchmark waits for: "KVX2_DRAWN ms=<since process start> rss_kb=<VmRSS>".
inline void printDrawnLine()
{
    std::printf("KVX2_DRAWN ms=%lld rss_kb=%lld\n", static_cast<long long>(msSinceProcessStart()),
                static_cast<long long>(residentKb()));
    std::fflush(stdout);
}

}
