#pragma once

#include <QList>
#include <QString>

class ChassisModel;

// What a PELLAN attenuator does at power-up; None when the chassis' reply named no mode.
enum class PowerUpMode { None, RestoreLast, Maximum, FixedValue };

// One attenuator line of the power-up settings: "PELLAN:3", its mode and its value box text.
struct PowerUpAttenuator {
    QString caption;
    PowerUpMode mode = PowerUpMode::None;
    QString value = QStringLiteral("90");
};

// The power-up settings that the chassis' controller board keeps.
struct PowerUpSettings {
    bool restoreLastStates = false;
    QList<PowerUpAttenuator> attenuators;
};

// The commands of the power-up settings and how their replies read.
namespace PowerUpRules {

// One line for each PELLAN slot from 1 to SwitchCount, in slot order, captioned "PELLAN:" + slot.
PowerUpSettings attenuatorLines(const ChassisModel& chassis);

QString switchModeQuery();
QString modeQuery(const QString& caption);
QString valueQuery(const QString& caption);

// How the replies read; an empty text stands for no reply.
bool restoresLastStates(const QString& reply);
PowerUpMode modeOfReply(const QString& reply);
// The value box text: the number in the reply as "0.00"; "0.00" when the reply holds no number.
QString valueOfReply(const QString& reply);

// The commands of one Save series, or the first attenuator whose value box the chassis cannot
// take (refusedLine >= 0, no commands): not a plain number, or outside the attenuators' range.
struct SaveSeries {
    QStringList commands;
    int refusedLine = -1;
};
SaveSeries saveSeries(const PowerUpSettings& settings);

inline constexpr const char* SavedMessage = "Save Done !";
}
