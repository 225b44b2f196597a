#pragma once

#include <QString>

// Readings of the machine a benchmark runs on, printed next to its figures.
namespace MachineFigures {

// The 1-, 5- and 15-minute load averages, "?" when unknown.
QString loadAverage();
// This process's resident memory in kB, -1 when unknown.
long residentKb();
// Time the calling thread has spent runnable but waiting for a processor, in ms, from the
// kernel's scheduler statistics; 0 when unknown.
double threadRunQueueWaitMs();

}
