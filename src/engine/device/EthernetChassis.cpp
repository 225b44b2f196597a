/*
 * Hides from the Ethernet dialog which link reaches the chassis. Each call asks overUsb() afresh
 * and goes to the USB or Ethernet link accordingly, and a failed USB read or a missing Ethernet
 * firmware answer comes back as empty text.
 */
#include "engine/device/EthernetChassis.h"

#include "engine/AppCore.h"
#include "link/LinkContract.h"

bool firmwareSupportsSsh(const QString& firmwareText)
{
    return firmwareText.contains(QLatin1String("ID101"));
}

bool LinkEthernetChassis::overUsb() const
{
    return !isSet(core_.conn.EthernetMode);
}

EthernetSettingsAccess* LinkEthernetChassis::settings()
{
    return overUsb() ? core_.links.usb().ethernetSettings() : core_.links.eth().ethernetSettings();
}

void LinkEthernetChassis::readIdentity(QString& modelName, QString& serialNumber)
{
    modelName.clear();
    serialNumber.clear();
    if (!overUsb()) {
        EthernetLink& eth = core_.links.eth();
        modelName = eth.GetMN();
        // The reply carries the query's name; the label shows the number alone, as over USB.
        serialNumber = eth.GetSN();
        if (serialNumber.startsWith(QLatin1String("SN=")))
            serialNumber.remove(0, 3);
        return;
    }
    UsbLink& usb = core_.links.usb();
    // Only a result of 1 counts as read; otherwise the text is cleared, so nothing left by a
    // failed call is shown.
    if (usb.Read_ModelName(modelName) != 1)
        modelName.clear();
    if (usb.Read_SN(serialNumber) == 1)
        core_.conn.CurrentSN = serialNumber;
    else
        serialNumber.clear();
}

QString LinkEthernetChassis::firmwareText()
{
    if (!overUsb()) {
        const QString reply = core_.links.eth().GetFirmware();
        // The link's no-answer marker must not pass for firmware text.
        return reply == QLatin1String(EthernetNoAnswer) ? QString() : reply;
    }
    qint16 a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    QString docFirmware;
    // The call fills four numbers as well; only the text is used.
    core_.links.usb().GetExtFirmware(a0, a1, a2, a3, docFirmware);
    return docFirmware;
}

bool LinkEthernetChassis::usbChassisAnswers()
{
    // Over Ethernet the USB link is not even asked.
    return overUsb() && core_.links.usb().Check_Connection();
}
