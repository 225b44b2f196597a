/*
 * Computes window positions from the screen's size and the window's outer size.
 */
#include "ui/common/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

void centreWithThirdAbove(QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The frame counts too, as move() places its corner. With 1080 pixels of screen and a window
    // 780 high, 300 / 3 = 100 stay above.
    const QSize outer = window.frameGeometry().size();
    window.move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 3);
}

QPoint centredOn(const QRect& screen, const QSize& frame)
{
    return {screen.x() + qMax(0, (screen.width() - frame.width()) / 2),
            screen.y() + qMax(0, (screen.height() - frame.height()) / 2)};
}

}
