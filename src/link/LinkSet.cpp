#include "link/LinkSet.h"

#include "link/UnavailableLinks.h"
#include "link/ethernet/Etr_Ctrl.h"
#include "link/ethernet/Etr_Ctrl2.h"
#include "link/usb/USB_Control.h"

LinkSet::LinkSet()
    : usbFactory_([] { return std::make_unique<USB_Control>(); }),
      ethFactory_([this] { return std::make_unique<Etr_Ctrl>(operator_); }),
      eth2Factory_([this] { return std::make_unique<Etr_Ctrl2>(operator_); })
{
}

LinkSet::~LinkSet() = default;

UsbLink& LinkSet::usb()
{
    if (!usb_) {
        usb_ = usbFactory_();
        if (replyWaitMs_ > 0)
            usb_->setReplyWaitMs(replyWaitMs_);
    }
    return *usb_;
}

EthernetLink& LinkSet::eth()
{
    if (!eth_) {
        eth_ = ethFactory_();
        if (replyWaitMs_ > 0)
            eth_->setReplyWaitMs(replyWaitMs_);
    }
    return *eth_;
}

EthernetLink& LinkSet::eth2()
{
    if (!eth2_) {
        eth2_ = eth2Factory_();
        if (replyWaitMs_ > 0)
            eth2_->setReplyWaitMs(replyWaitMs_);
    }
    return *eth2_;
}

// References handed out earlier by usb(), eth() or eth2() dangle after this, so callers must fetch
// them again.
void LinkSet::reset()
{
    usb_.reset();
    eth_.reset();
    eth2_.reset();
}

void LinkSet::setReplyWaitMs(int ms)
{
    replyWaitMs_ = ms;
    if (ms <= 0)
        return;
    if (usb_)
        usb_->setReplyWaitMs(ms);
    if (eth_)
        eth_->setReplyWaitMs(ms);
    if (eth2_)
        eth2_->setReplyWaitMs(ms);
}
