#pragma once

class QWidget;

// Where this application puts its windows on the screen.
namespace WindowPlacement {

// 15 twips make one pixel.
constexpr int pixelsFromTwips(int twips) { return (twips + 7) / 15; }

// Centred horizontally, with one third of the free screen height above the window.
void centreWithThirdAbove(QWidget& window);

}
