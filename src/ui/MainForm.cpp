/*
 * Builds the main window and connects its widgets to the session, the status poll and the switch
 * panels. The session holds the state to be shown, and its changed signal leads to render, which
 * copies that state into the widgets; poll signals update the buttons and the status column. The
 * owner calls load once before showing the window, which starts the poll after the session has
 * loaded. Closing the window or preparing for a new choice stops the poll again.
 */
#include "ui/MainForm.h"

#include "engine/AppCore.h"
#include "ui/ConnectionFrame.h"
#include "ui/DeviceListBox.h"
#include "ui/HistoryView.h"
#include "ui/MainTitleBar.h"
#include "ui/ProfileBox.h"
#include "ui/StatusColumn.h"
#include "ui/StatusPoll.h"
#include "ui/SwitchKeysFrame.h"
#include "ui/SwitchPanelSet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

MainForm::MainForm(AppCore& core, MainSessionHooks hooks, QWidget* parent) : QWidget(parent), core_(core)
{
    setObjectName(QStringLiteral("MainForm"));
    // CustomizeWindowHint switches off the default title bar buttons, so the window gets just the
    // title and the close button listed here.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    setFixedSize(WidthPx, HeightPx);

    poll_ = new StatusPoll(core_, this);
    buildLayout();
    // This must follow buildLayout, which creates keys_. The window itself is the overlay, so a
    // panel can cover widgets outside the key area.
    panels_ = new SwitchPanelSet(core_, *keys_, *this, this);

    // These two hooks act on parts of this window, so they are filled in here, whatever the caller
    // passed, and before the hooks are moved into the session.
    hooks.refreshSwitchKeys = [this] { keys_->RefreshSwitchKeys(); };
    hooks.startPoll = [this] { poll_->start(); };
    session_ = new MainSession(core_, std::move(hooks), this);
    connectSignals();
    setWindowTitle(core_.display.caption());
    // The session was built before its changed signal was connected, so its first state has to be
    // copied by hand.
    render();
}

MainForm::~MainForm() = default;

void MainForm::buildLayout()
{
    title_ = new MainTitleBar(this);
    connection_ = new ConnectionFrame(core_.display, this);
    profile_ = new ProfileBox(this);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("SSTab2"));
    tabs_->addTab(QStringLiteral(" Manual Switching"));
    tabs_->addTab(QStringLiteral(" Custom Buttons 1"));
    tabs_->addTab(QStringLiteral(" Custom Buttons 2"));
    tabs_->setExpanding(false);
    // The tabs stay disabled until render finds them enabled in the session.
    tabs_->setEnabled(false);

    switchArea_ = new QWidget(this);
    switchArea_->setObjectName(QStringLiteral("SwitchArea"));
    // Page 0 holds the switch keys and page 1 the custom buttons. Both custom tabs share page 1,
    // and setCustomButtonsPage relies on this order when it replaces that page.
    auto* stack = new QStackedLayout(switchArea_);
    keys_ = new SwitchKeysFrame(core_, switchArea_);
    keys_->setFrameShape(QFrame::StyledPanel);
    customPage_ = new QFrame(switchArea_);
    customPage_->setObjectName(QStringLiteral("Frame8"));
    stack->addWidget(keys_);
    stack->addWidget(customPage_);

    manualSlot_ = new QGroupBox(QStringLiteral("Manual Command"), this);
    manualSlot_->setObjectName(QStringLiteral("ManualCommandSlot"));
    manualSlot_->setMinimumHeight(130);
    // The group box owns this empty layout; setManualCommandFrame later adds its frame to it.
    new QVBoxLayout(manualSlot_);

    history_ = new HistoryView(core_.history, this);
    auto* clearHistory = new QToolButton(this);
    clearHistory->setObjectName(QStringLiteral("CommandClearHistory"));
    clearHistory->setText(QStringLiteral("X"));
    clearHistory->setToolTip(QStringLiteral("Clear History"));
    connect(clearHistory, &QToolButton::clicked, &core_.history, &HistoryBox::clear);
    auto* historyRow = new QHBoxLayout;
    historyRow->addWidget(history_, 1);
    historyRow->addWidget(clearHistory, 0, Qt::AlignTop);

    status_ = new StatusColumn(core_, this);

    // Controls the program uses but the operator never sees.
    deviceList_ = new DeviceListBox(core_.display, this);
    // The list is hidden but still at work: its entryChosen signal selects the device in the
    // session.
    deviceList_->hide();
    auto* refreshList = new QPushButton(this);
    refreshList->setObjectName(QStringLiteral("CommandRefreshList"));
    refreshList->hide();
    secondBox_ = new QCheckBox(this);
    secondBox_->setObjectName(QStringLiteral("SecondBoxCheck"));
    secondBox_->setEnabled(false);
    secondBox_->hide();

    auto* left = new QVBoxLayout;
    left->setSpacing(5);
    left->addWidget(title_);
    left->addWidget(connection_);
    left->addWidget(profile_);
    left->addWidget(tabs_);
    left->addWidget(switchArea_);
    left->addWidget(manualSlot_);
    // The history row has the only stretch in this column, so it is the first to take up spare
    // height.
    left->addLayout(historyRow, 1);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(8, 6, 8, 8);
    columns->setSpacing(10);
    // The stretch factors divide the width at about 62 to 38 between the controls and the status
    // column.
    columns->addLayout(left, 62);
    columns->addWidget(status_, 38);
}

