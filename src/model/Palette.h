#pragma once

#include <QColor>

// Display colours of connection texts, temperatures and fans.
namespace Palette {
inline const QColor AlarmColor{255, 0, 0};
inline const QColor ConnectedColor{0, 0, 255};
inline const QColor DemoColor{221, 104, 8};
inline const QColor OkColor{0, 128, 0};
// Values last read from a chassis that is no longer connected.
inline const QColor LastKnownColor{128, 128, 128};
}
