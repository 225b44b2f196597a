#pragma once

#include <QByteArray>
#include <QString>

// A firmware file in Intel HEX form, read whole and checked before anything is sent to a chassis:
// every line is one record (":", an even count of hexadecimal digits, a length byte that matches,
// a correct checksum, a known type 00 to 05), lines end in CR LF or LF, and the file closes with an
// end record (type 01) after which nothing follows. A record must also fit one boot-loader report.
class IntelHexFile {
public:
    // The longest record, ":" included and line end excluded, that one report carries whole.
    static constexpr int MaxRecordLength = 63;
    // Larger files are refused unread: a chassis' firmware is far smaller.
    static constexpr qint64 MaxFileBytes = qint64{16} * 1024 * 1024;

    // Reads and checks `path`; isValid() tells whether it may be sent.
    static IntelHexFile read(const QString& path);
    // Checks `content` as a file's bytes.
    static IntelHexFile fromContent(QByteArray content);

    bool isValid() const { return problem_.isEmpty(); }
    // Why the file is refused, naming the line ("line 3: checksum 0x12, expected 0x34"); empty when valid.
    QString problem() const { return problem_; }
    // The file's bytes, one character per byte.
    const QByteArray& content() const { return content_; }

private:
    QByteArray content_;
    QString problem_;
};
