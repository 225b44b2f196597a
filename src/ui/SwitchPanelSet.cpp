/*
 * Shows the panel that belongs to a clicked switch key and turns the choice made in it into a
 * command. onKeyClicked stores the slot in the engine's SelectedSwitch, and the later panel
 * handlers read it from there to know which switch is meant. The panels are built once and shared
 * by all keys, so position and contents are set anew when one opens. After a command the status
 * grid is refreshed if there is a connection or demo mode is on.
 */
#include "ui/SwitchPanelSet.h"

#include "engine/AppCore.h"
#include "link/EventYield.h"
#include "model/StatusRefresh.h"
#include "ui/PellanPanel.h"
#include "ui/StatePanel.h"
#include "ui/SwitchKeysFrame.h"
#include "ui/SwitchPanelRules.h"

#include <QPushButton>

using namespace SwitchPanelRules;

namespace {
constexpr int TwipsPerPixel = 15;
// The integer division by TwipsPerPixel makes this a gap of 3 pixels.
constexpr int GapTwips = 50;
}

SwitchPanelSet::SwitchPanelSet(AppCore& core, SwitchKeysFrame& keys, QWidget& overlay, QObject* parent)
    : QObject(parent), core_(core), keys_(keys), overlay_(overlay)
{
    int count = 0;
    // The call also sets count. The panels keep the order of the shapes, and onEmptyAreaClicked
    // depends on which one comes first.
    const StatePanelLayout* shapes = allStatePanels(count);
    for (int i = 0; i < count; ++i) {
        auto* panel = new StatePanel(shapes[i], &overlay_);
        connect(panel, &StatePanel::stateClicked, this, &SwitchPanelSet::onStateClicked);
        statePanels_.append(panel);
    }
    pellan_ = new PellanPanel(&overlay_);
    connect(pellan_, &PellanPanel::okClicked, this, &SwitchPanelSet::onPellanOk);
    connect(pellan_, &PellanPanel::cancelClicked, this, &SwitchPanelSet::onPellanCancel);
    connect(&keys_, &SwitchKeysFrame::keyClicked, this, &SwitchPanelSet::onKeyClicked);
    connect(&keys_, &SwitchKeysFrame::emptyAreaClicked, this, &SwitchPanelSet::onEmptyAreaClicked);
}

QWidget* SwitchPanelSet::openPanel() const
{
    // isHidden asks about the panel itself, so the answer holds even while the window around it is
    // not shown.
    for (StatePanel* panel : statePanels_)
        if (!panel->isHidden())
            return panel;
    return pellan_->isHidden() ? nullptr : pellan_;
}

void SwitchPanelSet::onKeyClicked(int key)
{
    // Keys count from 0 and slots from 1, so key 0 is slot 1.
    const int slot = key + 1;
    // Panels close here only when another key is clicked. For the same key the open panel is left
    // alone, so that the toggling below can close it.
    if (slot != core_.engine.SelectedSwitch)
        hideAll();
    placePanels(key);
    core_.engine.SelectedSwitch = static_cast<qint16>(slot);

    const PanelKind kind = panelFor(core_.chassis.typeOf(slot));
    if (kind == PanelKind::Pellan) {
        hideStatePanels();
        // A second click on the same key hides the panel again; caption and value are then not
        // fetched.
        pellan_->setVisible(pellan_->isHidden());
        if (!pellan_->isHidden()) {
            pellan_->raise();
            pellan_->setCaption(pellanCaption(slot));
            // The field starts with the reply to a query sent at this moment, not with a stored
            // value.
            pellan_->setValue(core_.RunCommand(CommandEngine::MainChannel, pellanQuery(slot), true));
            pellan_->focusValue();
        }
    } else if (kind != PanelKind::None) {
        pellan_->hide();
        // The loop visits every panel, so the one of the right kind is toggled and the others are
        // hidden in the same pass.
        for (StatePanel* panel : std::as_const(statePanels_)) {
            if (panel->panelShape().kind != kind) {
                panel->hide();
                continue;
            }
            panel->setVisible(panel->isHidden());
            if (!panel->isHidden()) {
                panel->raise();
                fillStatePanel(*panel, slot);
                panel->focusFirstButton();
            }
        }
    }
    EventYield::once();
}

