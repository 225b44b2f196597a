/*
 * Eats key presses whose text is one blank; returning true keeps them from the watched widget.
 */
#include "ui/device/BlankKeyFilter.h"

#include <QKeyEvent>

bool BlankKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String(" "))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
