#pragma once

#include <QString>

class AppCore;
class DiscoveryService;

// Decides which chassis the application talks to: connects over USB or
// Ethernet, marks a lost link, and builds the device list (ComboListSN).
class ConnectionManager {
public:
    explicit ConnectionManager(AppCore& core);
    ~ConnectionManager();

    // The network search that FindSNList runs; optional (no search without it).
    void setDiscovery(DiscoveryService* discovery) { discovery_ = discovery; }

    void Connect_USB(const QString& serialNumber);
    void Connect_Ethernet(QString& serialNumber);
    void ShowDisconnect();
    void FindSNList();
    void FindIPSNList();

private:
    AppCore& core_;
    DiscoveryService* discovery_ = nullptr;
};
