#include "ui/main/MainForm.h"

#include "engine/ChassisRights.h"
#include "engine/ConnectionSteps.h"
#include "engine/LogInDecision.h"
#include "engine/StartChecks.h"
#include "engine/StatusPoll.h"
#include "engine/help/BlockDiagram.h"
#include "engine/service/SessionView.h"
#include "engine/trends/TemperatureHistory.h"
#include "ui/buttons/CustomButtonsForm.h"
#include "ui/common/DesktopDocument.h"
#include "ui/device/EthernetForm.h"
#include "ui/device/OnPowerUpForm.h"
#include "ui/firmware/FirmwareInfoForm.h"
#include "ui/help/HelpForm.h"
#include "ui/main/ConnectionFrame.h"
#include "ui/main/CustomButtonsPanel.h"
#include "ui/main/DeviceListBox.h"
#include "ui/main/FanGridView.h"
#include "ui/main/HistoryView.h"
#include "ui/main/MainTitleBar.h"
#include "ui/main/ManualCommandFrame.h"
#include "ui/main/ProfileBox.h"
#include "ui/main/StatusColumn.h"
#include "ui/main/SwitchKeysFrame.h"
#include "ui/main/SwitchPanelSet.h"
#include "ui/sequences/SequenceForm1.h"
#include "ui/trends/TemperatureTrendForm.h"
#include "ui/users/UserProfileForm.h"
#include "ui/users/UsersControlForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

MainForm::MainForm(SessionView core, ChassisConnections* connections, DiscoveryService* discovery, QWidget* parent)
    : QWidget(parent), core_(core)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    setFixedSize(WidthPx, HeightPx);

    poll_ = new StatusPoll(core_, this);
    temperatures_ = new TemperatureHistory({}, TemperatureHistory::DefaultCapacity, this);
    buildLayout();
    panels_ = new SwitchPanelSet(core_, *keys_, *this, this);
    setReadingTabOrder();

    session_ = new MainSession(core_, connections, discovery, this);
    // Direct: each runs at its point in the session's step, before the step goes on.
    connect(session_, &MainSession::switchKeysStale, keys_, &SwitchKeysFrame::RefreshSwitchKeys, Qt::DirectConnection);
    connect(session_, &MainSession::switchKeyLooksStale, keys_, &SwitchKeysFrame::refreshKeyLooks,
            Qt::DirectConnection);
    connect(session_, &MainSession::pollDue, poll_, &StatusPoll::start, Qt::DirectConnection);
    connect(session_, &MainSession::tabNamesLoaded, custom_, &CustomButtonsPanel::applyTabNames, Qt::DirectConnection);
    connect(session_, &MainSession::manualEnablingStale, manual_, &ManualCommandFrame::refreshEnabling,
            Qt::DirectConnection);
    connectSignals();
    setWindowTitle(core_.display.caption());
    render();
}

MainForm::~MainForm()
{
    // The sequence window is a window of its own, not a child: it goes first, the way its
    // closing always goes (a chassis running its own sequence over USB is stopped).
    if (sequence_) {
        sequence_->disconnect(this);
        sequence_->unload();
        delete sequence_;
    }
    delete profileWindow_;
    delete helpWindow_;
    delete trendWindow_;
}

void MainForm::buildLayout()
{
    title_ = new MainTitleBar(this);
    connection_ = new ConnectionFrame(core_.display, this);
    profile_ = new ProfileBox(this);

    keys_ = new SwitchKeysFrame(core_);
    keys_->setFrameShape(QFrame::StyledPanel);
    manual_ = new ManualCommandFrame(core_, this);
    custom_ = new CustomButtonsPanel(core_, *manual_, this);
    custom_->setSwitchPage(keys_);
    custom_->tabStrip()->setEnabled(false);

    history_ = new HistoryView(core_.history, this);
    history_->setSaving(core_.prompt, core_.log);
    auto* historyRow = new QHBoxLayout;
    historyRow->addWidget(history_, 1);
    historyRow->addWidget(manual_->clearHistoryButton(), 0, Qt::AlignTop);

    status_ = new StatusColumn(core_, this);

    // Controls the program uses but the operator never sees.
    deviceList_ = new DeviceListBox(core_.display, this);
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
    left->addWidget(custom_);
    left->addWidget(manual_);
    left->addLayout(historyRow, 1);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(8, 6, 8, 8);
    columns->setSpacing(10);
    status_->setFixedWidth(StatusColumnWidthPx);
    columns->addLayout(left, 1);
    columns->addWidget(status_, 0);
}

