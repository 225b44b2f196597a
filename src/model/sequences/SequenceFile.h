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
    // nullopt: a version-1 file, or one whose two mode values are both 0; the mode stays as it is.
    std::optional<ControlMode> mode;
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

// Reads versions 1 and 2. A file with more than 100 step rows keeps its first 100. A file
// whose rows have other than 4 columns is refused. Never allocates beyond the size of `bytes`.
std::variant<SequenceFileContent, SequenceFileError> decode(const QByteArray& bytes);

// Reads the file at `path` (no more than a sane maximum size).
std::variant<SequenceFileContent, SequenceFileError> read(const QString& path);

// Writes atomically: a failed save leaves the old file whole. nullopt on success. A table that
// does not fit the format (a text above 32767 characters, more than 32766 steps) is refused.
// Characters outside Latin-1 are written as '?'.
std::optional<SequenceFileError> write(const QString& path, const SequenceTable& table,
                                       const SequenceRunOptions& options);

// Puts a read content into the table and the options (the mode only when the file has one,
// converting the units for it). A content without step rows gives the table of "New".
void apply(const SequenceFileContent& content, SequenceTable& table, SequenceRunOptions& options);

// Reads the file at `path` and applies it; on an error the table and the options stay as they were.
std::optional<SequenceFileError> recall(const QString& path, SequenceTable& table, SequenceRunOptions& options);

}
