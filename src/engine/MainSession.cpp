#include "engine/MainSession.h"

#include "base/EventYield.h"
#include "engine/AppCore.h"
#include "engine/ButtonFileLoading.h"
#include "engine/ChassisConfigReader.h"
#include "engine/ChassisConnections.h"
#include "engine/ChassisLoss.h"
#include "engine/CommandLists.h"
#include "engine/Startup.h"
#include "engine/StatusRefresh.h"
#include "link/DeviceListEntry.h"
#include "link/DiscoveryService.h"
#include "model/ButtonConfigFile.h"
#include "model/Palette.h"
#include "model/SwitchTypes.h"

#include <QMetaMethod>

#include <exception>

MainSession::MainSession(AppCore& core, ChassisConnections* connections, DiscoveryService* discovery, QObject* parent)
    : QObject(parent), core_(core), connections_(connections), discovery_(discovery)
{
    connect(&core_.display, &DisplayState::connectionChanged, this, &MainSession::followConnection);
    // The model is known only once the chosen chassis answered, after the activation that shows
    // the window: the button follows the model shown, not the one of the last activation.
    connect(&core_.display, &DisplayState::modelNameChanged, this, [this] {
        if (diagramVisible_ != showsTwoGroupModel()) {
            diagramVisible_ = !diagramVisible_;
            emit changed();
        }
    });
}

bool MainSession::hasLoginWindow() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&MainSession::loginRequested));
}

bool MainSession::showsTwoGroupModel() const
{
    return core_.display.modelName() == QLatin1String(TwoGroupModel);
}

void MainSession::followConnection()
{
    // Only a chassis selection enables these; a chassis that is gone leaves nothing to configure.
    if (isSet(core_.conn.IsConnected) || (!ethConfigEnabled_ && !firmwareEnabled_ && !powerUpEnabled_))
        return;
    ethConfigEnabled_ = false;
    firmwareEnabled_ = false;
    powerUpEnabled_ = false;
    emit changed();
}

void MainSession::prepareForNewChoice()
{
    core_.FirstSelectionDone = False;
    snLabel_.clear();
    powerUpVisible_ = false;
    // The custom buttons wait for the new chassis, as at the first start.
    tabsEnabled_ = false;
    newChoice_ = true;
    followConnection();
    emit changed();
}

bool MainSession::load(const QString& publicFolder)
{
    core_.paths.chooseKeyFolder(publicFolder);
    // One initialisation per run: the start window's checks already log into this run's file.
    if (core_.paths.LogFilePath.isEmpty())
        initialize(core_);
    if (!ReadChassisConfig(core_)) {
        core_.exit.endApplication(1);
        return false;
    }
    LoadButtonsConfig(core_);  // a refused file has been reported; the pages show what was read
    emit tabNamesLoaded();
    UpdateManualCommands(core_);
    // Sizes the status table to the slots; the demo chassis, the only one the
    // core can read before the first activation connects, fills it as well,
    // so the window shows it from its first painting.
    UpdateStatusGrid(core_);
    UpdateAdditionalCommands(core_);
    deviceListPending_ = true;

    firstActivation_ = true;
    emit changed();
    return true;
}

// The device list waits 51 ms for discovery replies when no USB chassis is
// attached. Built by the load, that wait came before the window was shown;
// built first thing in the first activation, the window paints meanwhile.
void MainSession::buildDeviceList()
{
    if (connections_)
        connections_->FindSNList();
    // A single entry is only marked here: the first activation connects the start window's choice.
    if (core_.display.deviceList().size() == 1)
        core_.display.setDeviceListIndex(0);
    addFixedEntries();
}

void MainSession::activate()
{
    // A dialog closing inside an activation activates the window again; that
    // inner activation has nothing to add.
    if (activating_)
        return;
    activating_ = true;
    if (deviceListPending_) {
        deviceListPending_ = false;
        buildDeviceList();
    }

    core_.conn.StartWindowOpen = False;  // the start window handed over
    userLabel_ = QStringLiteral("  User: ") + core_.login.CurrentProfileName + QStringLiteral("  ");
    if (core_.display.connectionStatus() == QLatin1String(DeviceListEntry::Demo))
        core_.display.setDeviceListIndex(
            static_cast<int>(core_.display.deviceList().indexOf(QLatin1String(DeviceListEntry::Demo))));
    UpdateManualCommands(core_);
    core_.FirmwareUpdating = False;

    if (firstActivation_ && core_.display.deviceList().size() < 3) {
        EventYield::waitMs(100);
        if (connections_)
            connections_->FindSNList();
        addFixedEntries();
    }
    firstActivation_ = false;

    core_.engine.CommandSource = 0;
    secondBoxChecked_ = isSet(core_.login.AdditionalBoxAllowed);
    emit switchKeysStale();

    emit manualEnablingStale();
    if (core_.login.PermissionFilePath.isEmpty())
        for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot)
            core_.chassis.Switches(slot).InitialState = -1;

    diagramVisible_ = showsTwoGroupModel();
    // An operator who stopped the first refresh of this activation stopped its second one too.
    if (core_.activity.lastRefreshCancelled())
        emit switchKeyLooksStale();
    else
        emit switchKeysStale();
    emit changed();

    if (!isSet(core_.FirstSelectionDone)) {
        core_.FirstSelectionDone = True;
        selectStartChoice();
    }
    askFirmwareForPowerUp();
    activating_ = false;
    emit changed();
}

