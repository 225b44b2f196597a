/*
 * Binds a window's view to the members of a live AppCore. Nothing is copied, so a change made
 * through the view is a change to the session, and RunCommand() can be const while the session
 * behind it changes.
 */
#include "engine/service/SessionView.h"

#include "engine/AppCore.h"
#include "engine/service/ChassisService.h"

SessionView::SessionView(AppCore& core)
    : prompt(core.prompt), exit(core.exit), showDisconnect(core.showDisconnect), paths(core.paths), conn(core.conn),
      log(core.log), history(core.history), chassis(core.chassis), display(core.display), statusGrid(core.statusGrid),
      fanGrid(core.fanGrid), gate(core.gate), manual(core.manual), activity(core.activity), login(core.login),
      FirmwareUpdating(core.FirmwareUpdating), FirstSelectionDone(core.FirstSelectionDone), core_(core)
{
}

SessionView::SessionView(ChassisService& service) : SessionView(service.sessionCore()) {}

QString SessionView::RunCommand(qint16 channel, const QString& command, bool show) const
{
    return core_.RunCommand(channel, command, show);
}
