/*
 * Acts on the slot held in the engine's SelectedSwitch: selectSlot() sets it, and the type,
 * address, label and state lookups read it again on each call, so the slot has to be chosen first.
 * Command texts and captions come from SwitchPanelRules, commands go out on the main channel, and
 * the replies of set commands are not looked at here.
 */
#include "engine/SwitchActions.h"

#include "engine/AppCore.h"
#include "engine/StatusRefresh.h"

using namespace SwitchPanelRules;

int SwitchActions::selectedSlot() const
{
    return core_.engine.SelectedSwitch;
}

void SwitchActions::selectSlot(int slot)
{
    core_.engine.SelectedSwitch = static_cast<qint16>(slot);
}

QString SwitchActions::selectedAddress() const
{
    return SlotAddressText(selectedSlot(), core_.display.modelName());
}

PanelKind SwitchActions::panelOfSelected() const
{
    return panelFor(core_.chassis.typeOf(selectedSlot()));
}

QString SwitchActions::portLabel(int state) const
{
    return core_.chassis.PortLabel(selectedSlot(), QString::number(state));
}

std::optional<int> SwitchActions::currentElement(const StatePanelLayout& shape) const
{
    return highlightElement(shape, core_.chassis.Switches(selectedSlot()).CurrentState);
}

QString SwitchActions::attenuationCaption() const
{
    return pellanCaption(selectedSlot());
}

QString SwitchActions::readAttenuation()
{
    return core_.RunCommand(CommandEngine::MainChannel, pellanQuery(selectedAddress()), true);
}

QString SwitchActions::chooseState(int element)
{
    // Held in a local so that the caption returned belongs to the slot selected on entry.
    const int slot = selectedSlot();
    const QString command = stateCommand(core_.chassis.typeOf(slot), element, selectedAddress());
    if (!command.isEmpty())
        core_.RunCommand(CommandEngine::MainChannel, command, true);
    // Only slots 1 to MaxSlot have a key to look up; a command built above has already been sent
    // by now.
    if (slot < 1 || slot > ChassisModel::MaxSlot)
        return {};
    return captionAfterStateChange(keyLook(core_, slot).caption);
}

bool SwitchActions::setAttenuation(const QString& entry)
{
    // The entry is checked before anything is sent, so a refused one never reaches the chassis.
    const PellanSetting setting = pellanSetting(selectedAddress(), entry);
    if (!setting.accepted) {
        core_.prompt.ask(QString::fromLatin1(IllegalValueMessage), PromptIcon::None, PromptButtons::Ok);
        return false;
    }
    core_.RunCommand(CommandEngine::MainChannel, setting.command, true);
    return true;
}

std::unique_ptr<ChassisActivity::Scope> SwitchActions::holdBusy(const QString& text)
{
    return std::make_unique<ChassisActivity::Scope>(core_.activity, text);
}

void SwitchActions::refreshStatus()
{
    if (isSet(core_.conn.IsConnected) || isSet(core_.conn.DemoMode))
        UpdateStatusGrid(core_);
}
