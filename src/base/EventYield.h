#pragma once

// The application runs on one thread; long waits let window events run.
namespace EventYield {
// Lets pending events run once.
void once();
// Waits about `ms` milliseconds in slices of at most 10 ms, letting events run.
void waitMs(int ms);
}
