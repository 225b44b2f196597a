// The poll's temperature and fan replies as the status poll reads them (FanStatusRules::isNumeric,
// readSensor, decodeFanAlarm). The input is the replies to "HeatAlarm?", "TS0?" .. "TS5?",
// "FanState?" and "FanAlarm?", one per line.
#include "engine/FanStatusRules.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> lines = FuzzInput::pieces(data, size, '\n');
    const auto reply = [&lines](int i) { return QString::fromLatin1(lines.value(i)); };
    for (int i = 0; i < 6; ++i) {
        const FanStatusRules::SensorReply sensor = FanStatusRules::readSensor(reply(1 + i));
        // A reading is a number within the sensors' bounds, and a silent sensor gives none.
        if (sensor.celsius
            && (sensor.silent || !(*sensor.celsius >= FanStatusRules::LowestTemperature
                                   && *sensor.celsius <= FanStatusRules::HighestTemperature)))
            __builtin_trap();
    }
    const bool numeric = FanStatusRules::isNumeric(reply(0)) && FanStatusRules::isNumeric(reply(7))
        && FanStatusRules::isNumeric(reply(8));
    if (numeric)
        (void)FanStatusRules::decodeFanAlarm(reply(8));
    return 0;
}
