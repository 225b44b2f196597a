#pragma once

#include <QString>

// Readings of the machine a benchmark runs on, printed next to its figures.
namespace MachineFigures {

// The 1-, 5- and 15-minute load averages, "?" when unknown.
QString loadAverage();
// Time the calling thread has spent runnable but waiting for a processor, in ms, from the
// kernel's scheduler statistics; 0 when unknown.
double threadRunQueueWaitMs();

}