void MainSession::applyProfile()
{
    userLabel_ = QStringLiteral("  User: ") + core_.login.CurrentProfileName + QStringLiteral("  ");
    secondBoxChecked_ = isSet(core_.login.AdditionalBoxAllowed);
    emit manualEnablingStale();
    if (core_.login.PermissionFilePath.isEmpty())
        for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot)
            core_.chassis.Switches(slot).InitialState = -1;
    emit switchKeysStale();
    emit changed();
}

void MainSession::changeUser()
{
    emit loginRequested();
    // Applied now: no activation follows the log-in window where no window manager runs.
    applyProfile();
}

void MainSession::selectStartChoice()
{
    ConnectionState& conn = core_.conn;
    core_.display.setDeviceListIndex(-1);
    if (isSet(conn.DemoMode)) {
        SelectListEntry(QStringLiteral("Demo"), QStringLiteral("Mode"));
        snLabel_ = QStringLiteral("DEMO");
    } else if (isSet(conn.EthernetMode)) {
        QString serial = conn.StartEthernetSN;
        if (connections_)
            connections_->Connect_Ethernet(serial);
        snLabel_ = serial;
        emit changed();
        // The chassis answered at its address; whether the network search found it in time does not matter.
        if (isSet(conn.IsConnected))
            addEntryUnlessListed(serial, QStringLiteral("IP"),
                                 DeviceListEntry::network(serial, core_.display.modelName()));
        SelectListEntry(serial, QStringLiteral("IP"));
    } else {
        // The list may have been built while the chosen chassis was away (after a loss):
        // selecting it connects it or tells the operator why not.
        addEntryUnlessListed(conn.StartUSBSN, QStringLiteral("USB"), DeviceListEntry::usb(conn.StartUSBSN));
        SelectListEntry(conn.StartUSBSN, QStringLiteral("USB"));
    }
    emit changed();
}

void MainSession::addEntryUnlessListed(const QString& text1, const QString& text2, const QString& entry)
{
    if (text1.isEmpty())
        return;
    for (const QString& listed : core_.display.deviceList())
        if (listed.contains(text1) && listed.contains(text2))
            return;
    core_.display.addDeviceListEntry(entry);
}

void MainSession::askFirmwareForPowerUp()
{
    // Only a connected chassis can answer; demo mode has no link at all.
    powerUpVisible_ = false;
    if (isSet(core_.conn.IsConnected) && !isSet(core_.conn.DemoMode)) {
        const QString reply = core_.RunCommand(CommandEngine::MainChannel, QStringLiteral(":Firmware?"), false);
        powerUpVisible_ = reply.contains(QLatin1String("ID101"));
    }
    powerUpEnabled_ = powerUpVisible_ && isSet(core_.conn.IsConnected);
    emit changed();
}

void MainSession::SelectListEntry(const QString& text1, const QString& text2)
{
    const QStringList& entries = core_.display.deviceList();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).contains(text1) && entries.at(i).contains(text2)) {
            selectDeviceEntry(i);
            return;
        }
    }
}

