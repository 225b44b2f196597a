#pragma once

#include <QDeadlineTimer>

// Waits on the window thread: lets events run until the next socket event,
// timer tick or `slice` milliseconds, whichever comes first.
namespace LinkWait {
void slice(int maxMs = 5);
// Milliseconds left on `deadline`, at least 0.
int remaining(const QDeadlineTimer& deadline);
}
