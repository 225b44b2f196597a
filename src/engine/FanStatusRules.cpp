/*
 * Turns reply texts into a highest temperature, a report for each fan and a display text. The
 * functions share no state, and unusable readings or codes give a fallback value instead of an
 * error.
 */
#include "engine/FanStatusRules.h"

#include "base/NumericText.h"

namespace FanStatusRules {

bool isNumeric(const QString& reply)
{
    return NumericText::wholeNumber(reply).has_value();
}

float highestTemperature(const QString (&replies)[6])
{
    float highest = -99.0f;
    for (const QString& reply : replies) {
        // NaN fails both comparisons below, so the negated test skips it too.
        const double reading = NumericText::leadingNumber(reply);
        // A reading no sensor can give is no reading; it is also beyond what a float may be given.
        if (!(reading >= LowestTemperature && reading <= HighestTemperature))
            continue;
        const float value = static_cast<float>(reading);
        if (value == 25.0f)
            continue;
        if (value > highest)
            highest = value;
    }
    // An untouched -99 means no reading was kept; 25, 31.5 and 25 give 31.5.
    return highest == -99.0f ? 25.0f : highest;
}

// Codes are compared as exact text, so "01" matches nothing and leaves both fans Unchanged. Each
// listed code sets both fans, which lets known() test fan1 alone.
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
    return {};
}

QString temperatureText(float temperature, bool overheat)
{
    const QString value = QString::number(static_cast<double>(temperature), 'f', 2);
    if (overheat)
        return QStringLiteral("Overheat ( ") + value + QStringLiteral("\u00B0C )");
    return QLatin1Char(' ') + value + QStringLiteral("\u00B0C ");
}

}