void MainSession::selectDeviceEntry(int index)
{
    const QStringList& entries = core_.display.deviceList();
    if (index < 0 || index >= entries.size())
        return;
    core_.display.setDeviceListIndex(index);
    const QString entry = entries.at(index);
    core_.conn.SelectedListIndex = QString::number(index);
    tabsEnabled_ = true;

    try {
        selectionSteps(entry);
    } catch (const std::exception& error) {
        core_.log.writeError(QStringLiteral("ComboListSN"), QString::fromLocal8Bit(error.what()));
    }

    const ConnectionState& conn = core_.conn;
    if (newChoice_ && (isSet(conn.IsConnected) || isSet(conn.DemoMode))) {
        newChoice_ = false;
        ChassisLoss::recordChosen(core_, chosenChassisText());
    }
    ethConfigEnabled_ = isSet(conn.IsConnected) && !isSet(conn.DemoMode);
    firmwareEnabled_ = isSet(conn.IsConnected) && !isSet(conn.EthernetMode) && !isSet(conn.DemoMode);
    emit manualEnablingStale();
    emit changed();

    emit loginRequested();
    // The activation that follows the log-in window runs inside this handler;
    // apply the new profile's name and manual right now.
    userLabel_ = QStringLiteral("  User: ") + core_.login.CurrentProfileName + QStringLiteral("  ");
    emit manualEnablingStale();
    emit changed();  // a slow chassis takes seconds for the steps below; show the user meanwhile
    if (entry == QLatin1String(DeviceListEntry::Demo) || isSet(core_.conn.IsConnected))
        sendInitialStates();

    emit switchKeysStale();
    UpdateManualCommands(core_);
    emit pollDue();
    emit changed();
}

QString MainSession::chosenChassisText() const
{
    const ConnectionState& conn = core_.conn;
    if (isSet(conn.DemoMode))
        return QString::fromLatin1(DeviceListEntry::Demo);
    QString text = snLabel_.trimmed();
    const QString model = core_.display.modelName().trimmed();
    if (!model.isEmpty())
        text += QLatin1Char(' ') + model;
    return text + QStringLiteral(" over ") + core_.display.protocol();
}

void MainSession::selectionSteps(const QString& entry)
{
    ConnectionState& conn = core_.conn;
    const DeviceListEntry::Parsed parsed = DeviceListEntry::parse(entry);
    if (parsed.kind == DeviceListEntry::Kind::Demo) {
        EnterDemoMode();
    } else if (parsed.kind == DeviceListEntry::Kind::Usb) {
        const QString serial = parsed.serialText;
        conn.CurrentSN = serial;
        if (connections_)
            connections_->Connect_USB(serial.trimmed());
        snLabel_ = conn.CurrentSN;
        conn.LastGoodListIndex = conn.SelectedListIndex;
    } else if (parsed.kind == DeviceListEntry::Kind::PromptEthernet) {
        promptEthernet_ = true;
    } else {
        promptEthernet_ = false;
        conn.CurrentSN = parsed.serialText;
    }

    if (isSet(conn.DemoMode)) {
        core_.display.setModelName(QStringLiteral("KVX2"));
        core_.chassis.SwitchCount = 24;
        ReadChassisConfig(core_);
    } else if (isSet(conn.IsConnected)) {
        ReadChassisConfig(core_);
    }
}

void MainSession::sendInitialStates()
{
    if (core_.login.PermissionFilePath.isEmpty())
        return;
    ChassisModel& chassis = core_.chassis;
    const QString model = core_.display.modelName();
    for (int slot = 1; slot <= chassis.SwitchCount && slot <= ChassisModel::MaxSlot; ++slot) {
        const qint16 state = chassis.Switches(slot).InitialState;
        if (state == -1)
            continue;
        const QString command = CommandPrefix(chassis.typeOf(slot), SlotAddressText(slot, model))
            + QStringLiteral(":State:") + QString::number(state);
        core_.RunCommand(CommandEngine::MainChannel, command, false);
    }
}

void MainSession::EnterDemoMode()
{
    ConnectionState& conn = core_.conn;
    conn.DemoMode = True;
    UpdateStatusGrid(core_);
    InitFanGrid(core_);
    core_.display.setConnectionStatus(QStringLiteral("Demo Mode"), Palette::DemoColor);
    ethConfigEnabled_ = false;
    firmwareEnabled_ = false;
    core_.display.setLinkTexts({}, {}, {});
    emit manualEnablingStale();
    conn.LastGoodListIndex = conn.SelectedListIndex;
    emit changed();
}

void MainSession::unload()
{
    if (isSet(core_.conn.IsConnected))
        core_.RunCommand(CommandEngine::MainChannel, QStringLiteral(":OPERATIONDATA:SAVE"), false);
    if (isSet(core_.FirmwareUpdating))
        return;
    if (discovery_)
        discovery_->closeReceiver();
    core_.exit.endApplication(0);
}

void MainSession::addFixedEntries()
{
    core_.display.addDeviceListEntry(QLatin1String(DeviceListEntry::Demo));
    core_.display.addDeviceListEntry(QLatin1String(DeviceListEntry::PromptEthernet));
}
