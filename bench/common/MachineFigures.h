#pragma once

#include <QString>

// Readings of the machine a benchmark runs on, printed next to its figures.
namespace MachineFigures {

// The 1-, 5- and 15-minute load averages, "?" when unknown.
QString loadAverage();
// The load average next to a verdict: "(quiet)", or a note that a 1-minute load above a quarter
// of the processors (other work competing for them) makes timing figures unreliable.
QString loadNote();
// Time the calling thread has spent runnable but waiting for a processor, in ms, from the
// kernel's scheduler statistics; 0 when unknown.
double threadRunQueueWaitMs();

}
