#include "engine/ConnectionManager.h"

#include "base/EventYield.h"
#include "engine/AppCore.h"
#include "engine/ChassisLoss.h"
#include "link/ChassisFamily.h"
#include "link/DeviceListEntry.h"
#include "link/DiscoveryService.h"
#include "link/LinkContract.h"
#include "link/NetDeviceRecords.h"
#include "model/Palette.h"

#include <exception>
#include <utility>

namespace {

const QString CheckUsbCable = QStringLiteral("Check if USB cabel is plugged in\r\nand try again");
const QString IncorrectPassword = QStringLiteral("Incorrect Password!");
const QString DeviceNotFound = QStringLiteral("Device is not found!");
const QString FailedIpList = QStringLiteral("Failed to create IP list");


QString protocolName(qint16 protocol)
{
    switch (protocol) {
    case ProtocolTelnet:
        return QStringLiteral("Telnet");
    case ProtocolSsh:
        return QStringLiteral("SSH");
    default:
        return QStringLiteral("HTTP");  // any other code travels over HTTP
    }
}

// The identity the start checks have just read over these very settings, taken once: the
// chassis is not asked for its serial number and model twice as it is connected. The link keeps
// the protocol it answered over, as it would after asking again.
bool takeStartIdentity(ConnectionState& conn, EthernetLink& eth, DisplayState& display, QString& serialNumber)
{
    const StartIdentity read = std::exchange(conn.StartIdentityRead, {});
    if (!read.held || read.address != eth.DeviceIPAddress || read.httpPort != eth.DeviceHttpPort
        || read.telnetPort != eth.DeviceTelnetPort || read.sshPort != eth.DeviceSSHPort
        || read.sshUser != eth.DeviceSSH_User || read.password != eth.DevicePWD
        || read.askedOver != eth.PreferedProtocol)
        return false;
    eth.PreferedProtocol = read.answeredOver;
    serialNumber = read.serialReply;
    conn.CurrentSN = read.serialReply;
    display.setModelName(read.model);
    return true;
}

// Closes the discovery receiver however the device-list rebuild ends.
class ReceiverCloser {
public:
    // `discovery` may be null; the closer then does nothing.
    explicit ReceiverCloser(DiscoveryService* discovery) : discovery_(discovery) {}
    ~ReceiverCloser()
    {
        if (discovery_)
            discovery_->closeReceiver();
    }
    // A copy would close the receiver a second time, and possibly while the original still needs
    // it open.
    ReceiverCloser(const ReceiverCloser&) = delete;
    ReceiverCloser& operator=(const ReceiverCloser&) = delete;

private:
    DiscoveryService* discovery_;
};

}

ConnectionManager::ConnectionManager(AppCore& core) : core_(core)
{
    // The former handler is kept so that the destructor can put it back. The new one captures
    // `this` and must not outlive the manager. Managers that overlap on one core have to be
    // destroyed in reverse order of creation, or a handler of a destroyed one is restored.
    previousShowDisconnect_ = core_.showDisconnect;
    core_.showDisconnect = [this] { ShowDisconnect(); };
}

ConnectionManager::~ConnectionManager()
{
    core_.showDisconnect = previousShowDisconnect_;
}

void ConnectionManager::Connect_USB(const QString& serialNumber)
{
    ConnectionState& conn = core_.conn;
    DisplayState& display = core_.display;
    try {
        // Cleared before the attempt, and it stays cleared when the attempt fails, so later
        // commands outside demo mode take the USB path.
        conn.EthernetMode = False;
        UsbLink& usb = core_.links.usb();
        // A result of 0 means no connection. ShowDisconnect runs before the message, so the device
        // list is already rebuilt when the operator reads it. `chassisInUse_` still names the
        // former chassis here, and that is the one recorded as lost if it was connected.
        if (usb.Connect(serialNumber) == 0) {
            ShowDisconnect();
            core_.prompt.ask(CheckUsbCable, PromptIcon::None, PromptButtons::Ok);
            return;
        }
        QString model;
        usb.Read_ModelName(model);
        conn.IsConnected = True;
        conn.DemoMode = False;
        display.setModelName(model);
        display.setDeviceListIndex(conn.SelectedListIndex.toInt());
        display.setConnectionStatus(QStringLiteral("Connected"), Palette::ConnectedColor);
        display.setLinkTexts(QStringLiteral("USB"), QString(), QString());
        chassisInUse_ = serialNumber + QStringLiteral(" over USB");

        // Reset first, so that the flag of a chassis used earlier does not carry over. Only 'Z'
        // and 'X' in the third and fourth firmware fields set it again, and CommandEngine then
        // treats status 0 as an answer.
        conn.UniversalFirmware = False;
        qint16 a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        QString docFirmware;
        usb.GetExtFirmware(a0, a1, a2, a3, docFirmware);
        if (a2 == 'Z' && a3 == 'X')
            conn.UniversalFirmware = True;
    } catch (const std::exception& e) {
        core_.log.WriteLog(QStringLiteral("Error: (Connect_USB) ") + QString::fromLocal8Bit(e.what()), true);
    }
}

