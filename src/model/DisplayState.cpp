/*
 * Stores what the windows show and then signals the change, in that order, so that a directly
 * connected receiver already reads the new values. The link texts and the connection status share
 * one signal, as do the device list and its selected index.
 */
#include "model/DisplayState.h"

void DisplayState::setModelName(const QString& name)
{
    modelName_ = name;
    emit modelNameChanged();
}

void DisplayState::setConnectionStatus(const QString& text, const QColor& color)
{
    connectionStatus_ = text;
    connectionStatusColor_ = color;
    emit connectionChanged();
}

void DisplayState::setLinkTexts(const QString& protocol, const QString& ipAddress, const QString& password)
{
    protocol_ = protocol;
    ipAddress_ = ipAddress;
    password_ = password;
    emit connectionChanged();
}

void DisplayState::setDeviceList(const QStringList& entries)
{
    deviceList_ = entries;
    // An index into the old list could point at an unrelated entry, so the selection is dropped.
    deviceListIndex_ = -1;
    emit deviceListChanged();
}

void DisplayState::addDeviceListEntry(const QString& entry)
{
    if (deviceList_.contains(entry))
        return;
    deviceList_.append(entry);
    emit deviceListChanged();
}

void DisplayState::setDeviceListIndex(int index)
{
    // With three entries, 0 to 2 are kept and anything else becomes -1, so the list must be filled
    // first.
    deviceListIndex_ = (index >= 0 && index < deviceList_.size()) ? index : -1;
    emit deviceListChanged();
}

void DisplayState::clearDeviceList()
{
    deviceList_.clear();
    deviceListIndex_ = -1;
    emit deviceListChanged();
}

void DisplayState::setKeyToolTip(int key, const QString& tip)
{
    if (key < 0 || key >= static_cast<int>(keyToolTips_.size()))
        return;
    keyToolTips_[static_cast<size_t>(key)] = tip;
    emit keyToolTipsChanged();
}

void DisplayState::setCaption(const QString& caption)
{
    caption_ = caption;
    emit captionChanged();
}
