#pragma once

#include "model/sequences/SequenceOptions.h"

#include <QList>
#include <QString>
#include <optional>

// The step rows (1-based) one cycle visits, as its forward and its reverse pass.
struct SequencePasses {
    QList<int> forward;
    QList<int> reverse;
};
// forward: 1..n; reverse: n..1; bi-directional: 1..n, then n-1..2.
SequencePasses PassesOf(RunDirection direction, int stepCount);

// The wait after a step in a PC-timed run, in milliseconds: the dwell text's value rounded
// to a whole number (halves to even) that must fit 16 bits, times 1000 when the unit is
// exactly "s". nullopt when the number does not fit.
std::optional<qint64> StepDwellMs(const QString& dwellText, const QString& unitText);

// The cycle limit of the cycles text: its value rounded to a whole number (halves to even),
// nullopt when it does not fit 32 bits.
std::optional<qint32> CycleLimitOf(const QString& cyclesText);
