/*
 * Builds request reports and extracts text from replies, with the loops bounded by the 65-byte
 * size so that long input is cut, not written past the end.
 */
#include "link/usb/HidReport.h"

HidReport HidReport::request(quint8 opcode, std::initializer_list<quint8> arguments)
{
    HidReport report;
    report[1] = opcode;
    int index = 2;
    for (quint8 value : arguments) {
        // At most 63 arguments fit, in bytes 2 to 64; further ones are dropped.
        if (index >= Size)
            break;
        report[index++] = value;
    }
    return report;
}

void HidReport::put(int from, const QByteArray& data)
{
    // Bytes outside the copied range keep their values.
    for (int i = 0; i < data.size() && from + i < Size; ++i) {
        const int at = from + i;
        bytes_[static_cast<size_t>(at)] = static_cast<quint8>(data.at(i));
    }
}

QString HidReport::textUpToZero(int from, int maxLength) const
{
    QByteArray text;
    for (int i = from; i < Size && i < from + maxLength; ++i) {
        const quint8 c = bytes_[static_cast<size_t>(i)];
        if (c == 0)
            break;
        text.append(static_cast<char>(c));
    }
    return QString::fromLatin1(text);
}

QString HidReport::textOfLength(int from, int length) const
{
    QByteArray text;
    // Zero bytes are kept here, unlike in textUpToZero().
    for (int i = from; i < Size && i < from + length; ++i)
        text.append(static_cast<char>(bytes_[static_cast<size_t>(i)]));
    return QString::fromLatin1(text);
}