// Tab follows the window top to bottom: title, connection, profile, the tabs
// with their keys or custom buttons, the manual commands and the history.
void MainForm::setReadingTabOrder()
{
    QStringList names{QStringLiteral("CommandHelp"),      QStringLiteral("CommandDiagram"), QStringLiteral("Command9"),
                      QStringLiteral("CommandEthConfig"), QStringLiteral("CommandFw"),      QStringLiteral("Command6"),
                      QStringLiteral("CommandOnPowerup"), QStringLiteral("Command7"),       QStringLiteral("Command4"),
                      QStringLiteral("Command8"),         QStringLiteral("SSTab2")};
    for (int key = 0; key < SwitchKeysFrame::KeyCount; ++key)
        names << QStringLiteral("Command1_%1").arg(key);
    for (int key = 0; key < SwitchKeysFrame::KeyCount; ++key)
        names << QStringLiteral("CustomBtn_%1").arg(key);
    names << QStringLiteral("ComboCommandsM") << QStringLiteral("CommandButton2") << QStringLiteral("ComboStates")
          << QStringLiteral("ComboCounters") << QStringLiteral("ComboAdditionalCommands")
          << QStringLiteral("CommandButton3") << QStringLiteral("ComplexCommandCombo")
          << QStringLiteral("CommandButton1") << QStringLiteral("CommandManSend") << QStringLiteral("TextHistory")
          << QStringLiteral("CommandClearHistory");

    QWidget* previous = nullptr;
    for (const QString& name : std::as_const(names)) {
        QWidget* widget = findChild<QWidget*>(name);
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void MainForm::connectSignals()
{
    connect(&core_.display, &DisplayState::captionChanged, this, [this] { setWindowTitle(core_.display.caption()); });
    connect(session_, &MainSession::changed, this, &MainForm::render);
    connect(deviceList_, &DeviceListBox::entryChosen, session_, &MainSession::selectDeviceEntry);
    connect(custom_, &CustomButtonsPanel::pageBackgroundClicked, panels_, &SwitchPanelSet::onEmptyAreaClicked);

    connect(&core_.activity, &ChassisActivity::busyChanged, this, &MainForm::showBusy);
    connect(poll_, &StatusPoll::buttonsUpdated, this, &MainForm::onPollButtons);
    status_->follow(*poll_);
    connect(poll_, &StatusPoll::sampled, temperatures_, &TemperatureHistory::add);
    // A lost chassis breaks the trend's lines: nothing was read meanwhile.
    connect(&core_.display, &DisplayState::connectionChanged, temperatures_, [this] {
        if (!isSet(core_.conn.IsConnected))
            temperatures_->markGap();
    });
    connect(status_->fanGrid(), &FanGridView::doubleClickedAnywhere, this, &MainForm::openTemperatureTrend);
    auto* trendKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    connect(trendKey, &QShortcut::activated, this, &MainForm::openTemperatureTrend);

    connect(connection_, &ConnectionFrame::connectionOptionsClicked, this, &MainForm::connectionOptionsRequested);
    connect(connection_, &ConnectionFrame::ethernetConfigClicked, this, &MainForm::openEthernetConfig);
    connect(connection_, &ConnectionFrame::firmwareClicked, this, &MainForm::openFirmwareInfo);
    connect(connection_, &ConnectionFrame::sequenceClicked, this, &MainForm::openSequenceWindow);
    connect(connection_, &ConnectionFrame::powerUpClicked, this, &MainForm::openPowerUpConfig);
    connect(title_, &MainTitleBar::helpClicked, this, &MainForm::openHelp);
    connect(title_, &MainTitleBar::diagramClicked, this, &MainForm::openBlockDiagram);
    connect(profile_, &ProfileBox::profileManagementClicked, this, &MainForm::openProfileManagement);
    connect(profile_, &ProfileBox::buttonsConfigClicked, this, &MainForm::openButtonsEditor);
    connect(profile_, &ProfileBox::changeUserClicked, this, [this] {
        if (!session_->hasLoginWindow()) {
            notAvailable(QStringLiteral("Change User Profile"));
            return;
        }
        session_->changeUser();
        poll_->applyButtonRules();
    });
}

bool MainForm::load(const QString& publicFolder)
{
    place();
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
    const QSize frame = frameGeometry().size().expandedTo(size());
    move(free.left() + (free.width() - frame.width()) / 2, free.top() + qMax(0, (free.height() - frame.height()) / 4));
}

void MainForm::activate()
{
    session_->activate();
}

void MainForm::prepareForNewChoice()
{
    poll_->stop();
    status_->forgetChassis();
    session_->prepareForNewChoice();
}

void MainForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // While another window holds this one (the sequence window), its activation would read the
    // chassis in the middle of that window's exchanges.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isEnabled())
        activate();
}

void MainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without a window manager (a kiosk session, a virtual display) the window is
    // never activated; it still has to connect the chosen chassis once shown.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !isActiveWindow())
            activate();
    });
}

