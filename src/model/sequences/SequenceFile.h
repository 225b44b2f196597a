#pragma once

#include "model/sequences/SequenceTable.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

// What a sequence file holds: the step rows with their cells, the run options, and
// the control mode when the file records one (version 2 and later).
struct SequenceFileContent {
    QList<SequenceTable::Cells> steps;  // step rows only; the header row is not kept
    QString cycles;
    bool runContinuously = false;
    bool forward = false;
    bool reverse = false;
    bool biDirectional = false;
    std::optional<ControlMode> mode;  // nullopt: a version-1 file, the mode stays as it is
};

// Why a file could not be read or written, as the operator is told.
struct SequenceFileError {
    QString description;
};

inline constexpr char SequenceFileTitle[] = "Solid State Sequence Mode File";
inline constexpr qint16 SequenceFileVersion = 2;

namespace SequenceFile {

// The file's bytes: version 2, int16 little-endian numbers, Latin-1 texts with an int16
// length in front. `table` gives the step rows; the header row is written from Headers.
QByteArray encode(const SequenceTable& table, const SequenceRunOptions& options);

// Reads versions 1 and 2. A file with more than 100 step rows keeps its first 100.
// Never allocates beyond the size of `bytes`.
std::variant<SequenceFileContent, SequenceFileError> decode(const QByteArray& bytes);

// Reads the file at `path` (no more than a sane maximum size).
std::variant<SequenceFileContent, SequenceFileError> read(const QString& path);

// Writes atomically: a failed save leaves the old file whole. nullopt on success.
std::optional<SequenceFileError> write(const QString& path, const SequenceTable& table,
                                       const SequenceRunOptions& options);

// Puts a read content into the table and the options (the mode only when the file has one).
void apply(const SequenceFileContent& content, SequenceTable& table, SequenceRunOptions& options);

}
