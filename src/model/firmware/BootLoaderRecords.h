#pragma once

#include <QByteArray>
#include <QList>

// One record as it goes to the chassis' boot loader in one report.
struct BootLoaderRecord {
    // The record's characters from its ":" up to and with its line end, at most MaxLength.
    QByteArray text;
    // How far into the file the walk had come when the record went: progress is position ÷ file length.
    qsizetype position = 0;
};

namespace BootLoaderRecords {

// The characters one report carries after its report ID.
inline constexpr int MaxLength = 63;

// Splits a firmware file into the records sent one report each. The file is walked character by
// character into a buffer; when the buffer ends in ":" or ";" and holds more than two characters,
// that last character is taken off, the buffer goes as one record (cut to MaxLength), and the
// buffer restarts with the character taken off. What remains when the file ends (in a sound file
// the end record) goes last, at the file's full length.
QList<BootLoaderRecord> split(const QByteArray& content);

}
