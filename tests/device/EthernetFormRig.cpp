/*
 * A simulator is started and the core's USB or HTTP link pointed at it, then the form is opened
 * and the commands that arrived are read back. start() has to come before openForm(), because the
 * form loads its settings through that link.
 */
#include "EthernetFormRig.h"

#include "fixtures/EthernetLinkSetup.h"
#include "link/ethernet/Etr_Ctrl.h"

#include <QRegularExpression>
#include <QSignalSpy>

bool EthernetFormRig::start(Link which, const QStringList& simArguments, const QString& devicePassword)
{
    link = which;
    if (link == Link::Usb) {
        if (!bus.start(simArguments, QStringLiteral("SN1")))
            return false;
        // The factory has to be in place before usb() is asked for a link, so that the simulated
        // one is used.
        fx.core.links.setUsbFactory([] { return UsbSimulator::link(); });
        fx.core.conn.EthernetMode = False;
        fx.core.conn.CurrentSN = QStringLiteral("SN1");
        return fx.core.links.usb().Connect(QStringLiteral("SN1")) == 1;
    }
    if (!bus.sim.start(QStringList{QStringLiteral("--http"), QStringLiteral("0")} + simArguments))
        return false;
    fx.core.conn.EthernetMode = True;
    auto& eth = static_cast<Etr_Ctrl&>(fx.core.links.eth());
    aimAtSimulator(eth, bus.sim, ProtocolHttp, bus.sim.scratchPath(QStringLiteral("known_hosts")));
    eth.DevicePWD = devicePassword;
    return true;
}

bool EthernetFormRig::openForm()
{
    EthernetStoreTimings timings;
    timings.resetCpuWaitMs = 10;
    timings.configReadIntervalMs = 5;
    form = std::make_unique<EthernetForm>(fx.core, chassis, restart, timings);
    // The spy is attached before the form is shown, so a load beginning with show() cannot finish
    // unnoticed.
    QSignalSpy loaded(&form->session(), &EthernetConfigSession::loadedChanged);
    form->show();
    return loaded.wait(15000) && !form->session().busy();
}

QStringList EthernetFormRig::received() const
{
    const QString prefix = link == Link::Usb ? QStringLiteral("usb\t") : QStringLiteral("http\t");
    // Cuts a closing password field off a command: "X;PWD=pw;" becomes "X".
    static const QRegularExpression password(QStringLiteral(";PWD=[^;]*;$"));
    QStringList commands;
    for (const QString& line : bus.sim.recordedCommands()) {
        if (!line.startsWith(prefix))
            continue;
        QString command = line.mid(prefix.size());
        command.remove(password);
        commands.append(command);
    }
    return commands;
}

QStringList EthernetFormRig::receivedSinceMark() const
{
    return received().mid(marked_);
}
