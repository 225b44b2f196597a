#include "engine/CommandEngine.h"

#include "engine/AppCore.h"
#include "link/EventYield.h"

#include <exception>

namespace {
const QString NoReplyMarker = QStringLiteral("999");
const QString Failed = QStringLiteral("Failed");
}

CommandEngine::CommandEngine(AppCore& core) : core_(core) {}

QString CommandEngine::RunCommand(qint16 channel, const QString& command, bool show)
{
    try {
        return run(channel, command, show);
    } catch (const std::exception&) {
        core_.log.WriteLog(QStringLiteral("The Run command empty"), true);
        return Failed;
    }
}

QString CommandEngine::run(qint16 channel, const QString& rawCommand, bool show)
{
    ConnectionState& conn = core_.conn;
    QString reply = NoReplyMarker;
    QString status;

    if (rawCommand.isEmpty()) {
        core_.log.WriteLog(QStringLiteral("The Run command empty"), true);
        return Failed;
    }
    QString command = rawCommand.trimmed();

    if (isSet(conn.DemoMode)) {
        SelectedSwitch = static_cast<qint16>(demo.apply(command, core_.chassis));
        reply = QString::fromLatin1(DemoSimulation::Reply);
    } else if (isSet(conn.EthernetMode)) {
        EthernetLink& link = core_.ethernetLinkFor(channel);
        status = QString::number(link.Send_SCPI(command, reply));
    } else {
        if (conn.CurrentSN.isEmpty())
            return {};
        UsbLink& usb = core_.links.usb();
        if (usb.GetConnectionStatus() == 0)
            usb.Connect(conn.CurrentSN);
        command = command.toUpper();
        status = QString::number(usb.Send_SCPI(command, reply));
    }

    if (status == QLatin1String("0") && isSet(conn.UniversalFirmware)) {
        reply = QStringLiteral("0");
        status = QStringLiteral("1");
    }
    if (reply == NoReplyMarker && status == QLatin1String("0")) {
        core_.showDisconnect();
        return {};
    }
    if (reply.contains(QLatin1String("Unrecognized"))) {
        const QString text = QStringLiteral("Error: The command: ") + command
            + QStringLiteral(" is incorrect for this KV model");
        core_.log.WriteLog(text, true);
        if (show)
            core_.history.HistoryBoxUpdate(text);
        return {};
    }

    QString recorded = command;
    recorded.remove(QStringLiteral("PWD=;"));
    if (recorded.endsWith(QLatin1Char(';')))
        recorded.chop(1);

    const QString stamp = LogFile::stampPrefix();
    if (reply != NoReplyMarker) {
        if (show) {
            const QString tag = CommandSource == ManualCommandSource ? QStringLiteral(" [Manual Comm] ")
                                                                     : QStringLiteral(" [Other Settings] ");
            QString line = stamp + tag + QStringLiteral(" SCPI: ") + recorded + QStringLiteral("          Result: ") + reply;
            if (!isSet(conn.DemoMode))
                line += QStringLiteral(" Return: ") + status;
            core_.history.HistoryBoxUpdate(line);
            EventYield::once();
        }
        return reply;
    }
    core_.history.HistoryBoxUpdate(stamp + QStringLiteral(" SCPI: ") + recorded + QStringLiteral("    Result: Failed"));
    return Failed;
}
