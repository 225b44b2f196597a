#pragma once

// Turning libFuzzer's bytes into the shapes the readers take.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace FuzzInput {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A reply or file line as the links make it: one character per byte (Latin-1).
inline QString latin1(const uint8_t* data, size_t size)
{
    return QString::fromLatin1(bytes(data, size));
}

// Pieces separated by `separator`, so one input can stand for several replies or reads.
inline QList<QByteArray> pieces(const uint8_t* data, size_t size, char separator)
{
    return bytes(data, size).split(separator);
}

// A command line: the arguments are the input split at NUL bytes (UTF-8, as main() gets them).
inline QStringList arguments(const uint8_t* data, size_t size)
{
    QStringList list;
    if (size == 0)
        return list;
    for (const QByteArray& piece : pieces(data, size, '\0'))
        list.append(QString::fromUtf8(piece));
    return list;
}

}
