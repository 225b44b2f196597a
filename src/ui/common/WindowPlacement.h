#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where this application puts its windows on the screen.
namespace WindowPlacement {

// 15 twips make one pixel.
constexpr int pixelsFromTwips(int twips) { return (twips + 7) / 15; }

// Centred horizontally, with one third of the free screen height above the window.
void centreWithThirdAbove(QWidget& window);

// Where a window of outer size `frame` goes to sit in the middle of `screen`; a window larger than
// the screen keeps its top left corner on it.
QPoint centredOn(const QRect& screen, const QSize& frame);

}
