#pragma once

#include "model/sequences/SequenceTable.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The fields of a sequence file, written as they stand: a test changes one of them to make
// the damaged or foreign file it needs.
struct SequenceFileFields {
    qint16 version = 2;
    QByteArray title = "Solid State Sequence Mode File";
    std::optional<qint16> rows;  // nullopt: the number of rows in `cells`
    qint16 columns = 4;
    QList<QList<QByteArray>> cells{{"Step", "SCPI Command", "Dwell Time", "Time Units"},
                                   {"1", ":SP4T:1:State:1", "500", "ms"}};
    QByteArray cycles = "5";
    QList<qint16> checks{1, 0, 1, 0};
    qint16 highSpeed = 0;
    qint16 pcControl = -1;
    bool withModes = true;  // false: a version-1 file's end

    QByteArray bytes() const;
};
