#pragma once

#include <QString>

// Finding and connecting a chassis, as the main window's session asks for it:
// ConnectionManager does it for the application, a test gives its own chassis.
class ChassisConnections {
public:
    virtual ~ChassisConnections() = default;
    // Rebuilds the device list.
    virtual void FindSNList() = 0;
    virtual void Connect_USB(const QString& serialNumber) = 0;
    // `serialNumber` becomes the serial number the chassis answered with.
    virtual void Connect_Ethernet(QString& serialNumber) = 0;
};
