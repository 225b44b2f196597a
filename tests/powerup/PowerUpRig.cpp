/*
 * Starts the simulator process with one type code per slot, fills the core's chassis model from
 * the same list and points the core's USB or Ethernet link at the simulator. start() has to run
 * first: it records the transport by which received() picks its log lines and setOnChassis() its
 * link. received() reads the simulator's log past a mark, and setOnChassis() moves that mark once
 * its own command is through.
 */
#include "PowerUpRig.h"

#include "fixtures/EthernetLinkSetup.h"
#include "link/ethernet/Etr_Ctrl.h"
#include "model/SwitchTypes.h"

bool PowerUpRig::start(const QString& transport, const QList<int>& codes, const QStringList& extra)
{
    transport_ = transport;
    QStringList codeTexts;
    ChassisModel& chassis = f.core.chassis;
    for (int slot = 1; slot <= codes.size(); ++slot) {
        codeTexts.append(QString::number(codes.at(slot - 1)));
        // Slots are numbered from 1 but the table is indexed from 0: codes {1, 4, 8} put slot "3"
        // with the type name of code 8 at index 2.
        chassis.SlotTable[static_cast<size_t>(slot - 1)] = {QString::number(slot), TypeNameOfCode(codeTexts.last())};
    }
    chassis.SwitchCount = static_cast<qint16>(codes.size());
    const QStringList config{QStringLiteral("--config"), codeTexts.join(QLatin1Char(';'))};
    f.core.conn.DemoMode = False;
    f.core.conn.IsConnected = True;
    if (transport == QLatin1String("usb")) {
        if (!bus.start(config + extra, QStringLiteral("SN1")))
            return false;
        f.core.conn.EthernetMode = False;
        f.core.conn.CurrentSN = QStringLiteral("SN1");
        f.core.links.setUsbFactory([] { return UsbSimulator::link(); });
        return true;
    }
    if (!bus.sim.start(QStringList{QStringLiteral("--http"), QStringLiteral("0")} + config + extra))
        return false;
    f.core.conn.EthernetMode = True;
    aimAtSimulator(dynamic_cast<Etr_Ctrl&>(f.core.links.eth()), bus.sim, ProtocolHttp,
                   bus.sim.scratchPath(QStringLiteral("known_hosts")));
    return true;
}

QStringList PowerUpRig::received() const
{
    QStringList commands;
    const QString prefix = transport_ + QLatin1Char('\t');
    // Lines before the mark are skipped, then the transport name and the tab are cut off, so
    // callers compare bare command texts.
    for (const QString& line : bus.sim.recordedCommands().mid(seen_))
        // Binary reports ("#41": opening the USB link reads identity and firmware) are not the commands looked for.
        if (line.startsWith(prefix) && !line.mid(prefix.size()).startsWith(QLatin1Char('#')))
            commands.append(line.mid(prefix.size()));
    return commands;
}

QString PowerUpRig::setOnChassis(const QString& command)
{
    QString reply;
    if (transport_ == QLatin1String("usb")) {
        const auto link = UsbSimulator::link();
        link->Connect(QStringLiteral("SN1"));
        link->Send_SCPI(command, reply);
    } else {
        f.core.links.eth().Send_SCPI(command, reply);
    }
    clearReceived();
    return reply;
}
