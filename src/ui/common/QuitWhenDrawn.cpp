/*
 * Watches the status grid for its first paint with text in the top left cell, then reports and
 * ends the application. The filter sits on the viewport, because an item view gets its paint
 * events there.
 */
#include "ui/common/QuitWhenDrawn.h"

#include "base/ProcessClock.h"
#include "model/StatusGridModel.h"
#include "ui/main/MainForm.h"
#include "ui/main/StatusColumn.h"
#include "ui/main/StatusGridView.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QTimer>

namespace {

class DrawnWatcher : public QObject {
public:
    explicit DrawnWatcher(MainForm& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_ && filled()) {
            // Later paints must not start a second timer.
            done_ = true;
            // The filter sees the event before the grid does. The zero timer waits for the event
            // loop, so this paint is finished before the report.
            QTimer::singleShot(0, this, [] {
                ProcessClock::printDrawnLine();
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
