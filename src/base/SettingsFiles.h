#pragma once

#include <QString>
#include <optional>

class LogFile;

// Reads the whole file at `path` (Latin-1) into `text` and logs where the
// configuration came from; a file that cannot be read leaves `text` unchanged.
void ReadWholeFile(LogFile& log, const QString& path, QString& text);

// The numeric value of the leading number in `text`, the first comma read as a
// decimal point ("2,5" and "2.5" both give 2.5); 0 when there is no leading number.
double TextToNumber(const QString& text);

// True when the table was ever given its rows.
template <typename Table>
bool IsArrayLoaded(const std::optional<Table>& table) { return table.has_value(); }
