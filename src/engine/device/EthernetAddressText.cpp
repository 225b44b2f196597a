/*
 * Turns address numbers into text and splits dotted text back into the dialog's boxes.
 */
#include "engine/device/EthernetAddressText.h"

#include <QStringList>

namespace EthernetAddressText {

QString dotted(qint16 b1, qint16 b2, qint16 b3, qint16 b4)
{
    return QStringLiteral("%1.%2.%3.%4").arg(b1).arg(b2).arg(b3).arg(b4);
}

QString mac(const std::array<qint16, 6>& bytes)
{
    QStringList parts;
    // The cast keeps the low eight bits, so -1 is written as FF; padding makes 10 into 0A.
    for (const qint16 b : bytes)
        parts.append(QStringLiteral("%1").arg(static_cast<quint8>(b), 2, 16, QLatin1Char('0')).toUpper());
    return parts.join(QLatin1Char('-'));
}

void copyDottedInto(const QString& label, std::array<QString, 12>& boxes, int first)
{
    const QStringList parts = label.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return;
    // The caller must keep first at 8 or below, since there are 12 boxes.
    for (int i = 0; i < 4; ++i) {
        const int box = first + i;
        boxes[static_cast<size_t>(box)] = parts[i];
    }
}

}
