#pragma once

#include "engine/ChassisConnections.h"
#include "engine/service/SessionView.h"

#include <QString>

#include <functional>

class DiscoveryService;

// Decides which chassis the application talks to: connects over USB or
// Ethernet, marks a lost link, and builds the device list (ComboListSN).
// While it lives, core.showDisconnect runs its ShowDisconnect.
class ConnectionManager final : public ChassisConnections {
public:
    explicit ConnectionManager(AppCore& core);
    explicit ConnectionManager(SessionView core) : ConnectionManager(core.session()) {}
    ~ConnectionManager() override;
    ConnectionManager(const ConnectionManager&) = delete;
    ConnectionManager& operator=(const ConnectionManager&) = delete;

    // The network search that FindSNList runs; optional (no search without it).
    void setDiscovery(DiscoveryService* discovery) { discovery_ = discovery; }

    // Closes the sequence window when the link is lost; set by the window layer.
    void setSequenceWindowUnloader(std::function<void()> unload) { unloadSequenceWindow_ = std::move(unload); }

    void Connect_USB(const QString& serialNumber) override;
    void Connect_Ethernet(QString& serialNumber) override;
    void ShowDisconnect();
    void FindSNList() override;
    void FindIPSNList();

private:
    // Lists every attached USB chassis of this family; returns how many serial numbers the link reported.
    int listUsbChassis();

    AppCore& core_;
    DiscoveryService* discovery_ = nullptr;
    std::function<void()> unloadSequenceWindow_;
    std::function<void()> previousShowDisconnect_;
    // The chassis connected last and its link ("11912290001 over HTTP"), named when it is lost.
    QString chassisInUse_;
    bool disconnecting_ = false;
};
