#pragma once

#include <QString>
#include <QStringList>

class SimulatorProcess;

// The simulated USB chassis the gateway's suites serve: twelve SP4T slots, so that each of
// many clients has a slot of its own, and an identity of known parts.
namespace GatewayChassis {

inline const QString Serial = QStringLiteral("11912290001");
inline const QString Model = QStringLiteral("KV-X2-24");
inline const QString Firmware = QStringLiteral("A7-ID64");

// What "*IDN?" is to answer for that chassis.
inline QString identity()
{
    return QStringLiteral("Halvorn,") + Model + QLatin1Char(',') + Serial + QLatin1Char(',') + Firmware;
}

// Starts `sim` as that chassis on the USB socket `socketPath` (which KVX2_HID_SIM then names
// for the processes the suite starts), with `extra` options.
bool start(SimulatorProcess& sim, const QString& socketPath, const QStringList& extra = {});

// The commands the chassis received over USB that contain `text`.
QStringList received(const SimulatorProcess& sim, const QString& text);

}
