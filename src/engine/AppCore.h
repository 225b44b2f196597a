#pragma once

#include "engine/CommandEngine.h"
#include "engine/HistoryBox.h"
#include "engine/LogFile.h"
#include "engine/ManualCommands.h"
#include "link/ConnectionState.h"
#include "link/LinkSet.h"
#include "model/AppPaths.h"
#include "model/ApplicationExit.h"
#include "model/ChassisModel.h"
#include "model/DisplayState.h"
#include "model/FanGridModel.h"
#include "model/OperatorPrompt.h"
#include "model/StatusGridModel.h"

#include <functional>

// Everything the application shares while it runs: paths, connection state,
// links, chassis model, history and log, what the windows show, and the seams
// through which the core reaches the operator. Created once at start.
class AppCore {
public:
    AppCore(OperatorPrompt& prompt, ApplicationExit& exit);

    AppPaths paths;
    ConnectionState conn;
    LinkSet links;
    LogFile log;
    HistoryBox history{log};
    ChassisModel chassis;
    DisplayState display;
    StatusGridModel statusGrid;
    FanGridModel fanGrid;
    CommandEngine engine{*this};
    ManualCommands manual;
    OperatorPrompt& prompt;
    ApplicationExit& exit;

    QString TemplateVersion;
    QString ConfigFilePath;
    QString ConfigFileName;
    int SelectedCustomTab = 0;
    Flag FirmwareUpdating = False;

    // Main window: slots whose initial states apply (24 in demo mode, SwitchCount
    // when connected, 0 while not connected), and whether the chassis chosen in
    // the start window has been selected in the device list yet.
    qint16 KnownSlotCount = 0;
    Flag FirstSelectionDone = False;

    // Log-in state: who is logged in and what the profile allows.
    QString PermissionFilePath;
    Flag ProfilesExist = False;
    Flag ProfileControlRequired = False;
    QString CurrentProfileName;
    Flag ManualCommandsAllowed = False;
    Flag AdditionalBoxAllowed = False;

    // Marks the link as lost; the connection manager installs the full procedure.
    std::function<void()> showDisconnect;

    // Etr_Ctrl, or for the poll over Telnet Etr_Ctrl2 set to the same chassis.
    EthernetLink& ethernetLinkFor(qint16 channel);
    // True when the link that `channel` would use is in the middle of an exchange.
    bool linkBusy(qint16 channel);

    QString RunCommand(qint16 channel, const QString& command, bool show)
    {
        return engine.RunCommand(channel, command, show);
    }

private:
    void markDisconnected();
};
