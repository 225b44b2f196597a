#pragma once

#include <QString>

// Reading the poll's replies: what counts as a number, the highest temperature,
// and what a fan alarm code says about each fan.
namespace FanStatusRules {

// True when `reply` reads as one finite number as a whole (blanks around it allowed).
bool isNumeric(const QString& reply);

// Sensor readings outside these bounds (°C) are no readings: far beyond what the chassis'
// electronics work in, so only a faulty reply gives them.
inline constexpr double LowestTemperature = -100.0;
inline constexpr double HighestTemperature = 200.0;

// The highest of the six sensor readings, leaving out readings of exactly 25
// (an unfitted sensor) and readings outside the bounds above; 25 when every reading was left out.
float highestTemperature(const QString (&replies)[6]);

// What one fan shows for an alarm code: OK, Failed, or the code says nothing.
enum class FanReport { Ok, Failed, Unchanged };
struct FanAlarm {
    FanReport fan1 = FanReport::Unchanged;
    FanReport fan2 = FanReport::Unchanged;
    bool known() const { return fan1 != FanReport::Unchanged; }
};
FanAlarm decodeFanAlarm(const QString& code);

QString temperatureText(float temperature, bool overheat);

}
