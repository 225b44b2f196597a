// The yardstick of the start-up benchmark: the least a Qt Widgets program does
// to show a table like the status grid (24 rows of 6 filled cells). Started
// with KVX2_QUIT_WHEN_DRAWN=1 it prints, like kvx2,
// "KVX2_DRAWN ms=<since process start> rss_kb=<VmRSS>" once the table has
// painted its cells, and quits.
//
// It links Qt Widgets and nothing of the project, so it only tells what Qt
// itself costs on this machine; that is why it reads /proc on its own.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int Rows = 24;
constexpr int Columns = 6;

qint64 residentKb()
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
qint64 msSinceProcessStart()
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

class DrawnWatcher : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, this, [] {
                std::printf("KVX2_DRAWN ms=%lld rss_kb=%lld\n", static_cast<long long>(msSinceProcessStart()),
                            static_cast<long long>(residentKb()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTableWidget table(Rows, Columns);
    table.setHorizontalHeaderLabels({QStringLiteral("Slot"), QStringLiteral("Switch"), QStringLiteral("Type"),
                                     QStringLiteral("State"), QStringLiteral("Port"), QStringLiteral("Count")});
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            table.setItem(r, c, new QTableWidgetItem(QString::number(r + 1)));
    table.resize(400, 600);
    if (qEnvironmentVariable("KVX2_QUIT_WHEN_DRAWN") == QLatin1String("1"))
        table.viewport()->installEventFilter(new DrawnWatcher(&table));
    table.show();
    return app.exec();
}
