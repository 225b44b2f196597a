#include "link/LinkAdapters.h"

#include "link/LinkSet.h"

LinkCapabilities UsbChassisLink::capabilities() const
{
    LinkCapabilities caps;
    caps.upperCasesCommands = true;
    caps.opensBySerial = true;
    return caps;
}

void UsbChassisLink::openIfClosed(const QString& serialNumber)
{
    UsbLink& usb = links_.usb();
    if (usb.GetConnectionStatus() == 0)
        usb.Connect(serialNumber);
}

LinkExchange UsbChassisLink::send(const QString& command)
{
    LinkExchange exchange;
    exchange.status = links_.usb().Send_SCPI(command, exchange.reply);
    return exchange;
}

bool UsbChassisLink::isBusy() const
{
    return links_.hasUsb() && links_.usb().isBusy();
}

EthernetSettingsAccess* UsbChassisLink::ethernetSettings()
{
    return links_.usb().ethernetSettings();
}

UsbFirmwareAccess* UsbChassisLink::firmwareAccess()
{
    return links_.usb().firmwareAccess();
}

LinkCapabilities EthernetChassisLink::capabilities() const
{
    LinkCapabilities caps;
    caps.keepsSessions = true;
    return caps;
}

LinkExchange EthernetChassisLink::send(const QString& command)
{
    LinkExchange exchange;
    exchange.status = target_().Send_SCPI(command, exchange.reply);
    exchange.reached = target_().lastExchangeReached();
    return exchange;
}

bool EthernetChassisLink::isBusy() const
{
    return target_().isBusy();
}

void EthernetChassisLink::closeSessions()
{
    target_().closeSessions();
}

EthernetSettingsAccess* EthernetChassisLink::ethernetSettings()
{
    return target_().ethernetSettings();
}
