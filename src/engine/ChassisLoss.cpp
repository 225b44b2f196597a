#include "engine/ChassisLoss.h"

#include "base/LogFile.h"
#include "engine/AppCore.h"
#include "link/LinkContract.h"

namespace ChassisLoss {

QString historyLine(const QString& stamp, const QString& chassis)
{
    const QString who =
        chassis.trimmed().isEmpty() ? QStringLiteral("the chassis") : QStringLiteral("chassis ") + chassis;
    return stamp + QStringLiteral(" Connection lost: ") + who + QStringLiteral(" no longer answers");
}

void record(AppCore& core, const QString& chassis)
{
    // HistoryBoxUpdate copies the line into the log.
    core.history.HistoryBoxUpdate(historyLine(LogFile::stampPrefix(), chassis));
    // An empty grid has no earlier readings, so its mark is set to false.
    core.statusGrid.setLastKnown(!core.statusGrid.rows().isEmpty());
    core.fanGrid.setLastKnown(!core.fanGrid.cells().isEmpty());
}

QString chosenLine(const QString& stamp, const QString& chassis)
{
    return stamp + QStringLiteral(" Chassis chosen: ") + chassis;
}

void recordChosen(AppCore& core, const QString& chassis)
{
    core.history.HistoryBoxUpdate(chosenLine(LogFile::stampPrefix(), chassis));
}

bool sshSessionBroke(AppCore& core)
{
    if (!isSet(core.conn.EthernetMode) || !core.links.hasEth())
        return false;
    // An SSH exchange closes its session when the peer is gone, and a session that could not be
    // opened again stays closed: whatever text came back, no chassis answered it.
    const EthernetLink& eth = core.links.eth();
    return eth.PreferedProtocol == ProtocolSsh && !isSet(eth.SshIsOpen);
}

bool unanswered(AppCore& core, const QString& reply)
{
    const ConnectionState& conn = core.conn;
    if (isSet(conn.DemoMode))
        return false;
    if (!isSet(conn.IsConnected) || reply == QLatin1String("Failed"))
        return true;
    if (!isSet(conn.EthernetMode))
        return false;
    return reply == QLatin1String(EthernetNoAnswer) || sshSessionBroke(core);
}

QString missingReply(AppCore& core, const QString& reply)
{
    if (!unanswered(core, reply))
        return {};
    if (!isSet(core.conn.IsConnected))
        return QStringLiteral("the connection to the chassis is lost");
    return QStringLiteral("the chassis did not answer");
}

}
