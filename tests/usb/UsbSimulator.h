#pragma once

#include "fixtures/SimulatorProcess.h"
#include "link/usb/USB_Control.h"

#include <QStringList>
#include <memory>

// kvx2-sim with chassis on its simulated USB bus, and KVX2_HID_SIM pointing the HID backend at it.
class UsbSimulator {
public:
    // Starts the simulator with chassis "SN1,SN2" (or `serials`) plus `extra` options.
    bool start(const QStringList& extra = {}, const QString& serials = QStringLiteral("SN1,SN2"));

    // A fresh link on the simulator; waits shortened for speed unless real ones are asked for.
    static std::unique_ptr<USB_Control> link(int shortWaitMs = 150, int longWaitMs = 300);

    // Commands the simulator received over USB, in order ("#<opcode> <bytes>" for binary reports).
    QStringList usbRecord() const;

    SimulatorProcess sim;
};
