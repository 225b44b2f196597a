#include "engine/SwitchPanelRules.h"

#include "base/NumericText.h"
#include "engine/AppCore.h"

#include <array>

namespace {

const std::array<StatePanelLayout, 5> StatePanels{{
    {PanelKind::SP8T, "SwitchFrame", "Label31", 0, 0, 8, 1},
    {PanelKind::SP4T, "SwitchFrame_SP4T", "Label33", 15, 0, 4, 15},
    {PanelKind::SP6T, "SwitchFrame_SP6T", "Label34", 20, 0, 6, 20},
    {PanelKind::TwoState, "SwitchFrame2", "Label32", 11, 1, 2, 11},
    {PanelKind::Amplifier, "SwitchFrame_AMP", "Label35", 9, 0, 1, 9},
}};

bool showsChassis(const QString& status)
{
    return !status.isEmpty() && status != QLatin1String("Not Connected");
}

}

namespace SwitchPanelRules {

PanelKind panelFor(const QString& type)
{
    if (type == QLatin1String("SP8T"))
        return PanelKind::SP8T;
    if (type == QLatin1String("SP4T"))
        return PanelKind::SP4T;
    if (type == QLatin1String("SP6T"))
        return PanelKind::SP6T;
    if (type == QLatin1String("SPDT") || type == QLatin1String("MTS"))
        return PanelKind::TwoState;
    if (type == QLatin1String("AMP"))
        return PanelKind::Amplifier;
    if (type == QLatin1String("PELLAN"))
        return PanelKind::Pellan;
    return PanelKind::None;
}

const StatePanelLayout& panelShape(PanelKind kind)
{
    for (const StatePanelLayout& s : StatePanels)
        if (s.kind == kind)
            return s;
    return StatePanels.front();
}

const StatePanelLayout* allStatePanels(int& count)
{
    count = static_cast<int>(StatePanels.size());
    return StatePanels.data();
}

int stateOfElement(const StatePanelLayout& s, int element)
{
    return element - s.firstElement + s.lowestState;
}

int elementOfState(const StatePanelLayout& s, int state)
{
    return state - s.lowestState + s.firstElement;
}

std::optional<int> highlightElement(const StatePanelLayout& s, int currentState)
{
    if (currentState < s.lowestState || currentState > s.highestState)
        return std::nullopt;
    return elementOfState(s, currentState);
}

QString stateCommand(const QString& type, int element, const QString& address)
{
    int state = 0;
    if (type == QLatin1String("SPDT") || type == QLatin1String("MTS"))
        state = element - 10;
    else if (type == QLatin1String("AMP"))
        state = element - 9;
    else if (type == QLatin1String("SP4T"))
        state = element - 15;
    else if (type == QLatin1String("SP8T"))
        state = element;
    else if (type == QLatin1String("SP6T"))
        state = element - 20;
    else
        return {};
    return QLatin1Char(':') + type + QLatin1Char(':') + address + QStringLiteral(":State:") + QString::number(state);
}

KeyLook keyLook(AppCore& core, int slot)
{
    const QString status = core.display.connectionStatus();
    KeyLook look;
    const bool chassisShown = showsChassis(status);
    if (chassisShown)
        look.caption = core.chassis.SwitchDisplayLabel(slot, core.display.modelName());
    look.enabled = !core.chassis.typeOf(slot).isEmpty() && slot <= core.chassis.SwitchCount && chassisShown
        && (core.login.PermissionFilePath.isEmpty() || isSet(core.chassis.Switches(slot).SwitchActive));
    if (!look.enabled)
        look.caption = QString::fromLatin1(NoSwitchCaption);
    return look;
}

QString captionAfterStateChange(const QString& caption)
{
    const qsizetype equals = caption.indexOf(QLatin1Char('='));
    return equals >= 0 ? caption.left(equals) : caption;
}

PellanSetting pellanSetting(int slot, const QString& entry)
{
    // The entry is read as a single-precision number, the way the chassis tools always did.
    const float value = static_cast<float>(NumericText::leadingNumber(entry));
    PellanSetting setting;
    if (value < 0.0f || value > 200.0f)
        return setting;
    setting.accepted = true;
    setting.command = QStringLiteral(":PELLAN:") + QString::number(slot) + QStringLiteral(":Att:")
        + QString::number(static_cast<double>(value), 'f', 2);
    return setting;
}

QString pellanQuery(int slot)
{
    return QStringLiteral(":PELLAN:") + QString::number(slot) + QStringLiteral(":Att?");
}

QString pellanCaption(int slot)
{
    return QStringLiteral("Set PELLAN ") + QString::number(slot) + QStringLiteral(" Att. (dB):");
}

}
