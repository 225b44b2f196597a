/*
 * Opens, fills, places and closes the panels under the switch keys. A key click selects the slot
 * in the switch actions and toggles the panel of the kind found there; a state button or the O.K
 * button then acts on that selected slot. Which panel is open is not stored but read from the
 * panels' hidden flags. Slots count from 1 and keys from 0, so the code converts at each crossing.
 */
#include "ui/main/SwitchPanelSet.h"

#include "base/EventYield.h"
#include "engine/SwitchPanelRules.h"
#include "engine/service/SessionView.h"
#include "ui/main/PellanPanel.h"
#include "ui/main/StatePanel.h"
#include "ui/main/SwitchKeysFrame.h"

#include <QPushButton>
#include <QShortcut>

using namespace SwitchPanelRules;

namespace {
constexpr int TwipsPerPixel = 15;
// 50 / 15 leaves a gap of 3 whole pixels between a key and its panel.
constexpr int GapTwips = 50;
}

SwitchPanelSet::SwitchPanelSet(SessionView core, SwitchKeysFrame& keys, QWidget& overlay, QObject* parent)
    : QObject(parent), actions_(core), keys_(keys), overlay_(overlay)
{
    int count = 0;
    const StatePanelLayout* shapes = allStatePanels(count);
    for (int i = 0; i < count; ++i) {
        // The panel keeps a reference to its layout, not a copy, so the array behind shapes must
        // outlive the panels.
        auto* panel = new StatePanel(shapes[i], &overlay_);
        connect(panel, &StatePanel::stateClicked, this, &SwitchPanelSet::onStateClicked);
        statePanels_.append(panel);
    }
    pellan_ = new PellanPanel(&overlay_);
    pellan_->setAllowedRange(attenuationRange());
    connect(pellan_, &PellanPanel::okClicked, this, &SwitchPanelSet::onPellanOk);
    connect(pellan_, &PellanPanel::cancelClicked, this, &SwitchPanelSet::onPellanCancel);
    // Escape closes the open panel as a second click on its key would. A shortcut
    // belongs to its panel, so only the visible panel's one is live.
    QVector<QWidget*> panels(statePanels_.cbegin(), statePanels_.cend());
    panels.append(pellan_);
    for (QWidget* panel : std::as_const(panels)) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
        escape->setContext(Qt::WindowShortcut);
        connect(escape, &QShortcut::activated, this, &SwitchPanelSet::closeOpenPanel);
    }
    connect(&keys_, &SwitchKeysFrame::keyClicked, this, &SwitchPanelSet::onKeyClicked);
    connect(&keys_, &SwitchKeysFrame::emptyAreaClicked, this, &SwitchPanelSet::onEmptyAreaClicked);
}

// Asks isHidden rather than isVisible, so a panel counts as open even while the window around it
// is not on screen.
QWidget* SwitchPanelSet::openPanel() const
{
    for (StatePanel* panel : statePanels_)
        if (!panel->isHidden())
            return panel;
    return pellan_->isHidden() ? nullptr : pellan_;
}

// A second click on the same key closes its panel, as visibility is toggled below. Only a panel
// that has just opened is filled and given the keyboard.
void SwitchPanelSet::onKeyClicked(int key)
{
    const int slot = key + 1;
    // For another slot everything closes first, so the toggle below opens the panel. Without this,
    // going from one key to another of the same kind would close it.
    if (slot != actions_.selectedSlot())
        hideAll();
    placePanels(key);
    actions_.selectSlot(slot);

    const PanelKind kind = actions_.panelOfSelected();
    if (kind == PanelKind::Pellan) {
        // Panels of the other kinds are closed even when the slot is the same as before.
        hideStatePanels();
        pellan_->setVisible(pellan_->isHidden());
        if (!pellan_->isHidden()) {
            pellan_->raise();
            pellan_->setCaption(actions_.attenuationCaption());
            pellan_->setValue(actions_.readAttenuation());
            pellan_->focusValue();
        }
    } else if (kind != PanelKind::None) {
        pellan_->hide();
        for (StatePanel* panel : std::as_const(statePanels_)) {
            if (panel->panelShape().kind != kind) {
                panel->hide();
                continue;
            }
            // Tested again on the next line, where not hidden means that this click opened the
            // panel.
            panel->setVisible(panel->isHidden());
            if (!panel->isHidden()) {
                panel->raise();
                fillStatePanel(*panel);
                panel->focusFirstButton();
            }
        }
    }
    EventYield::once();
}

// Run at each opening, since one panel serves every slot of its kind and still shows the labels
// and mark of the last.
void SwitchPanelSet::fillStatePanel(StatePanel& panel)
{
    const StatePanelLayout& shape = panel.panelShape();
    for (int state = shape.lowestState; state <= shape.highestState; ++state)
        panel.setPortLabel(state, actions_.portLabel(state));
    panel.highlight(actions_.currentElement(shape));
}

// Closes the panel and returns the keyboard to the key, then sends the choice, shows the new
// caption and rereads the status, in that order.
void SwitchPanelSet::onStateClicked(int element)
{
    const int slot = actions_.selectedSlot();
    hideStatePanels();
    focusSelectedKey();
    // From here to the end of the refresh the chassis is busy without a break, though the
    // window yields in between: nothing else may start meanwhile.
    const auto busy = actions_.holdBusy(QStringLiteral("Switching..."));
    const QString caption = actions_.chooseState(element);
    // Slot 24 is key 23; a slot outside 1 to 24 has no key to caption.
    if (slot >= 1 && slot <= SwitchKeysFrame::KeyCount)
        keys_.key(slot - 1)->setText(caption);
    EventYield::once();
    actions_.refreshStatus();
    EventYield::once();
}

void SwitchPanelSet::onPellanOk()
{
    // When the value is not accepted, there is no refresh. The panel stays open either way, ready
    // for another value.
    if (!actions_.setAttenuation(pellan_->value()))
        return;
    actions_.refreshStatus();
    EventYield::once();
}

void SwitchPanelSet::onPellanCancel()
{
    pellan_->hide();
    focusSelectedKey();
}

void SwitchPanelSet::closeOpenPanel()
{
    hideAll();
    focusSelectedKey();
}

void SwitchPanelSet::focusSelectedKey()
{
    // Does nothing when the selected slot has no key.
    const int slot = actions_.selectedSlot();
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

// Moves all panels, not just the one about to open, because the slot's kind is not looked up until
// later. The keys must lie inside the overlay for mapTo to work.
void SwitchPanelSet::placePanels(int key)
{
    const QPushButton* button = keys_.key(key);
    const QPoint below = button->mapTo(&overlay_, QPoint(0, button->height())) + QPoint(0, GapTwips / TwipsPerPixel);
    QVector<QWidget*> panels(statePanels_.cbegin(), statePanels_.cend());
    panels.append(pellan_);
    for (QWidget* panel : panels) {
        // The size must be settled first, as the limits below use the panel's height and width.
        panel->adjustSize();
        // Keep the whole panel inside the window: a low key opens its panel higher up.
        QPoint at = below;
        // In an overlay 600 high, a panel 200 high that would start at 450 is moved up to 400.
        at.setY(qMin(at.y(), overlay_.height() - panel->height()));
        at.setX(qMin(at.x(), overlay_.width() - panel->width()));
        panel->move(at);
    }
}
