/*
 * Launches the simulator with a fixed identity, publishes its socket through the environment and
 * picks commands out of its record.
 */
#include "GatewayChassis.h"

#include "fixtures/SimulatorProcess.h"

namespace GatewayChassis {

bool start(SimulatorProcess& sim, const QString& socketPath, const QStringList& extra)
{
    const QStringList options{QStringLiteral("--hid-socket"),  socketPath,
                              QStringLiteral("--usb-serials"), Serial,
                              QStringLiteral("--model"),       Model,
                              QStringLiteral("--firmware"),    Firmware,
                              QStringLiteral("--config"),      QStringLiteral("44;44;44;44;44;44;44;44;44;44;44;44")};
    // The variable is set only after a successful start; processes launched later inherit it.
    if (!sim.start(options + extra))
        return false;
    qputenv("KVX2_HID_SIM", socketPath.toLocal8Bit());
    return true;
}

QStringList received(const SimulatorProcess& sim, const QString& text)
{
    QStringList found;
    // The prefix is four characters long, so mid(4) leaves the bare command.
    for (const QString& line : sim.recordedCommands())
        if (line.startsWith(QLatin1String("usb\t")) && line.contains(text, Qt::CaseInsensitive))
            found.append(line.mid(4));
    return found;
}

}
