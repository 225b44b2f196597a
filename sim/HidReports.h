#pragma once

#include <QByteArray>
#include <QList>

class Chassis;
class SimulatorCore;

// Answers one USB HID output report of a chassis. Reports are 65 bytes: byte 0 is the report ID (0),
// byte 1 the opcode, then arguments; the reply echoes the opcode in byte 1 with its payload from byte 2.
class HidReports {
public:
    static constexpr int kReportSize = 65;

    // The input reports the chassis sends back, in order (noise reports first when the faults ask
    // for them); empty when the chassis stays silent.
    static QList<QByteArray> answer(SimulatorCore& core, Chassis& chassis, const QByteArray& request);

private:
    static QByteArray payload(SimulatorCore& core, Chassis& chassis, const QByteArray& request, bool& answered);
    static QByteArray textCommand(SimulatorCore& core, Chassis& chassis, const QByteArray& request, bool& answered);
    static QList<QByteArray> bootLoaderAnswer(SimulatorCore& core, Chassis& chassis, const QByteArray& request);
};
