#pragma once

#include <QString>

#include <optional>

// Reading the poll's replies: what counts as a number, what a sensor's reply says,
// and what a fan alarm code says about each fan.
namespace FanStatusRules {

// True when `reply` reads as one finite number as a whole (blanks around it allowed).
bool isNumeric(const QString& reply);

// Sensor readings outside these bounds (°C) are no readings: far beyond what the chassis'
// electronics work in, so only a faulty reply gives them.
inline constexpr double LowestTemperature = -100.0;
inline constexpr double HighestTemperature = 200.0;

// One sensor's reply: the number it starts with when that lies within the bounds above; `silent`
// when it starts with no number at all (an empty reply included).
struct SensorReply {
    std::optional<double> celsius;
    bool silent = false;
};
SensorReply readSensor(const QString& reply);

// What one fan shows for an alarm code: OK, Failed, or the code says nothing.
enum class FanReport { Ok, Failed, Unchanged };
struct FanAlarm {
    FanReport fan1 = FanReport::Unchanged;
    FanReport fan2 = FanReport::Unchanged;
    bool known() const { return fan1 != FanReport::Unchanged; }
};
FanAlarm decodeFanAlarm(const QString& code);

}