void ConnectionManager::Connect_Ethernet(QString& serialNumber)
{
    ConnectionState& conn = core_.conn;
    DisplayState& display = core_.display;
    try {
        if (conn.EthHttpPort.isEmpty())
            conn.EthHttpPort = QStringLiteral("80");
        EthernetLink& eth = core_.links.eth();
        eth.DeviceIPAddress = conn.EthIP.trimmed();
        eth.DeviceHttpPort = conn.EthHttpPort;
        eth.DeviceTelnetPort = conn.EthTelnetPort;
        eth.PreferedProtocol = conn.EthProtocol;
        eth.DevicePWD = conn.EthPassword;

        if (!takeStartIdentity(conn, eth, display, serialNumber)) {
            serialNumber = eth.GetSN();  // the link also keeps the reply as CurrentSN
            display.setModelName(eth.GetMN());
        }

        if (serialNumber.contains(QLatin1String("Incorrect Password"))) {
            core_.prompt.ask(IncorrectPassword, PromptIcon::None, PromptButtons::Ok);
        } else if (serialNumber != QLatin1String(EthernetNoAnswer) && !serialNumber.isEmpty()) {
            conn.EthernetMode = True;
            conn.IsConnected = True;
            display.setConnectionStatus(QStringLiteral("Connected"), Palette::ConnectedColor);
            // The link may have fallen back from Telnet to HTTP while asking: show what it uses now.
            display.setLinkTexts(protocolName(eth.PreferedProtocol), conn.EthIP, conn.EthPassword);
            // Chassis answer "SN=<serial>"; the device list and the USB side know the bare serial.
            if (serialNumber.startsWith(QLatin1String("SN=")))
                serialNumber = serialNumber.mid(3);
            conn.CurrentSN = serialNumber;
            chassisInUse_ = serialNumber + QStringLiteral(" over ") + protocolName(eth.PreferedProtocol);
        } else if (!eth.hostKeyRefused()) {  // a refused host key has been reported on its own
            core_.prompt.ask(DeviceNotFound, PromptIcon::None, PromptButtons::Ok);
        }
    } catch (const std::exception& e) {
        core_.log.writeError(QStringLiteral("Connect_Ethernet"), QString::fromLocal8Bit(e.what()));
    }
}

void ConnectionManager::ShowDisconnect()
{
    ConnectionState& conn = core_.conn;
    DisplayState& display = core_.display;
    // Read before the flag is cleared, so that one loss is recorded once: a further call finds the
    // flag already down.
    const bool wasConnected = isSet(conn.IsConnected);
    conn.IsConnected = False;
    // The rebuild lets events run; a command failing meanwhile must not start a second rebuild.
    if (disconnecting_)
        return;
    disconnecting_ = true;
    try {
        // Recorded before the rebuild, which takes a while: the time is that of the loss.
        if (wasConnected)
            ChassisLoss::record(core_, chassisInUse_);
        if (unloadSequenceWindow_)
            unloadSequenceWindow_();
        display.setConnectionStatus(QStringLiteral("Not Connected"), Palette::AlarmColor);
        display.setDeviceListIndex(-1);
        conn.SelectedListIndex = QStringLiteral("-1");
        // Drops the records of an earlier search. If no new text arrives, FindIPSNList falls back
        // to the manual device record.
        conn.DiscoveryText.clear();

        FindSNList();
        // FindSNList empties the list, so the demo and Ethernet entries have to be added after it.
        // Calling FindSNList alone leaves them out.
        display.addDeviceListEntry(QString::fromLatin1(DeviceListEntry::Demo));
        display.addDeviceListEntry(QString::fromLatin1(DeviceListEntry::PromptEthernet));
    } catch (const std::exception& e) {
        core_.log.writeError(QStringLiteral("ShowDisconnect"), QString::fromLocal8Bit(e.what()));
    }
    // Reached after a caught exception too; if the flag stayed set, later losses would no longer
    // rebuild the list.
    disconnecting_ = false;
}