void MainForm::connectSignals()
{
    connect(&core_.display, &DisplayState::captionChanged, this, [this] { setWindowTitle(core_.display.caption()); });
    connect(session_, &MainSession::changed, this, &MainForm::render);
    connect(deviceList_, &DeviceListBox::entryChosen, session_, &MainSession::selectDeviceEntry);
    connect(tabs_, &QTabBar::currentChanged, this, &MainForm::onTabChanged);

    connect(poll_, &StatusPoll::buttonsUpdated, this, &MainForm::onPollButtons);
    connect(poll_, &StatusPoll::alarmVisibilityChanged, status_, &StatusColumn::setAlarmVisible);
    connect(poll_, &StatusPoll::temperatureLabelVisibilityChanged, status_, &StatusColumn::setTemperatureLabelVisible);
    connect(poll_, &StatusPoll::gridHeightRequested, status_, &StatusColumn::setFanGridHeight);

    // One signal is passed on as another; the owner of this window decides what happens next.
    connect(connection_, &ConnectionFrame::connectionOptionsClicked, this, &MainForm::connectionOptionsRequested);
    connect(connection_, &ConnectionFrame::ethernetConfigClicked, this, [this] { notAvailable(QStringLiteral("Ethernet Config")); });
    connect(connection_, &ConnectionFrame::firmwareClicked, this, [this] { notAvailable(QStringLiteral("Firmware Upgrade")); });
    connect(connection_, &ConnectionFrame::sequenceClicked, this, [this] { notAvailable(QStringLiteral("Sequence")); });
    connect(connection_, &ConnectionFrame::powerUpClicked, this, [this] { notAvailable(QStringLiteral("On Power Up Config")); });
    connect(title_, &MainTitleBar::helpClicked, this, [this] { notAvailable(QStringLiteral("Help")); });
    connect(title_, &MainTitleBar::diagramClicked, this, [this] { notAvailable(QStringLiteral("Block Diagram")); });
    connect(profile_, &ProfileBox::profileManagementClicked, this, [this] { notAvailable(QStringLiteral("Profile Management")); });
    connect(profile_, &ProfileBox::buttonsConfigClicked, this, [this] { notAvailable(QStringLiteral("Custom Buttons - Config.")); });
    connect(profile_, &ProfileBox::changeUserClicked, this, [this] {
        // The hook is optional and is tested at each click, because calling an empty std::function
        // would throw.
        if (session_->hooks().showLogin)
            session_->hooks().showLogin();
        else
            notAvailable(QStringLiteral("Change User Profile"));
    });
}

