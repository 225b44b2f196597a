#pragma once

#include "engine/ChassisActivity.h"
#include "engine/SwitchPanelRules.h"
#include "engine/service/SessionView.h"

#include <QString>
#include <memory>

// What the operator's clicks on the switch keys and their panels do to the
// chassis: the key picks the slot, a state button or the PELLAN entry sends its
// command, and the status grid is read again. The panels only show the results.
class SwitchActions {
public:
    explicit SwitchActions(AppCore& core) : core_(core) {}
    explicit SwitchActions(SessionView core) : SwitchActions(core.session()) {}

    int selectedSlot() const;
    void selectSlot(int slot);
    PanelKind panelOfSelected() const;
    // The selected slot as commands address it (in two groups on the model that has them).
    QString selectedAddress() const;

    // The port labels of the selected slot's states and the element that marks its current state.
    QString portLabel(int state) const;
    std::optional<int> currentElement(const StatePanelLayout& shape) const;

    // The PELLAN panel's caption and the attenuation the chassis reports (shown in the history).
    QString attenuationCaption() const;
    QString readAttenuation();

    // Sends the state of panel element `element` to the selected slot; returns
    // the caption its key shows afterwards ("" when no key belongs to the slot).
    QString chooseState(int element);
    // Sends the attenuation the operator typed. False when it is refused: the operator has been told.
    bool setAttenuation(const QString& entry);
    // Reads the status grid again, while a chassis (or the demo) is there.
    void refreshStatus();
    // Keeps the chassis busy from a state click until the refresh after it has
    // ended, so that nothing else starts while the window yields in between.
    [[nodiscard]] std::unique_ptr<ChassisActivity::Scope> holdBusy(const QString& text);

private:
    AppCore& core_;
};
