#include "ui/common/QuitWhenDrawn.h"

#include "model/StatusGridModel.h"
#include "ui/main/MainForm.h"
#include "ui/main/StatusColumn.h"
#include "ui/main/StatusGridView.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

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
    explicit DrawnWatcher(MainForm& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_ && filled()) {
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
    bool filled() const
    {
        const StatusGridView* grid = window_.statusColumn().statusGrid();
        return grid->rowCount() > 0 && grid->item(0, 0) && !grid->item(0, 0)->text().isEmpty();
    }

    MainForm& window_;
    bool done_ = false;
};

}

namespace QuitWhenDrawn {

void armFromEnvironment(MainForm& window)
{
    if (qEnvironmentVariable("KVX2_QUIT_WHEN_DRAWN") != QLatin1String("1"))
        return;
    auto* watcher = new DrawnWatcher(window);
    window.statusColumn().statusGrid()->viewport()->installEventFilter(watcher);
}

}
