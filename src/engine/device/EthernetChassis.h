#pragma once

#include "engine/service/SessionView.h"

#include <QString>

class EthernetSettingsAccess;

// The chassis whose network settings the Ethernet configuration dialog shows, reached over
// whichever link the application uses: its settings, its identity and its firmware text.
class EthernetChassis {
public:
    virtual ~EthernetChassis() = default;
    // The settings commands of the link; nullptr when the link cannot reach them.
    virtual EthernetSettingsAccess* settings() = 0;
    // Model name and serial number, empty when not read.
    virtual void readIdentity(QString& modelName, QString& serialNumber) = 0;
    // The text that tells whether the chassis serves SSH; empty when not read.
    virtual QString firmwareText() = 0;
    virtual bool overUsb() const = 0;
    // Whether a USB chassis answers now (always false over Ethernet).
    virtual bool usbChassisAnswers() = 0;
};

// A chassis serves SSH (and then restarts its whole processor after a store) when its
// firmware text names model ID 101.
bool firmwareSupportsSsh(const QString& firmwareText);

// The application's chassis: over Ethernet (Etr_Ctrl) while the connection state says so,
// else over USB (USB_Control), decided at each call.
class LinkEthernetChassis final : public EthernetChassis {
public:
    explicit LinkEthernetChassis(AppCore& core) : core_(core) {}
    explicit LinkEthernetChassis(SessionView core) : LinkEthernetChassis(core.session()) {}
    EthernetSettingsAccess* settings() override;
    // Over USB the serial number read becomes the current serial number as well.
    void readIdentity(QString& modelName, QString& serialNumber) override;
    // Over Ethernet the "Firmware?" reply; over USB the printable form of the firmware record.
    QString firmwareText() override;
    bool overUsb() const override;
    bool usbChassisAnswers() override;

private:
    AppCore& core_;
};
