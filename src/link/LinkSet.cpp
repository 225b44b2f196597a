#include "link/LinkSet.h"

#include "link/UnavailableLinks.h"
#include "link/usb/USB_Control.h"

LinkSet::LinkSet()
    : usbFactory_([] { return std::make_unique<USB_Control>(); }),
      ethFactory_([] { return std::make_unique<UnavailableEthernetLink>(); }),
      eth2Factory_([] { return std::make_unique<UnavailableEthernetLink>(); })
{
}

LinkSet::~LinkSet() = default;

UsbLink& LinkSet::usb()
{
    if (!usb_)
        usb_ = usbFactory_();
    return *usb_;
}

EthernetLink& LinkSet::eth()
{
    if (!eth_)
        eth_ = ethFactory_();
    return *eth_;
}

EthernetLink& LinkSet::eth2()
{
    if (!eth2_)
        eth2_ = eth2Factory_();
    return *eth2_;
}

void LinkSet::reset()
{
    usb_.reset();
    eth_.reset();
    eth2_.reset();
}
