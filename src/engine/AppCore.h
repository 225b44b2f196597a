#pragma once

#include "base/AppPaths.h"
#include "base/ApplicationExit.h"
#include "base/LogFile.h"
#include "base/OperatorPrompt.h"
#include "engine/ChassisActivity.h"
#include "engine/CommandEngine.h"
#include "engine/CommandGate.h"
#include "engine/HistoryBox.h"
#include "engine/ManualCommands.h"
#include "link/ConnectionState.h"
#include "link/LinkRouter.h"
#include "link/LinkSet.h"
#include "model/ChassisModel.h"
#include "model/DisplayState.h"
#include "model/FanGridModel.h"
#include "model/StatusGridModel.h"
#include "users/LogInState.h"

#include <functional>

// Everything the application shares while it runs: paths, connection state,
// links, chassis model, history and log, what the windows show, and the seams
// through which the core reaches the operator. Created once at start.
class AppCore {
public:
    AppCore(OperatorPrompt& prompt, ApplicationExit& exit);

    OperatorPrompt& prompt;
    ApplicationExit& exit;
    // Marks the link as lost; the connection manager installs the full procedure.
    std::function<void()> showDisconnect;

    AppPaths paths;
    ConnectionState conn;
    LinkSet links;
    LogFile log;
    HistoryBox history{log};
    ChassisModel chassis;
    DisplayState display;
    StatusGridModel statusGrid;
    FanGridModel fanGrid;
    LinkRouter router{conn, links};
    // Reads the log-in state below only when a command is sent.
    CommandGate gate{chassis, display, login};
    CommandEngine engine{conn, router, chassis, log, history, showDisconnect, gate, prompt};
    ManualCommands manual;
    ChassisActivity activity;

    QString TemplateVersion;
    QString ConfigFilePath;
    Flag FirmwareUpdating = False;

    // Whether the chassis chosen in the start window has been selected in the device list yet.
    Flag FirstSelectionDone = False;

    LogInState login;

    // The poll's exchanges run every second on a link of their own and leave the activity alone.
    QString RunCommand(qint16 channel, const QString& command, bool show)
    {
        if (channel == CommandEngine::PollChannel)
            return engine.RunCommand(channel, command, show);
        ChassisActivity::Scope busy(activity, QStringLiteral("Waiting for the chassis..."));
        return engine.RunCommand(channel, command, show);
    }

private:
    void markDisconnected();
};
