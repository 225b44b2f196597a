/*
 * Turns poll reply text into plain results and keeps no state: whether a reply is a number, what
 * temperature it gives, and which fans an alarm code reports as failed.
 */
#include "engine/FanStatusRules.h"

#include "base/NumericText.h"

namespace FanStatusRules {

bool isNumeric(const QString& reply)
{
    return NumericText::wholeNumber(reply).has_value();
}

SensorReply readSensor(const QString& reply)
{
    const std::optional<double> reading = NumericText::leadingNumberIfAny(reply);
    if (!reading)
        return {std::nullopt, true};
    // A reading no sensor can give is no reading.
    if (!(*reading >= LowestTemperature && *reading <= HighestTemperature))
        return {};
    // NaN fails both comparisons above, so it has already returned as no reading, though not as
    // silent.
    return {*reading, false};
}

FanAlarm decodeFanAlarm(const QString& code)
{
    const auto is = [&code](std::initializer_list<const char*> codes) {
        for (const char* c : codes)
            if (code == QLatin1String(c))
                return true;
        return false;
    };
    if (is({"0", "252"}))
        return {FanReport::Ok, FanReport::Ok};
    if (is({"1", "253"}))
        return {FanReport::Failed, FanReport::Ok};
    if (is({"2", "254"}))
        return {FanReport::Ok, FanReport::Failed};
    if (is({"3", "15", "255"}))
        return {FanReport::Failed, FanReport::Failed};
    // Codes match as exact text, so "03" or an empty reply ends here, with known() false.
    return {};
}

}
