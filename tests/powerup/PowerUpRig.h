#pragma once

#include "fixtures/CoreFixture.h"
#include "fixtures/UsbSimulator.h"

#include <QStringList>

// A core connected to kvx2-sim, run as a separate process, over HTTP or simulated USB, with
// the simulator's slot configuration also in the core's chassis model.
class PowerUpRig {
public:
    // `transport` "http" or "usb"; `codes` the slot type codes, 8 for a PELLAN attenuator.
    bool start(const QString& transport, const QList<int>& codes, const QStringList& extra = {});

    // The text commands the simulator received over the transport in use since start() or the last clear.
    QStringList received() const;
    void clearReceived() { seen_ = bus.sim.recordedCommands().size(); }
    // Sends `command` to the simulator as the chassis' own setting, outside what is checked.
    QString setOnChassis(const QString& command);

    UsbSimulator bus;
    CoreFixture f;

private:
    QString transport_;
    qsizetype seen_ = 0;
};