void ConnectionManager::FindSNList()
{
    ConnectionState& conn = core_.conn;
    DisplayState& display = core_.display;
    try {
        conn.NetDeviceTable.clear();
        conn.USBSNList.clear();
        display.clearDeviceList();
        if (!display.modelName().isEmpty())
            conn.ModelFilter = display.modelName().toUpper();

        ReceiverCloser closer(discovery_);
        if (discovery_)
            discovery_->prepareAndSearch();  // replies arrive while the USB chassis are listed

        // Without a USB chassis to list, discovery replies get 51 pauses of 1 ms, waited as one.
        if (listUsbChassis() <= 0)
            EventYield::waitMs(51);
        EventYield::once();
        FindIPSNList();
    } catch (const std::exception&) {
        core_.prompt.ask(FailedIpList, PromptIcon::None, PromptButtons::Ok);
    }
}

int ConnectionManager::listUsbChassis()
{
    ConnectionState& conn = core_.conn;
    UsbLink& usb = core_.links.usb();
    QString snList;
    const int count = usb.Get_Available_SN_List(snList);
    // Zero and negative results both mean there is nothing to list, and the previous connection is
    // then left untouched.
    if (count <= 0)
        return count;

    conn.USBSNList = snList.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& serial : std::as_const(conn.USBSNList)) {
        // The one USB link is shared by all chassis, so it is released before each is opened and
        // again after it is queried. The loop therefore ends disconnected, even from the chassis
        // in use; CommandEngine reconnects to CurrentSN when the next USB command finds the link
        // down.
        usb.Disconnect();
        usb.Connect(serial);
        QString model;
        const int modelStatus = usb.Read_ModelName(model);
        // Only the chassis in use may rename the model label: it decides slot addressing.
        if (modelStatus == 1 && isSet(conn.IsConnected) && !isSet(conn.EthernetMode)
            && serial == conn.CurrentSN.trimmed())
            core_.display.setModelName(model);
        qint16 a0 = 0, modelId = 0, a2 = 0, a3 = 0;
        QString docFirmware;
        usb.GetExtFirmware(a0, modelId, a2, a3, docFirmware);
        QString productId;
        usb.Send_SCPI(QStringLiteral("ProductID?"), productId);
        // Either sign is enough: the family's product ID within the reply, or its model number
        // from the firmware query.
        if (productId.contains(QLatin1String(ChassisFamily::ProductId)) || modelId == ChassisFamily::ModelId)
            core_.display.addDeviceListEntry(DeviceListEntry::usb(serial));
        usb.Disconnect();
        EventYield::once();
    }
    return count;
}

void ConnectionManager::FindIPSNList()
{
    ConnectionState& conn = core_.conn;
    const QString text = conn.DiscoveryText.isEmpty() ? conn.ManualDeviceRecord : conn.DiscoveryText;
    const NetDeviceScan scan = scanNetDeviceRecords(text);
    // With no records expected, the device table and the list are left as they are.
    if (scan.expectedCount == 0)
        return;
    conn.NetDeviceTable = scan.table;
    // Only the first `found` rows are listed. Records that could not be used are logged below and
    // do not keep the others out.
    for (int row = 0; row < scan.found; ++row)
        core_.display.addDeviceListEntry(networkEntryText(scan.table.at(row)));
    for (const QString& reason : scan.skipped)
        core_.log.WriteLog(QStringLiteral("Error:(FindIPSNList )") + reason, true);
}
