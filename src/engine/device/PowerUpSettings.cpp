/*
 * Builds the power-up commands and interprets the replies, without talking to the chassis itself.
 * attenuatorLines supplies the captions that address each attenuator, and the queries and set
 * commands are both made from them. The reply readers turn text into a mode or a box text, and
 * saveSeries goes the other way, from the edited settings to an ordered command list.
 * PowerUpExchange does the sending.
 */
#include "engine/device/PowerUpSettings.h"

#include "base/NumericText.h"
#include "engine/SwitchPanelRules.h"
#include "model/ChassisModel.h"
#include "model/SwitchTypes.h"

namespace {

QString attenuatorCommand(const QString& caption, const char* suffix)
{
    return QLatin1Char(':') + caption + QLatin1String(suffix);
}

// None gives an empty text, so a caller must leave out the indicator command for it.
QString modeLetter(PowerUpMode mode)
{
    switch (mode) {
    case PowerUpMode::RestoreLast: return QStringLiteral("L");
    case PowerUpMode::Maximum: return QStringLiteral("N");
    case PowerUpMode::FixedValue: return QStringLiteral("F");
    case PowerUpMode::None: break;
    }
    return {};
}

// The chassis' answer to a command it does not know names no mode, whatever letters it holds.
bool unrecognized(const QString& reply)
{
    return reply.contains(QLatin1String("Unrecognized"));
}

}

namespace PowerUpRules {

PowerUpSettings attenuatorLines(const ChassisModel& chassis)
{
    PowerUpSettings settings;
    // Slots count from 1, and the second limit keeps a SwitchCount larger than the table from
    // reading past its rows.
    for (int slot = 1; slot <= chassis.SwitchCount && slot <= ChassisModel::SlotRows; ++slot)
        if (chassis.typeOf(slot) == tableText(AttenuatorTypeName))
            settings.attenuators.append({tableText(AttenuatorTypeName) + QLatin1Char(':') + QString::number(slot)});
    return settings;
}

QString switchModeQuery()
{
    return QStringLiteral(":STARTUPSW:INDICATOR?");
}

QString modeQuery(const QString& caption)
{
    return attenuatorCommand(caption, ":STARTUPATT:INDICATOR?");
}

QString valueQuery(const QString& caption)
{
    return attenuatorCommand(caption, ":STARTUPATT:VALUE?");
}

bool restoresLastStates(const QString& reply)
{
    return !unrecognized(reply) && reply.contains(QLatin1Char('L'));
}

PowerUpMode modeOfReply(const QString& reply)
{
    if (unrecognized(reply))
        return PowerUpMode::None;
    // The letters are searched anywhere in the reply, in upper case only, and the first match in
    // the order L, N, F wins: "NL" would read as RestoreLast.
    if (reply.contains(QLatin1Char('L')))
        return PowerUpMode::RestoreLast;
    if (reply.contains(QLatin1Char('N')))
        return PowerUpMode::Maximum;
    if (reply.contains(QLatin1Char('F')))
        return PowerUpMode::FixedValue;
    return PowerUpMode::None;
}

QString valueOfReply(const QString& reply)
{
    // Two decimals are fixed, so 12.5 shows as "12.50".
    return QString::number(NumericText::wholeNumber(reply).value_or(0.0), 'f', 2);
}

SaveSeries saveSeries(const PowerUpSettings& settings)
{
    SaveSeries series;
    // This command leads the series even when there are no attenuators.
    series.commands.append(settings.restoreLastStates ? QStringLiteral(":STARTUPSW:INDICATOR:L")
                                                      : QStringLiteral(":STARTUPSW:INDICATOR:N"));
    for (int i = 0; i < settings.attenuators.size(); ++i) {
        const PowerUpAttenuator& line = settings.attenuators.at(i);
        // The value goes whatever mode is chosen, so every line's box is checked.
        const std::optional<float> value = SwitchPanelRules::attenuationEntry(line.value);
        // Returns an empty list with the line's index, dropping commands already gathered, so a
        // bad third line (index 2) keeps the first two from being sent as well.
        if (!value)
            return {{}, i};
        // Without a mode the command would end in a bare colon. For "PELLAN:3" with FixedValue it
        // is ":PELLAN:3:STARTUPATT:INDICATOR:F", followed by the value command.
        if (line.mode != PowerUpMode::None)
            series.commands.append(attenuatorCommand(line.caption, ":STARTUPATT:INDICATOR:") + modeLetter(line.mode));
        series.commands.append(attenuatorCommand(line.caption, ":STARTUPATT:VALUE:")
                               + SwitchPanelRules::attenuationText(*value));
    }
    return series;
}

}
