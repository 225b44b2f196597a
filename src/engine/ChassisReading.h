#pragma once

#include <QDateTime>
#include <QVector>

#include <array>
#include <optional>

// One sample of a chassis as numbers, for whatever draws, logs or serves it:
// a sensor or fan that did not answer is empty, never a made-up value.
struct ChassisReading {
    struct Slot {
        int slot = 0;                 // 1-based
        std::optional<int> state;     // the port or state the chassis reports
        std::optional<qint64> count;  // switching counter
    };

    QDateTime time;
    std::array<std::optional<double>, 6> temperatures;  // TS0? .. TS5?, °C
    // The sensor's reply held no number at all; an empty temperature without this is a number no
    // sensor can give.
    std::array<bool, 6> sensorSilent{};
    std::optional<bool> heatAlarm;
    // FanState? and FanAlarm? both answered with a number; a chassis without fans is not asked.
    // Then fansOn is empty for a state other than 0 and 1, and the fans' fitting is asked (and
    // so known) only for an alarm code that says something of them.
    bool fansAnswered = false;
    std::optional<bool> fansOn;       // FanState?
    std::optional<bool> fan1Failed;   // from FanAlarm?; empty when not fitted or unknown
    std::optional<bool> fan2Failed;
    bool fan1Fitted = true;
    bool fan2Fitted = true;
    bool noFans = false;              // the chassis has no fans at all
    QVector<Slot> slotStates;  // from the last status refresh

    // The highest sensor that answered; empty when none did.
    std::optional<double> highestTemperature() const
    {
        std::optional<double> high;
        for (const auto& t : temperatures)
            if (t && (!high || *t > *high))
                high = t;
        return high;
    }
};
