#pragma once

#include "engine/service/SessionView.h"

#include <QString>
#include <optional>

// The six switching panels: which one a slot type opens.
enum class PanelKind { None, SP8T, SP4T, SP6T, TwoState, Amplifier, Pellan };

// One state panel: its frame, its port-label array, its state range and the
// first element of the shared state-button array SCommand.
struct StatePanelLayout {
    PanelKind kind;
    const char* frameName;
    const char* labelArray;
    int firstElement;  // SCommand element of the lowest state
    int lowestState;
    int highestState;
    int focusElement;  // the button that takes the keyboard focus when the panel opens
};

// Rules of the switch keys and their panels that have nothing to do with painting.
namespace SwitchPanelRules {

PanelKind panelFor(const QString& typeName);
// The five state panels (not the PELLAN one).
const StatePanelLayout& panelShape(PanelKind kind);
const StatePanelLayout* allStatePanels(int& count);

int stateOfElement(const StatePanelLayout& shape, int element);
int elementOfState(const StatePanelLayout& shape, int state);
// The element to highlight for `currentState`, when that state lies in the panel's range.
std::optional<int> highlightElement(const StatePanelLayout& shape, int currentState);

// The set-state command of SCommand element `element` for a slot of `typeName`
// addressed as `address` (":SP4T:11:State:4"); empty for a type without states.
QString stateCommand(const QString& typeName, int element, const QString& address);

// What the key of `slot` shows: its caption and whether it may be clicked.
struct KeyLook {
    QString caption;
    bool enabled = false;
};
KeyLook keyLook(AppCore& core, int slot);
inline KeyLook keyLook(SessionView core, int slot)
{
    return keyLook(core.session(), slot);
}

// The key caption after a state change: a profile label loses the text from its first "=".
QString captionAfterStateChange(const QString& caption);

// The attenuation an attenuator takes, in dB.
inline constexpr int LowestAttenuation = 0;
inline constexpr int HighestAttenuation = 200;
// "0 to 200 dB": what the entry box tells the operator it takes.
QString attenuationRange();
// The attenuation an entry asks for, as the chassis takes it: nothing when the entry is not a
// plain decimal number (blanks around it allowed) or lies outside the range.
std::optional<float> attenuationEntry(const QString& entry);
// An attenuation in the form the chassis' commands carry it ("30.00").
QString attenuationText(float value);

// The PELLAN entry for the slot addressed as `address` (the slot address text):
// the command to send, or nothing when attenuationEntry refuses the entry.
struct PellanSetting {
    bool accepted = false;
    QString command;
};
PellanSetting pellanSetting(const QString& address, const QString& entry);
QString pellanQuery(const QString& address);
QString pellanCaption(int slot);

inline constexpr const char* IllegalValueMessage = "Illegal value";
inline constexpr const char* NoSwitchCaption = "No Switch";
}
