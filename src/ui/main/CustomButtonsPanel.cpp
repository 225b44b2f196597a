/*
 * Puts a row of tabs over a stack of two pages: the first tab shows the switching page, and both
 * custom tabs share one grid of buttons. showTab() picks the page and fills the grid from the
 * core's button set for the tab chosen. A change in the set arrives through buttonsChanged(),
 * which renames the tabs and fills the grid again. A click looks up the record for the current tab
 * and sends its command through the manual command frame.
 */
#include "ui/main/CustomButtonsPanel.h"

#include "engine/service/SessionView.h"
#include "model/ButtonConfigFile.h"
#include "ui/common/LiteralCaption.h"
#include "ui/main/ManualCommandFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
const QString EmptyCaption = QStringLiteral("EMPTY");
constexpr int Columns = 4;
}

CustomButtonsPanel::CustomButtonsPanel(SessionView core, ManualCommandFrame& manualFrame, QWidget* parent)
    : QWidget(parent), core_(core), manualFrame_(manualFrame), tabs_(new QTabBar), pages_(new QStackedWidget),
      switchPage_(new QWidget)
{
    tabs_->setObjectName(QStringLiteral("SSTab2"));
    tabs_->setAccessibleName(tr("Switching and custom buttons"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    tabs_->addTab(QStringLiteral(" Manual Switching"));
    tabs_->addTab(QStringLiteral(" Custom Buttons 1"));
    tabs_->addTab(QStringLiteral(" Custom Buttons 2"));

    buildCustomPage();
    switchPage_->installEventFilter(this);
    pages_->addWidget(switchPage_);
    pages_->addWidget(customPage_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(pages_, 1);

    connect(tabs_, &QTabBar::currentChanged, this, &CustomButtonsPanel::showTab);
    connect(&core_.manual.buttons, &CustomButtonSet::changed, this, &CustomButtonsPanel::buttonsChanged);
    // The first tab became current before the signal was connected, so its page has to be shown by
    // hand.
    showTab(tabs_->currentIndex());
}

void CustomButtonsPanel::buildCustomPage()
{
    customPage_ = new QWidget;
    customPage_->setObjectName(QStringLiteral("Frame8"));
    customPage_->installEventFilter(this);
    auto* grid = new QGridLayout(customPage_);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(7);
    QFont font(QStringLiteral("Arial"), 9, QFont::Bold);
    for (int key = 0; key < ButtonCount; ++key) {
        auto* button = new QPushButton(EmptyCaption);
        button->setObjectName(QStringLiteral("CustomBtn_%1").arg(key));
        button->setAccessibleDescription(tr("Custom button %1").arg(key + 1));
        button->setFont(font);
        button->setEnabled(false);
        button->setAutoDefault(false);
        button->setMinimumSize(120, 25);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Only the key is bound; the tab is looked up at the click, since the same button serves
        // both custom tabs.
        connect(button, &QPushButton::clicked, this, [this, key] { clickButton(key); });
        // Filled row by row: key 6 goes to row 1, column 2, both counted from 0.
        grid->addWidget(button, key / Columns, key % Columns);
        buttons_[static_cast<size_t>(key)] = button;
    }
    // When ButtonCount is a multiple of Columns, this is the empty row below the buttons, and it
    // takes the spare height.
    grid->setRowStretch(ButtonCount / Columns, 1);
}

// Takes over `page` and deletes the page it replaces, so `page` must be neither null nor the
// current one.
void CustomButtonsPanel::setSwitchPage(QWidget* page)
{
    QWidget* old = switchPage_;
    switchPage_ = page;
    switchPage_->installEventFilter(this);
    // Inserted before the old page is removed, so the stack always has a page to show. Both steps
    // can change the current page, hence the showTab() at the end.
    pages_->insertWidget(0, switchPage_);
    pages_->removeWidget(old);
    old->deleteLater();
    showTab(tabs_->currentIndex());
}

void CustomButtonsPanel::applyTabNames()
{
    const auto& names = core_.manual.buttons.CustomTabNames;
    // Tab 0 is manual switching and keeps its caption, so names[0] belongs to tab 1.
    for (int t = 0; t < CustomButtonSet::TabCount; ++t)
        tabs_->setTabText(t + 1, literalCaption(names[static_cast<size_t>(t)]));
}

void CustomButtonsPanel::refreshCustomPage(int tab)
{
    // Lets callers pass the current index unchecked: on the manual tab, or with no tab at -1,
    // there is nothing to fill.
    if (tab < 1 || tab > CustomButtonSet::TabCount)
        return;
    const auto& records = core_.manual.buttons.CustomButtons;
    for (int key = 0; key < ButtonCount; ++key) {
        const classButtons& record = records[static_cast<size_t>(CustomButtonSet::slotOf(tab, key))];
        QPushButton* button = buttons_[static_cast<size_t>(key)];
        // The name alone decides whether a slot is in use; a record with a command but no name
        // still shows as empty.
        if (record.Name.isEmpty()) {
            button->setEnabled(false);
            button->setText(EmptyCaption);
            button->setToolTip({});  // a disabled button would still show the last command
        } else {
            button->setToolTip(record.Command);
            button->setEnabled(true);
            button->setText(literalCaption(record.Name));
        }
    }
}

void CustomButtonsPanel::showTab(int index)
{
    if (index >= 1 && index <= CustomButtonSet::TabCount) {
        // Filled before the page is raised, so the other tab's captions do not show first.
        refreshCustomPage(index);
        pages_->setCurrentWidget(customPage_);
    } else {
        pages_->setCurrentWidget(switchPage_);
    }
}

void CustomButtonsPanel::buttonsChanged()
{
    // The names are applied whichever tab is open, while the grid is filled only if a custom tab
    // is; otherwise showTab() does it later.
    applyTabNames();
    refreshCustomPage(tabs_->currentIndex());
}

void CustomButtonsPanel::clickButton(int key)
{
    const int tab = tabs_->currentIndex();
    if (tab < 1 || tab > CustomButtonSet::TabCount)
        return;
    const classButtons& record =
        core_.manual.buttons.CustomButtons[static_cast<size_t>(CustomButtonSet::slotOf(tab, key))];
    manualFrame_.sendCommandText(record.Command);
}

bool CustomButtonsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == customPage_ || watched == switchPage_) && event->type() == QEvent::MouseButtonPress) {
        emit pageBackgroundClicked();
        // Handles the events already waiting, such as those the signal's receivers posted, before
        // the press goes on to the page. The press itself is not consumed.
        QCoreApplication::processEvents();
    }
    return QWidget::eventFilter(watched, event);
}
