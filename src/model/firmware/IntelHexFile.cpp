/*
 * Reads a firmware file into memory and looks for the first reason to refuse it. read() checks
 * access and size, then hands the bytes to fromContent(), where fileProblem() walks the lines and
 * recordProblem() tests one record at a time. An empty problem text means valid at each level.
 * Content that fails these record checks is still kept, so isValid() has to be asked before
 * content() is used.
 */
#include "model/firmware/IntelHexFile.h"

#include <QFile>
#include <optional>

namespace {

enum RecordType { Data = 0, EndOfFile = 1, LastKnownType = 5 };

// The smallest record: ":", length, two address bytes, type, checksum.
constexpr int MinRecordDigits = 10;

std::optional<int> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

QString hexByte(int value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// What is wrong with one record (its line without the line end); empty when it is sound.
QString recordProblem(const QByteArray& record, int& type)
{
    if (!record.startsWith(':'))
        return QStringLiteral("does not start with \":\"");
    const QByteArray digits = record.mid(1);
    QByteArray bytes;
    for (int i = 0; i < digits.size(); i += 2) {
        const std::optional<int> high = hexDigit(digits[i]);
        // A missing last digit counts as 0 here, so that a wrong character anywhere is named
        // before the odd count is.
        const std::optional<int> low = i + 1 < digits.size() ? hexDigit(digits[i + 1]) : std::optional<int>(0);
        // Columns count from 1 with ":" first: in ":1G" the first digit is good, so i = 0 gives
        // character 3.
        if (!high || !low)
            return QStringLiteral("character %1 is not a hexadecimal digit").arg(i + (high ? 3 : 2));
        bytes.append(char(*high * 16 + *low));
    }
    if (digits.size() % 2 != 0)
        return QStringLiteral("odd count of hexadecimal digits");
    // At least ten digits mean five bytes, which the reads of bytes[0], bytes[3] and bytes.back()
    // below depend on.
    if (digits.size() < MinRecordDigits)
        return QStringLiteral("too short for a record");
    const int length = quint8(bytes[0]);
    if (bytes.size() != length + 5)
        return QStringLiteral("length byte %1 does not match %2 data bytes").arg(hexByte(length)).arg(bytes.size() - 5);
    int sum = 0;
    for (int i = 0; i + 1 < bytes.size(); ++i)
        sum += quint8(bytes[i]);
    // The bytes of a record add up to 0 modulo 256: for ":00000001FF" the sum is 1 and 0xFF is
    // expected. The outer mask turns 0x100 into 0 when the sum's low byte is 0.
    const int expected = (0x100 - (sum & 0xFF)) & 0xFF;
    const int checksum = quint8(bytes.back());
    if (checksum != expected)
        return QStringLiteral("checksum %1, expected %2").arg(hexByte(checksum), hexByte(expected));
    type = quint8(bytes[3]);
    if (type > LastKnownType)
        return QStringLiteral("unknown record type %1").arg(hexByte(type));
    if (record.size() > IntelHexFile::MaxRecordLength)
        return QStringLiteral("%1 characters, longer than the %2 one report carries")
            .arg(record.size())
            .arg(IntelHexFile::MaxRecordLength);
    return QString();
}

QString fileProblem(const QByteArray& content)
{
    if (content.isEmpty())
        return QStringLiteral("the file is empty");
    int lineNo = 0;
    qsizetype start = 0;
    while (start < content.size()) {
        ++lineNo;
        const qsizetype lf = content.indexOf('\n', start);
        const qsizetype end = lf < 0 ? content.size() : lf;
        QByteArray line = content.mid(start, end - start);
        // A carriage return is dropped only before a line feed; one at the very end of the file
        // stays and is refused below.
        if (line.endsWith('\r') && lf >= 0)
            line.chop(1);
        const QString where = QStringLiteral("line %1: ").arg(lineNo);
        if (line.contains('\r'))
            return where + QStringLiteral("a carriage return not followed by a line feed");
        int type = -1;
        const QString problem = recordProblem(line, type);
        if (!problem.isEmpty())
            return where + problem;
        start = end + 1;
        if (type == EndOfFile) {
            // Here start is past the line feed, so a final line end is accepted, but a blank line
            // after the end record is not.
            if (start < content.size())
                return where + QStringLiteral("more follows the end record");
            return QString();
        }
    }
    return QStringLiteral("the file ends after line %1 without an end record").arg(lineNo);
}

}

IntelHexFile IntelHexFile::read(const QString& path)
{
    IntelHexFile file;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        file.problem_ = QStringLiteral("cannot read the file: ") + f.errorString();
        return file;
    }
    if (f.size() > MaxFileBytes) {
        file.problem_ = QStringLiteral("the file is larger than %1 bytes").arg(MaxFileBytes);
        return file;
    }
    // One byte beyond the limit is requested to catch a file that grew after size() was asked.
    const QByteArray content = f.read(MaxFileBytes + 1);
    if (content.size() > MaxFileBytes) {
        file.problem_ = QStringLiteral("the file is larger than %1 bytes").arg(MaxFileBytes);
        return file;
    }
    return fromContent(content);
}

IntelHexFile IntelHexFile::fromContent(QByteArray content)
{
    IntelHexFile file;
    file.problem_ = fileProblem(content);
    file.content_ = std::move(content);
    return file;
}
