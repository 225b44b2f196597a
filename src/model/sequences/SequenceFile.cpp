/*
 * Turns a step table and its run options into the bytes of a sequence file and puts such a file
 * back into them. Saving runs through unsavable, encode and an atomic write; recalling runs
 * through read, decode and apply. The format has no field tags, so encode must write its fields in
 * exactly the order in which decode reads them. Failures come back as SequenceFileError values
 * with a text for the operator.
 */
#include "model/sequences/SequenceFile.h"

#include "base/AtomicFile.h"

#include <QFile>
#include <QtEndian>
#include <limits>

namespace {

constexpr qint64 MaxFileBytes = qint64{1024} * 1024;
// The length in front of a text is a signed 16-bit number, so 32767 is the longest it can state.
constexpr int MaxTextBytes = std::numeric_limits<qint16>::max();

void appendNumber(QByteArray& out, qint16 value)
{
    char bytes[2];
    // Fixes the byte order whatever the host's own is: 2 is written as the bytes 02 00.
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// Characters outside Latin-1 become '?'; a text beyond the 16-bit length is cut (write() refuses
// such a table before it gets here).
void appendText(QByteArray& out, const QString& text)
{
    // Converted before it is cut, so the length written counts bytes and the cast below cannot
    // overflow.
    const QByteArray bytes = text.toLatin1().left(MaxTextBytes);
    appendNumber(out, static_cast<qint16>(bytes.size()));
    out.append(bytes);
}

void appendRow(QByteArray& out, const SequenceTable::Cells& cells)
{
    for (const QString& cell : cells)
        appendText(out, cell);
}

std::optional<SequenceFileError> unsavable(const SequenceTable& table, const SequenceRunOptions& options)
{
    // The extra one is the header row, which the file's row count includes.
    if (table.stepCount() + 1 > std::numeric_limits<qint16>::max())
        return SequenceFileError{
            QStringLiteral("The sequence has %1 steps, more than a sequence file can hold.").arg(table.stepCount())};
    if (options.cycles.size() > MaxTextBytes)
        return SequenceFileError{QStringLiteral("The number of cycles is too long to be saved.")};
    for (int row = 1; row <= table.stepCount(); ++row)
        for (const QString& cell : table.rowCells(row))
            if (cell.size() > MaxTextBytes)
                return SequenceFileError{
                    QStringLiteral("Step #%1 holds a text longer than %2 characters, which cannot be saved.")
                        .arg(row)
                        .arg(MaxTextBytes)};
    return std::nullopt;
}

}

namespace SequenceFile {

QByteArray encode(const SequenceTable& table, const SequenceRunOptions& options)
{
    QByteArray out;
    appendNumber(out, SequenceFileVersion);
    appendText(out, QLatin1String(SequenceFileTitle));
    // The count includes the header, so 100 steps are written as 101. The cap agrees with the loop
    // below, which stops after 32766 steps, so count and rows match even for a table that write()
    // would refuse.
    appendNumber(out, static_cast<qint16>(std::min(table.stepCount() + 1, int(std::numeric_limits<qint16>::max()))));
    appendNumber(out, SequenceTable::ColumnCount);
    appendRow(out, SequenceTable::Headers);
    for (int row = 1; row <= table.stepCount() && row < std::numeric_limits<qint16>::max(); ++row)
        appendRow(out, table.rowCells(row));
    appendText(out, options.cycles);
    // These four flags must be 0 or 1, since decode refuses any other value.
    appendNumber(out, options.runContinuously ? 1 : 0);
    appendNumber(out, options.forward ? 1 : 0);
    appendNumber(out, options.reverse ? 1 : 0);
    appendNumber(out, options.biDirectional ? 1 : 0);
    // The two mode values are written as -1 or 0, unlike the flags above; decode takes any
    // non-zero value as selecting its mode.
    appendNumber(out, options.mode == ControlMode::HighSpeed ? -1 : 0);
    appendNumber(out, options.mode == ControlMode::PcControl ? -1 : 0);
    return out;
}

std::variant<SequenceFileContent, SequenceFileError> read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SequenceFileError{file.errorString()};
    // Refuses an oversized file before any of it is loaded into memory.
    if (file.size() > MaxFileBytes)
        return SequenceFileError{
            QStringLiteral(
                "The file is too large (%1 bytes) to be a sequence file; a sequence file has at most %2 bytes.")
                .arg(file.size())
                .arg(MaxFileBytes)};
    // Read one byte beyond the limit: a file that grew since its size was taken is refused as well.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return SequenceFileError{file.errorString()};
    if (bytes.size() > MaxFileBytes)
        return SequenceFileError{QStringLiteral("The file is too large to be a sequence file.")};
    return decode(bytes);
}

std::optional<SequenceFileError> write(const QString& path, const SequenceTable& table,
                                       const SequenceRunOptions& options)
{
    // Must come before encode, which would cut long texts without telling anyone.
    if (auto refused = unsavable(table, options))
        return refused;
    QString error;
    if (!WriteFileAtomically(path, encode(table, options), &error))
        return SequenceFileError{error};
    return std::nullopt;
}

void apply(const SequenceFileContent& content, SequenceTable& table, SequenceRunOptions& options)
{
    // A file of the header row alone gives the table of "New": it always has a step row.
    if (content.steps.isEmpty())
        table.reset();
    else
        table.setSteps(content.steps);
    options.cycles = content.cycles;
    options.runContinuously = content.runContinuously;
    options.forward = content.forward;
    options.reverse = content.reverse;
    options.biDirectional = content.biDirectional;
    if (content.mode) {
        options.mode = *content.mode;
        // Runs after the new steps are in the table, so that their units are the ones converted.
        // Without a recorded mode the units stay as read.
        table.convertUnitsFor(*content.mode);
    }
}

std::optional<SequenceFileError> recall(const QString& path, SequenceTable& table, SequenceRunOptions& options)
{
    // The whole file is read and decoded before apply changes anything, which is why an error
    // leaves the table and options untouched.
    auto result = read(path);
    if (auto* error = std::get_if<SequenceFileError>(&result))
        return *error;
    apply(std::get<SequenceFileContent>(result), table, options);
    return std::nullopt;
}

}
