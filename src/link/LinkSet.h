#pragma once

#include "link/LinkContract.h"
#include "link/LinkOperator.h"

#include <functional>
#include <memory>

// Owns the one USB link, the main Ethernet link (Etr_Ctrl) and the poll's
// second Telnet link (Etr_Ctrl2); each is created on first use by its factory.
class LinkSet {
public:
    using UsbFactory = std::function<std::unique_ptr<UsbLink>()>;
    using EthernetFactory = std::function<std::unique_ptr<EthernetLink>()>;

    LinkSet();
    ~LinkSet();

    void setUsbFactory(UsbFactory factory) { usbFactory_ = std::move(factory); }
    void setEthernetFactory(EthernetFactory factory) { ethFactory_ = std::move(factory); }
    void setPollEthernetFactory(EthernetFactory factory) { eth2Factory_ = std::move(factory); }
    // The state, prompt and exit that the default Ethernet links report through.
    void setOperator(LinkOperator op) { operator_ = op; }

    UsbLink& usb();        // USB_Control
    EthernetLink& eth();   // Etr_Ctrl
    EthernetLink& eth2();  // Etr_Ctrl2
    // A USB link of its own for a short job (listing the attached chassis) that must not disturb USB_Control.
    std::unique_ptr<UsbLink> newUsbLink() const { return usbFactory_(); }
    bool hasUsb() const { return usb_ != nullptr; }
    bool hasEth() const { return eth_ != nullptr; }
    bool hasEth2() const { return eth2_ != nullptr; }

    // Drops every link object; the next use creates fresh ones.
    void reset();

    // How long the links wait for each reply, for those made now and later (ms > 0).
    void setReplyWaitMs(int ms);

private:
    LinkOperator operator_;
    UsbFactory usbFactory_;
    EthernetFactory ethFactory_;
    EthernetFactory eth2Factory_;
    std::unique_ptr<UsbLink> usb_;
    std::unique_ptr<EthernetLink> eth_;
    std::unique_ptr<EthernetLink> eth2_;
    int replyWaitMs_ = 0;
};
