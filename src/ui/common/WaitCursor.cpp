/*
 * Ties the application's override cursor to one flag.
 */
#include "ui/common/WaitCursor.h"

#include <QApplication>

WaitCursor::~WaitCursor()
{
    show(false);
}

void WaitCursor::show(bool waiting)
{
    // Qt stacks override cursors, so a repeated call must not push or pop twice.
    if (waiting == shown_)
        return;
    shown_ = waiting;
    if (waiting)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
