/*
 * Holds the grid of switch keys and turns clicks into signals that carry the key's index. Captions
 * and enabled states come from SwitchPanelRules, tool tips from the display state, which reports
 * its own changes. Keys count from 0 here, while the rules count slots from 1.
 */
#include "ui/main/SwitchKeysFrame.h"

#include "base/EventYield.h"
#include "engine/StatusRefresh.h"
#include "engine/SwitchPanelRules.h"
#include "engine/service/SessionView.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>

SwitchKeysFrame::SwitchKeysFrame(SessionView core, QWidget* parent) : QFrame(parent), core_(core)
{
    setObjectName(QStringLiteral("Frame7"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    for (int k = 0; k < KeyCount; ++k) {
        auto* button = new QPushButton(QString::fromLatin1(SwitchPanelRules::NoSwitchCaption), this);
        button->setObjectName(QStringLiteral("Command1_%1").arg(k));
        button->setEnabled(false);
        button->setMinimumHeight(26);
        connect(button, &QPushButton::clicked, this, [this, k] { emit keyClicked(k); });
        // Fills row by row: key 5 goes to row 5 / 4 = 1, column 5 % 4 = 1.
        grid->addWidget(button, k / Columns, k % Columns);
        keys_.append(button);
    }
    connect(&core_.display, &DisplayState::keyToolTipsChanged, this, &SwitchKeysFrame::applyToolTips);
    applyToolTips();
}

void SwitchKeysFrame::refreshKeyLooks()
{
    for (int k = 0; k < KeyCount; ++k) {
        // Key 0 stands for slot 1, key 23 for slot 24.
        const SwitchPanelRules::KeyLook look = SwitchPanelRules::keyLook(core_, k + 1);
        keys_[k]->setText(look.caption);
        keys_[k]->setEnabled(look.enabled);
    }
}

void SwitchKeysFrame::RefreshSwitchKeys()
{
    // The keys get their new looks before the status update and the yield that follow.
    refreshKeyLooks();
    UpdateStatusGrid(core_);
    EventYield::once();
}

void SwitchKeysFrame::showNoSwitches()
{
    for (QPushButton* key : std::as_const(keys_)) {
        key->setText(QString::fromLatin1(SwitchPanelRules::NoSwitchCaption));
        key->setEnabled(false);
    }
}

void SwitchKeysFrame::applyToolTips()
{
    for (int k = 0; k < KeyCount; ++k)
        keys_[k]->setToolTip(core_.display.keyToolTip(k));
}

// An enabled key takes its own mouse press, so a press on one does not count as the empty area.
void SwitchKeysFrame::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    emit emptyAreaClicked();
}
