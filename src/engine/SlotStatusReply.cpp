/*
 * Turns the text of a chassis reply into a state number or a count, and reports unusable text as
 * nullopt or an empty string. Nothing is kept between calls: the result of stateText() goes to
 * stateNumber(), and that number then selects the field in countFor().
 */
#include "engine/SlotStatusReply.h"

#include "base/NumericText.h"

#include <QRegularExpression>
#include <QStringList>
#include <limits>

namespace SlotStatusReply {

QString stateText(const QString& reply)
{
    const qsizetype colon = reply.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? reply.mid(colon + 1) : reply;
}

std::optional<qint16> stateNumber(const SwitchType* type, const QString& stateText)
{
    const std::optional<double> value = NumericText::wholeNumber(stateText);
    if (!value)
        return std::nullopt;
    qint16 highest = std::numeric_limits<qint16>::max();
    if (type)
        highest = type->hasStates ? static_cast<qint16>(type->highestState) : HighestAttenuation;
    return NumericText::roundedWithin(*value, 0, highest);
}

QString countFor(CounterReply kind, const QString& reply, qint16 state)
{
    QString count = reply;
    if (kind == CounterReply::FieldOfState) {
        const QStringList fields = reply.split(QLatin1Char(';'));
        // Checked before at(), which needs a valid index: from "5;7;9" state 2 gives "7", while 0
        // or 4 gives an empty count.
        if (state < 1 || state > fields.size())
            return {};
        count = fields.at(state - 1);
    }
    // Up to 19 digits: every count a 64-bit counter can hold.
    static const QRegularExpression wholeCount(QStringLiteral(R"(^\d{1,19}$)"));
    count = count.trimmed();
    return wholeCount.match(count).hasMatch() ? count : QString();
}

}
