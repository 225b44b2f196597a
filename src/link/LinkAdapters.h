#pragma once

#include "link/ChassisLink.h"
#include "link/LinkContract.h"

#include <functional>

class LinkSet;

// USB_Control (or whatever USB link LinkSet creates) behind ChassisLink. The USB link is
// looked up at each call, so that a LinkSet reset or a test's factory takes effect at once.
class UsbChassisLink final : public ChassisLink {
public:
    explicit UsbChassisLink(LinkSet& links) : links_(links) {}

    LinkCapabilities capabilities() const override;
    void openIfClosed(const QString& serialNumber) override;
    LinkExchange send(const QString& command) override;
    // A USB link not created yet has nothing under way.
    bool isBusy() const override;
    EthernetSettingsAccess* ethernetSettings() override;
    UsbFirmwareAccess* firmwareAccess() override;

private:
    LinkSet& links_;
};

// An Ethernet link (HTTP, Telnet or SSH, as its PreferedProtocol says) behind ChassisLink.
// `target` picks the link at each call: Etr_Ctrl, or for the poll over Telnet Etr_Ctrl2.
class EthernetChassisLink final : public ChassisLink {
public:
    explicit EthernetChassisLink(std::function<EthernetLink&()> target) : target_(std::move(target)) {}

    LinkCapabilities capabilities() const override;
    LinkExchange send(const QString& command) override;
    bool isBusy() const override;
    void closeSessions() override;
    EthernetSettingsAccess* ethernetSettings() override;

private:
    std::function<EthernetLink&()> target_;
};
