#pragma once

#include <QByteArray>

#include <initializer_list>

// A byte string made of the given byte values (QByteArray's brace forms read two values as size and fill).
inline QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(qsizetype(values.size()));
    for (int v : values)
        out += char(quint8(v));
    return out;
}
