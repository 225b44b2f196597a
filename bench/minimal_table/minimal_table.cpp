// The yardstick of the start-up benchmark: the least a Qt Widgets program does
// to show a table like the status grid (24 rows of 6 filled cells). Started
// with KVX2_QUIT_WHEN_DRAWN=1 it prints, like kvx2,
// "KVX2_DRAWN ms=<since process start> rss_kb=<VmRSS>" once the table has
// painted its cells, and quits.
//
// It links Qt Widgets and nothing of the project, so it only tells what Qt
// itself costs on this machine; the /proc readings are the header-only
// ProcessClock that kvx2 uses as well.
#include "base/ProcessClock.h"

#include <QApplication>
#include <QEvent>
#include <QTableWidget>
#include <QTimer>

namespace {

constexpr int Rows = 24;
constexpr int Columns = 6;

class DrawnWatcher : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, this, [] {
                ProcessClock::printDrawnLine();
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
