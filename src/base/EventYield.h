#pragma once

// The application runs on one thread; long waits let window events run.
namespace EventYield {
// Lets pending events run once.
void once();
// Waits about `ms` milliseconds in the event loop, letting each event run as it comes.
void waitMs(int ms);
}
