/*
 * Builds device list entries and parses them back, both directions sharing the same link tags.
 */
#include "link/DeviceListEntry.h"

namespace DeviceListEntry {

namespace {
const QString UsbTag = QStringLiteral(" - USB");
const QString NetworkTag = QStringLiteral(" - IP");

// Cuts out the first match only; text without the tag comes back unchanged.
QString withoutFirst(const QString& entry, const QString& tag)
{
    QString text = entry;
    const qsizetype at = text.indexOf(tag);
    if (at >= 0)
        text.remove(at, tag.size());
    return text;
}
}

QString usb(const QString& serialNumber)
{
    return serialNumber + UsbTag;
}

QString network(const QString& serialNumber, const QString& model)
{
    return serialNumber + QStringLiteral("   ") + model + QStringLiteral("   ") + NetworkTag;
}

Parsed parse(const QString& entry)
{
    if (entry == QLatin1String(Demo))
        return {Kind::Demo, {}};
    if (entry.contains(QLatin1String("usb"), Qt::CaseInsensitive))
        return {Kind::Usb, withoutFirst(entry, UsbTag)};
    if (entry == QLatin1String(PromptEthernet))
        return {Kind::PromptEthernet, {}};
    // "123   KV    - IP" becomes "123   KV   ": the spaces after the model stay, so the result is
    // not a bare serial number.
    return {Kind::Network, withoutFirst(entry, NetworkTag)};
}

}