bool MainForm::load(const QString& publicFolder)
{
    place();
    // On false the poll has not been started, and the caller must not show the window.
    if (!session_->load(publicFolder))
        return false;
    poll_->start();
    return true;
}

void MainForm::place()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // Before the first show the frame size may not include the window borders yet, so at least the
    // widget's own size is used.
    const QSize frame = frameGeometry().size().expandedTo(size());
    // Centred across, with a quarter of the spare height above: 1040 pixels of free height and a
    // frame of 800 leave 60 on top. The lower limit of 0 keeps the title bar on the screen when
    // the window is taller than the free area.
    move(free.left() + (free.width() - frame.width()) / 2, free.top() + qMax(0, (free.height() - frame.height()) / 4));
}

// Reached from changeEvent and also from ApplicationWindows, for a window that was already active
// when a new choice was made.
void MainForm::activate()
{
    session_->activate();
}

void MainForm::prepareForNewChoice()
{
    // The poll stops first, so it does not run while the connection is being chosen. Clearing the
    // flag lets ApplicationWindows call activate again for the new choice.
    poll_->stop();
    core_.FirstSelectionDone = False;
}

void MainForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; the second test
    // keeps the gain only.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activate();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    // The poll must not fire on a session that has been unloaded, so it stops first.
    poll_->stop();
    session_->unload();
    event->accept();
}

void MainForm::render()
{
    connection_->setSerialNumber(session_->snLabel());
    // The buttons are looked up by these names, so a renamed button in ConnectionFrame needs the
    // same change here.
    connection_->button("CommandOnPowerup")->setVisible(session_->powerUpVisible());
    connection_->button("CommandEthConfig")->setEnabled(session_->ethConfigEnabled());
    connection_->button("CommandFw")->setEnabled(session_->firmwareEnabled());
    title_->setDiagramVisible(session_->diagramVisible());
    profile_->setUserText(session_->userLabel());
    tabs_->setEnabled(session_->tabsEnabled());
    secondBox_->setChecked(session_->secondBoxChecked());
    const QStringList& names = session_->customTabNames();
    // Tab 0 is manual switching, so name i belongs to tab i + 1. With three tabs the first two
    // names are used and further ones are ignored.
    for (int i = 0; i < names.size() && i + 1 < tabs_->count(); ++i)
        tabs_->setTabText(i + 1, names.at(i));
}

void MainForm::onTabChanged(int tab)
{
    auto* stack = static_cast<QStackedLayout*>(switchArea_->layout());
    stack->setCurrentIndex(tab == 0 ? 0 : 1);
    // Going back to tab 0 leaves SelectedCustomTab at the custom tab shown last.
    if (tab > 0) {
        core_.SelectedCustomTab = tab;
        emit customTabShown(tab);
    }
}

void MainForm::onPollButtons(bool notConnected, bool profileManagement)
{
    if (notConnected)
        keys_->showNoSwitches();
    connection_->button("Command6")->setEnabled(!notConnected);
    profile_->setChassisButtonsEnabled(!notConnected, profileManagement);
}

void MainForm::notAvailable(const QString& what)
{
    core_.prompt.ask(what + QStringLiteral(": not available in this version"), PromptIcon::Information, PromptButtons::Ok);
}

void MainForm::setManualCommandFrame(QWidget* frame)
{
    // The placeholder loses its title, border and margins so that the frame fills the slot. Adding
    // the frame to the layout also makes the group box its parent and owner.
    manualSlot_->setTitle(QString());
    manualSlot_->setFlat(true);
    manualSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    manualSlot_->layout()->addWidget(frame);
    manualFrame_ = frame;
}

void MainForm::setCustomButtonsPage(QWidget* page)
{
    auto* stack = static_cast<QStackedLayout*>(switchArea_->layout());
    // Removing a page can change the current one, so the index is remembered and set again. The
    // new page is added at the end, which is index 1 once more. It must not be the page already
    // installed, because that one is deleted.
    const int current = stack->currentIndex();
    stack->removeWidget(customPage_);
    customPage_->deleteLater();
    customPage_ = page;
    stack->addWidget(page);
    stack->setCurrentIndex(current);
}
