#include "model/sequences/SequenceFile.h"

#include <algorithm>

namespace {

// Thrown inside decode only: the first fault found ends the reading.
struct Refusal {
    QString description;
};

const QString EndsEarly = QStringLiteral("The sequence file ends early: it is cut short or damaged.");

// Reads the fields of a sequence file one after the other; never reads or allocates past its end.
class FieldReader {
public:
    explicit FieldReader(const QByteArray& bytes) : bytes_(bytes) {}

    qsizetype left() const { return bytes_.size() - position_; }

    qint16 number()
    {
        if (left() < 2)
            throw Refusal{EndsEarly};
        const auto low = static_cast<quint16>(static_cast<uchar>(bytes_.at(position_)));
        const auto high = static_cast<quint16>(static_cast<uchar>(bytes_.at(position_ + 1)));
        const auto value = static_cast<qint16>(static_cast<quint16>(low | (high << 8)));
        position_ += 2;
        return value;
    }

    QByteArray textBytes()
    {
        const qint16 length = number();
        if (length < 0)
            throw Refusal{
                QStringLiteral("The sequence file is damaged: it gives a text a negative length (%1).").arg(length)};
        if (length > left())
            throw Refusal{EndsEarly};
        QByteArray text = bytes_.mid(position_, length);
        position_ += length;
        return text;
    }

    QString text() { return QString::fromLatin1(textBytes()); }

    bool checkValue(const char* boxName)
    {
        const qint16 value = number();
        if (value != 0 && value != 1)
            throw Refusal{QStringLiteral("The sequence file holds %1 for \"%2\"; a check box takes 0 or 1.")
                              .arg(value)
                              .arg(QLatin1String(boxName))};
        return value == 1;
    }

private:
    const QByteArray& bytes_;
    qsizetype position_ = 0;
};

// The version, once the title shows a sequence file; a file too short to hold its version and
// title is no sequence file either.
qint16 readVersionAndTitle(FieldReader& reader)
{
    const QByteArray expected(SequenceFileTitle);
    try {
        const qint16 version = reader.number();
        if (reader.textBytes() == expected)
            return version;
    } catch (const Refusal&) {
    }
    throw Refusal{QStringLiteral("Ilegal File")};
}

void checkVersion(qint16 version)
{
    if (version < 1 || version > SequenceFileVersion)
        throw Refusal{QStringLiteral("The sequence file is of format version %1; this program reads versions 1 and %2.")
                          .arg(version)
                          .arg(SequenceFileVersion)};
}

QList<SequenceTable::Cells> readRows(FieldReader& reader)
{
    const qint16 rows = reader.number();
    const qint16 columns = reader.number();
    if (columns != SequenceTable::ColumnCount)
        throw Refusal{QStringLiteral("The sequence file gives %1 columns per row; a sequence table has %2.")
                          .arg(columns)
                          .arg(SequenceTable::ColumnCount)};
    if (rows < 1)
        throw Refusal{
            QStringLiteral("The sequence file gives %1 rows; a sequence table has at least its header row.").arg(rows)};
    // Every cell takes at least its two length bytes: a row count the file cannot hold is refused
    // before anything is read.
    if (qint64(rows) * columns * 2 > reader.left())
        throw Refusal{EndsEarly};

    QList<SequenceTable::Cells> steps;
    steps.reserve(std::min<int>(rows - 1, SequenceTable::MaxSteps));
    for (int row = 0; row < rows; ++row) {
        SequenceTable::Cells cells;
        for (QString& cell : cells)
            cell = reader.text();
        // Row 0 is the header, which the table writes itself; rows beyond the limit are read past.
        if (row >= 1 && row <= SequenceTable::MaxSteps)
            steps.append(cells);
    }
    return steps;
}

SequenceFileContent readContent(FieldReader& reader)
{
    const qint16 version = readVersionAndTitle(reader);
    checkVersion(version);

    SequenceFileContent content;
    content.steps = readRows(reader);
    content.cycles = reader.text();
    content.runContinuously = reader.checkValue("Run Continuously");
    content.forward = reader.checkValue("Forward");
    content.reverse = reader.checkValue("Reverse");
    content.biDirectional = reader.checkValue("Bi Directional");
    if (version >= 2) {
        // Either value selects its mode when non-zero, PC Control last; neither leaves the mode as it is.
        const qint16 highSpeed = reader.number();
        const qint16 pcControl = reader.number();
        if (highSpeed != 0)
            content.mode = ControlMode::HighSpeed;
        if (pcControl != 0)
            content.mode = ControlMode::PcControl;
    }
    return content;
}

}

namespace SequenceFile {

std::variant<SequenceFileContent, SequenceFileError> decode(const QByteArray& bytes)
{
    FieldReader reader(bytes);
    try {
        return readContent(reader);
    } catch (const Refusal& refusal) {
        return SequenceFileError{refusal.description};
    }
}

}
