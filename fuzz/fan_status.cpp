// The poll's temperature and fan replies as the status poll reads them (FanStatusRules::isNumeric,
// highestTemperature, decodeFanAlarm, temperatureText). The input is the replies to "HeatAlarm?",
// "TS0?" .. "TS5?", "FanState?" and "FanAlarm?", one per line.
#include "engine/FanStatusRules.h"

#include "base/NumericText.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> lines = FuzzInput::pieces(data, size, '\n');
    const auto reply = [&lines](int i) { return QString::fromLatin1(lines.value(i)); };
    const QString heat = reply(0);
    QString sensors[6];
    for (int i = 0; i < 6; ++i)
        sensors[i] = reply(1 + i);
    const float temperature = FanStatusRules::highestTemperature(sensors);
    if (!(temperature >= FanStatusRules::LowestTemperature && temperature <= FanStatusRules::HighestTemperature))
        __builtin_trap();
    const bool numeric =
        FanStatusRules::isNumeric(heat) && FanStatusRules::isNumeric(reply(7)) && FanStatusRules::isNumeric(reply(8));
    if (numeric) {
        (void)FanStatusRules::temperatureText(temperature, NumericText::leadingNumber(heat) == 1);
        (void)FanStatusRules::decodeFanAlarm(reply(8));
    }
    return 0;
}