void SwitchPanelSet::fillStatePanel(StatePanel& panel, int slot)
{
    const StatePanelLayout& shape = panel.panelShape();
    // Both ends of the state range are included. The labels belong to the slot, so they must be
    // written again whenever the panel opens for another switch.
    for (int state = shape.lowestState; state <= shape.highestState; ++state)
        panel.setPortLabel(state, core_.chassis.PortLabel(slot, QString::number(state)));
    panel.highlight(highlightElement(shape, core_.chassis.Switches(slot).CurrentState));
}

void SwitchPanelSet::onStateClicked(int element)
{
    const int slot = core_.engine.SelectedSwitch;
    const QString command = stateCommand(core_.chassis.typeOf(slot), element,
                                         SlotAddressText(slot, core_.display.modelName()));
    // An empty command is not sent, but the panel still closes and the grid is still refreshed.
    if (!command.isEmpty())
        core_.RunCommand(CommandEngine::MainChannel, command, true);

    // SelectedSwitch may lie outside the keys, and the slot is checked before it is used as a key
    // index.
    if (slot >= 1 && slot <= SwitchKeysFrame::KeyCount) {
        QPushButton* key = keys_.key(slot - 1);
        key->setText(captionAfterStateChange(key->text()));
    }
    // The panel is hidden before the focus moves back to the key, and pending events run before
    // the refresh.
    hideStatePanels();
    focusSelectedKey();
    EventYield::once();
    if (isSet(core_.conn.IsConnected) || isSet(core_.conn.DemoMode))
        UpdateStatusGrid(core_);
    EventYield::once();
}

void SwitchPanelSet::onPellanOk()
{
    const int slot = core_.engine.SelectedSwitch;
    const PellanSetting setting = pellanSetting(slot, pellan_->value());
    // A refused value sends nothing and leaves the panel open, so the user can correct it.
    if (!setting.accepted) {
        core_.prompt.ask(QString::fromLatin1(IllegalValueMessage), PromptIcon::None, PromptButtons::Ok);
        return;
    }
    core_.RunCommand(CommandEngine::MainChannel, setting.command, true);
    // Unlike a click on a state, an accepted value leaves the panel open for further settings.
    if (isSet(core_.conn.IsConnected) || isSet(core_.conn.DemoMode))
        UpdateStatusGrid(core_);
    EventYield::once();
}

void SwitchPanelSet::onPellanCancel()
{
    pellan_->hide();
    focusSelectedKey();
}

void SwitchPanelSet::focusSelectedKey()
{
    const int slot = core_.engine.SelectedSwitch;
    if (slot >= 1 && slot <= SwitchKeysFrame::KeyCount)
        keys_.key(slot - 1)->setFocus(Qt::OtherFocusReason);
}

void SwitchPanelSet::onEmptyAreaClicked()
{
    statePanels_.front()->hide();  // the SP8T panel
    EventYield::once();
}

void SwitchPanelSet::hideAll()
{
    hideStatePanels();
    pellan_->hide();
}

void SwitchPanelSet::hideStatePanels()
{
    for (StatePanel* panel : std::as_const(statePanels_))
        panel->hide();
}

void SwitchPanelSet::placePanels(int key)
{
    const QPushButton* button = keys_.key(key);
    // The lower left corner of the key is converted to overlay coordinates, since the panels are
    // children of the overlay and not of the key frame.
    const QPoint below = button->mapTo(&overlay_, QPoint(0, button->height())) + QPoint(0, GapTwips / TwipsPerPixel);
    QVector<QWidget*> panels(statePanels_.cbegin(), statePanels_.cend());
    panels.append(pellan_);
    for (QWidget* panel : panels) {
        // The size must be settled first, because the limits below are computed from it.
        panel->adjustSize();
        // Keep the whole panel inside the window: a low key opens its panel higher up.
        QPoint at = below;
        // In an overlay 700 pixels high, a panel of 120 that would start at 640 is moved up to
        // 580.
        at.setY(qMin(at.y(), overlay_.height() - panel->height()));
        at.setX(qMin(at.x(), overlay_.width() - panel->width()));
        panel->move(at);
    }
}
