/*
 * Maps slot types to panels, panel buttons to switch states, and operator input to command text.
 * The StatePanels table drives the state side: panelFor() finds a row by its state range, and the
 * element and state conversions calculate from that row. An attenuation passes through
 * plainDecimal(), the range check and the two-decimal format before it becomes a command. Nothing
 * here sends a command; keyLook() reads the core's current state to decide what a key shows.
 */
#include "engine/SwitchPanelRules.h"

#include "engine/AppCore.h"
#include "model/SwitchTypes.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <cmath>

namespace {

// All panels share one button array, so the element ranges must stay apart: 0-8, 15-19, 20-26,
// 11-12 and 9-10 in row order. The state ranges must differ as well, because panelFor() tells the
// panels apart by them alone.
const std::array<StatePanelLayout, 5> StatePanels{{
    {PanelKind::SP8T, "SwitchFrame", "Label31", 0, 0, 8, 1},
    {PanelKind::SP4T, "SwitchFrame_SP4T", "Label33", 15, 0, 4, 15},
    {PanelKind::SP6T, "SwitchFrame_SP6T", "Label34", 20, 0, 6, 20},
    {PanelKind::TwoState, "SwitchFrame2", "Label32", 11, 1, 2, 11},
    {PanelKind::Amplifier, "SwitchFrame_AMP", "Label35", 9, 0, 1, 9},
}};

QString attenuatorPrefix(const QString& address)
{
    return CommandPrefix(tableText(AttenuatorTypeName), address);
}

// A plain decimal number: an optional sign, digits with at most one point. Text the
// chassis tools would have read as 0 ("abc", "12dB", an empty box) is no number.
std::optional<double> plainDecimal(const QString& text)
{
    // Accepts "5", "5." and ".5", but neither a lone "." nor an exponent such as "1e3".
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    // A very long run of digits matches the pattern and can still be too large for a double; it is
    // refused here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool showsChassis(const QString& status)
{
    return !status.isEmpty() && status != QLatin1String("Not Connected");
}

}

namespace SwitchPanelRules {

PanelKind panelFor(const QString& typeName)
{
    const SwitchType* type = SwitchTypes::byName(typeName);
    // An unknown type name, including that of a slot without a type, opens no panel.
    if (!type)
        return PanelKind::None;
    if (!type->hasStates)
        return PanelKind::Pellan;
    // Each state panel holds the buttons of one range of states, so the range picks the panel.
    for (const StatePanelLayout& s : StatePanels)
        if (s.lowestState == type->lowestState && s.highestState == type->highestState)
            return s.kind;
    return PanelKind::None;
}

const StatePanelLayout& panelShape(PanelKind kind)
{
    for (const StatePanelLayout& s : StatePanels)
        if (s.kind == kind)
            return s;
    // None and Pellan have no row and get the first one, so a caller that may hold such a kind
    // must test it beforehand, as stateCommand() does.
    return StatePanels.front();
}

const StatePanelLayout* allStatePanels(int& count)
{
    count = static_cast<int>(StatePanels.size());
    return StatePanels.data();
}

int stateOfElement(const StatePanelLayout& s, int element)
{
    // In the TwoState panel element 12 gives 12 - 11 + 1 = state 2; in SP4T element 19 gives 19 -
    // 15 + 0 = state 4.
    return element - s.firstElement + s.lowestState;
}

int elementOfState(const StatePanelLayout& s, int state)
{
    return state - s.lowestState + s.firstElement;
}

std::optional<int> highlightElement(const StatePanelLayout& s, int currentState)
{
    // State 0 lies below the TwoState range of 1 to 2, so that panel then highlights nothing.
    if (currentState < s.lowestState || currentState > s.highestState)
        return std::nullopt;
    return elementOfState(s, currentState);
}

QString stateCommand(const QString& typeName, int element, const QString& address)
{
    const PanelKind kind = panelFor(typeName);
    // Without this test panelShape() would fall back to the SP8T row and a state command would be
    // built for a type that has none.
    if (kind == PanelKind::None || kind == PanelKind::Pellan)
        return {};
    return CommandPrefix(typeName, address) + QStringLiteral(":State:")
        + QString::number(stateOfElement(panelShape(kind), element));
}

KeyLook keyLook(AppCore& core, int slot)
{
    const QString status = core.display.connectionStatus();
    KeyLook look;
    const bool chassisShown = showsChassis(status);
    if (chassisShown)
        look.caption = core.chassis.SwitchDisplayLabel(slot, core.display.modelName());
    // The slot's active flag counts only when a permission file is set, and it is read last, after
    // the slot has passed the type and count tests.
    look.enabled = !core.chassis.typeOf(slot).isEmpty() && slot <= core.chassis.SwitchCount && chassisShown
        && (core.login.PermissionFilePath.isEmpty() || isSet(core.chassis.Switches(slot).SwitchActive));
    // A disabled key loses even a label found above.
    if (!look.enabled)
        look.caption = QString::fromLatin1(NoSwitchCaption);
    return look;
}

QString captionAfterStateChange(const QString& caption)
{
    // "Ant=3" becomes "Ant"; a caption without "=" stays whole.
    const qsizetype equals = caption.indexOf(QLatin1Char('='));
    return equals >= 0 ? caption.left(equals) : caption;
}

QString attenuationRange()
{
    return QStringLiteral("%1 to %2 dB").arg(LowestAttenuation).arg(HighestAttenuation);
}

std::optional<float> attenuationEntry(const QString& entry)
{
    const std::optional<double> number = plainDecimal(entry);
    if (!number)
        return std::nullopt;
    // The entry is read as a single-precision number, the way the chassis tools always did.
    const float value = static_cast<float>(*number);
    // The limits are compared after rounding to single precision, and both ends are allowed: 0 and
    // 200 pass, 200.5 does not.
    if (value < float(LowestAttenuation) || value > float(HighestAttenuation))
        return std::nullopt;
    return value;
}

QString attenuationText(float value)
{
    return QString::number(static_cast<double>(value), 'f', 2);
}

PellanSetting pellanSetting(const QString& address, const QString& entry)
{
    PellanSetting setting;
    const std::optional<float> value = attenuationEntry(entry);
    // A default PellanSetting is the refusal: accepted is false and the command is empty.
    if (!value)
        return setting;
    setting.accepted = true;
    setting.command = attenuatorPrefix(address) + tableText(AttenuationSetting) + attenuationText(*value);
    return setting;
}

QString pellanQuery(const QString& address)
{
    return attenuatorPrefix(address) + QStringLiteral(":Att?");
}

QString pellanCaption(int slot)
{
    return QStringLiteral("Set PELLAN ") + QString::number(slot) + QStringLiteral(" Att. (dB):");
}

}
