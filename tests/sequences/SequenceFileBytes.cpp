/*
 * Turns the fields into the byte layout of a sequence file without checking that they agree, so a
 * row count may contradict the cells that follow it.
 */
#include "SequenceFileBytes.h"

namespace {

void appendNumber(QByteArray& out, qint16 value)
{
    // Low byte first; the unsigned type makes the shift bring in zeros. -1 becomes FF FF and 258
    // becomes 02 01.
    const auto bits = static_cast<quint16>(value);
    out.append(static_cast<char>(bits & 0xFF));
    out.append(static_cast<char>(bits >> 8));
}

void appendText(QByteArray& out, const QByteArray& text)
{
    // The length in front of a text counts bytes, not characters.
    appendNumber(out, static_cast<qint16>(text.size()));
    out.append(text);
}

}

QByteArray SequenceFileFields::bytes() const
{
    QByteArray out;
    appendNumber(out, version);
    appendText(out, title);
    appendNumber(out, rows.value_or(static_cast<qint16>(cells.size())));
    appendNumber(out, columns);
    for (const QList<QByteArray>& row : cells)
        for (const QByteArray& cell : row)
            appendText(out, cell);
    appendText(out, cycles);
    for (qint16 check : checks)
        appendNumber(out, check);
    if (withModes) {
        appendNumber(out, highSpeed);
        appendNumber(out, pcControl);
    }
    return out;
}