void MainForm::openSequenceWindow()
{
    if (sequence_) {
        sequence_->raise();
        sequence_->activateWindow();
        return;
    }
    // No chassis chosen in the device list: the sequence runs on the demo chassis.
    ConnectionSteps::useDemoWithoutChoice(core_);
    auto* window = new SequenceForm1(core_, *poll_, sequenceServices_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &SequenceForm1::closed, this, &MainForm::takeBack);
    sequence_ = window;
    lendTo(window);
}

void MainForm::openProfileManagement()
{
    if (profileWindow_) {
        profileWindow_->raise();
        profileWindow_->activateWindow();
        return;
    }
    // The button follows the poll's second; a log-in window closed meanwhile is caught here.
    if (!MayManageProfile(core_.login))
        return;
    poll_->stop();
    const QString& profile = core_.login.CurrentProfileName;
    QDialog* window = nullptr;
    if (profile == QLatin1String("Admin")) {
        auto* users = new UsersControlForm(core_);
        connect(users, &UsersControlForm::closed, this, &MainForm::takeBack);
        window = users;
    } else {
        auto* editor = new UserProfileForm(core_, core_.login.PermissionFilePath);
        editor->setUserProfileName(profile);
        connect(editor, &UserProfileForm::closed, this, &MainForm::takeBack);
        window = editor;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    profileWindow_ = window;
    lendTo(window);
}

void MainForm::openPowerUpConfig()
{
    // The button follows the poll's second; a chassis lost meanwhile, or an exchange under way
    // that this click interrupted, is caught here.
    if (!session_->powerUpEnabled() || core_.activity.busy())
        return;
    if (!ChassisRights::allowChange(core_, ChassisRights::Change::PowerUpStates))
        return;
    // The poll's queries would run inside the window's waits, between its reads and writes.
    const bool polling = poll_->isRunning();
    poll_->stop();
    OnPowerUpForm window(core_, this);
    window.exec();
    if (polling && !closing_ && !core_.exit.requested())
        poll_->start();
}

void MainForm::openEthernetConfig()
{
    if (!ChassisRights::allowChange(core_, ChassisRights::Change::EthernetSettings))
        return;
    poll_->stop();
    // Over USB the dialog works on the chassis chosen last; over Ethernet it uses Etr_Ctrl alone.
    ConnectionSteps::reopenUsbChassis(core_);
    auto* window = new EthernetForm(core_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &EthernetForm::closed, this, &MainForm::takeBack);
    lendTo(window);
}

void MainForm::openButtonsEditor()
{
    if (!ChassisRights::allowChange(core_, ChassisRights::Change::CustomButtons))
        return;
    auto* window = new CustomButtonsForm(core_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &CustomButtonsForm::closed, this, [this] {
        // The pages show the buttons as they are now, whatever the editor saved or loaded.
        custom_->applyTabNames();
        custom_->refreshCustomPage(custom_->tabStrip()->currentIndex());
        takeBack();
    });
    lendTo(window);
}

QDialog* MainForm::profileWindow() const
{
    return profileWindow_;
}

void MainForm::openFirmwareInfo()
{
    // The button follows the connection; a link lost or changed meanwhile is caught here.
    const ConnectionState& conn = core_.conn;
    if (!isSet(conn.IsConnected) || isSet(conn.EthernetMode) || isSet(conn.DemoMode)) {
        core_.prompt.ask(QStringLiteral("The firmware can be updated only on a chassis connected over USB."),
                         PromptIcon::Information, PromptButtons::Ok);
        return;
    }
    if (!ChassisRights::allowChange(core_, ChassisRights::Change::Firmware))
        return;
    poll_->stop();
    auto* window = new FirmwareInfoForm(core_, FirmwareWindowServices::standard(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The chassis restarted with its new firmware: taking this window back selects it anew, as the
    // first activation does, so that what it now is gets read.
    connect(window, &FirmwareInfoForm::firmwareReplaced, this, [this] {
        // A new choice of the same chassis: what the old firmware answered leaves the screen,
        // and the chassis shows only what it answers now.
        const QString serial = core_.conn.CurrentSN.trimmed();
        StartChecks::commonReset(core_);
        StartChecks::acceptUsb(core_, serial);
        prepareForNewChoice();
        // Once the firmware window has gone, whether or not anything activates this one.
        QTimer::singleShot(0, this, [this] {
            if (isEnabled())
                activate();
        });
    });
    connect(window, &FirmwareInfoForm::closed, this, &MainForm::takeBack);
    lendTo(window);
}

void MainForm::lendTo(QWidget* window)
{
    // Not a child of this window: disabling this one would disable it too.
    setEnabled(false);
    window->show();
    window->raise();
    window->activateWindow();
}

void MainForm::takeBack()
{
    if (closing_)
        return;
    setEnabled(true);
    poll_->start();
    // What the other window changed (switches moved by a sequence) is read again, as any
    // activation does; without a window manager nothing activates this one, so it is activated here.
    QTimer::singleShot(0, this, [this] {
        if (!isActiveWindow())
            activate();
    });
}

void MainForm::openHelp()
{
    if (!helpWindow_) {
        // Not a child of this window, which other windows hold disabled: the help stays readable then.
        helpWindow_ = new HelpForm(core_);
        helpWindow_->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        helpWindow_->setModelFilter(core_.conn.ModelFilter);
    }
    helpWindow_->setWindowState(helpWindow_->windowState() & ~Qt::WindowMinimized);
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

HelpForm* MainForm::helpWindow() const
{
    return helpWindow_;
}

void MainForm::openTemperatureTrend()
{
    if (!trendWindow_) {
        // Not a child of this window, which other windows hold disabled: the plot stays usable then.
        trendWindow_ = new TemperatureTrendForm(core_, *temperatures_);
        trendWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    trendWindow_->setWindowState(trendWindow_->windowState() & ~Qt::WindowMinimized);
    trendWindow_->show();
    trendWindow_->raise();
    trendWindow_->activateWindow();
}

TemperatureTrendForm* MainForm::trendWindow() const
{
    return trendWindow_;
}

void MainForm::openBlockDiagram()
{
    BlockDiagram::open(core_, [this](const QString& document) { DesktopDocument::open(document, core_.prompt); });
}

SequenceForm1* MainForm::sequenceWindow() const
{
    return sequence_;
}

void MainForm::unloadSequenceWindow()
{
    if (sequence_)
        sequence_->unload();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    // The windows that hold this one close first and do not give it back: nothing may ask the
    // chassis once the application is ending. The sequence window closes by its own rules (a run
    // under way keeps both open); a profile window drops what was not saved, as its Cancel does.
    closing_ = true;
    if (sequence_ && !sequence_->close()) {
        closing_ = false;
        event->ignore();
        return;
    }
    if (profileWindow_)
        profileWindow_->close();
    if (trendWindow_)
        trendWindow_->close();
    poll_->stop();
    session_->unload();
    event->accept();
}

void MainForm::render()
{
    connection_->setSerialNumber(session_->snLabel());
    connection_->button("CommandOnPowerup")->setVisible(session_->powerUpVisible());
    connection_->button("CommandOnPowerup")->setEnabled(session_->powerUpEnabled());
    connection_->button("CommandEthConfig")->setEnabled(session_->ethConfigEnabled());
    connection_->button("CommandFw")->setEnabled(session_->firmwareEnabled());
    title_->setDiagramVisible(session_->diagramVisible());
    profile_->setUserText(session_->userLabel());
    custom_->tabStrip()->setEnabled(session_->tabsEnabled());
    secondBox_->setChecked(session_->secondBoxChecked());
}

void MainForm::onPollButtons(bool notConnected, bool profileManagement)
{
    if (notConnected)
        keys_->showNoSwitches();
    connection_->button("Command6")->setEnabled(!notConnected);
    profile_->setChassisButtonsEnabled(!notConnected, profileManagement);
}

void MainForm::showBusy(bool busy)
{
    if (busy) {
        setCursor(Qt::BusyCursor);
        QWidget* focus = QApplication::focusWidget();
        // Whole frames: buttons that other rules enable meanwhile (the poll's, every second) stay
        // held back with them.
        for (QWidget* control :
             {static_cast<QWidget*>(connection_), static_cast<QWidget*>(profile_), static_cast<QWidget*>(custom_),
              static_cast<QWidget*>(manual_), panels_->openPanel()}) {
            if (!control || !control->isEnabled())
                continue;
            if (focus && (focus == control || control->isAncestorOf(focus)))
                focusBeforeBusy_ = focus;
            control->setEnabled(false);
            heldBack_.append(control);
        }
        return;
    }
    unsetCursor();
    for (const QPointer<QWidget>& control : std::as_const(heldBack_))
        if (control)
            control->setEnabled(true);
    heldBack_.clear();
    // Disabling moved the keyboard away; it goes back to the control the operator was on.
    if (focusBeforeBusy_ && focusBeforeBusy_->isEnabled() && focusBeforeBusy_->isVisible())
        focusBeforeBusy_->setFocus(Qt::OtherFocusReason);
    focusBeforeBusy_ = nullptr;
}

void MainForm::notAvailable(const QString& what)
{
    core_.prompt.ask(what + QStringLiteral(": not available in this version"), PromptIcon::Information,
                     PromptButtons::Ok);
}
