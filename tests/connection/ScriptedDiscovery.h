#pragma once

#include "link/DiscoveryService.h"

#include <QString>
#include <QStringList>

// A network search that "receives" the scripted replies as soon as it is started.
class ScriptedDiscovery final : public DiscoveryService {
public:
    explicit ScriptedDiscovery(QString& discoveryText) : text_(discoveryText) {}
    QStringList replies;
    int searches = 0;
    int closes = 0;
    void prepareAndSearch() override
    {
        ++searches;
        for (const QString& reply : std::as_const(replies))
            text_ += reply + QStringLiteral("\r\n");
    }
    void closeReceiver() override { ++closes; }

private:
    QString& text_;
};

// A discovery reply in the chassis' own layout.
inline QString discoveryReply(const QString& model, const QString& serial, const QString& addressLine)
{
    return QStringLiteral("Model Name: ") + model + QStringLiteral("\r\nSerial Number: ") + serial
        + QStringLiteral("\r\n") + addressLine + QStringLiteral("\r\nSubnet Mask= 255.0.0.0\r\nNetwork Gateway= 127.0.0.1\r\nMac Address= 00-11-22-33-44-55\r\n");
}
