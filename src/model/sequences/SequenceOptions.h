#pragma once

#include <QString>

// Who times the steps: the PC, step by step, or the chassis itself after the whole
// table has been loaded into it.
enum class ControlMode { PcControl, HighSpeed };

enum class RunDirection { Forward, Reverse, BiDirectional };

// The run options of the sequence window, as they are saved with a sequence.
struct SequenceRunOptions {
    QString cycles;             // the "No. of Cycles:" text as typed
    bool runContinuously = true;
    bool forward = false;       // "Forward "
    bool reverse = false;       // "Reverse"
    bool biDirectional = false; // "Bi Directional"
    ControlMode mode = ControlMode::PcControl;

    // The direction a run takes: the last checked box in the order forward, reverse,
    // bi-directional wins; none checked means forward.
    RunDirection direction() const;

    bool operator==(const SequenceRunOptions&) const = default;
};

// The unit texts of the "Time Units" column.
inline constexpr char MillisecondsUnit[] = "ms";
inline constexpr char SecondsUnit[] = "s";
// "µs", written with the Latin-1 micro sign so that a file holds it as the byte B5.
inline const QString MicrosecondsUnit = QStringLiteral("\u00B5s");
