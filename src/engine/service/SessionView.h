#pragma once

#include "base/AppPaths.h"
#include "base/ApplicationExit.h"
#include "base/LogFile.h"
#include "base/OperatorPrompt.h"
#include "engine/ChassisActivity.h"
#include "engine/CommandGate.h"
#include "engine/HistoryBox.h"
#include "engine/ManualCommands.h"
#include "link/ConnectionState.h"
#include "model/ChassisModel.h"
#include "model/DisplayState.h"
#include "model/FanGridModel.h"
#include "model/StatusGridModel.h"
#include "users/LogInState.h"

#include <functional>

class AppCore;
class ChassisService;

// The part of the session a window reaches: what it shows and edits, the operator's seams and the
// command path of the manual and switching exchanges. It leaves out the links, the router and the
// engine, and shows the connection state read-only; what changes the connection goes through
// the engine's operations that take this view. A bundle of references, copied freely, valid as
// long as the session.
class SessionView {
public:
    // Deliberately implicit: wherever the whole session is at hand, its view is too.
    SessionView(AppCore& core);  // NOLINT(google-explicit-constructor)
    explicit SessionView(ChassisService& service);

    OperatorPrompt& prompt;
    ApplicationExit& exit;
    // Marks the link as lost (the connection manager's full procedure once installed).
    std::function<void()>& showDisconnect;

    const AppPaths& paths;
    const ConnectionState& conn;
    LogFile& log;
    HistoryBox& history;
    ChassisModel& chassis;
    DisplayState& display;
    StatusGridModel& statusGrid;
    FanGridModel& fanGrid;
    CommandGate& gate;
    ManualCommands& manual;
    ChassisActivity& activity;
    LogInState& login;
    Flag& FirmwareUpdating;
    Flag& FirstSelectionDone;

    // A command on the application's path, the chassis marked busy while it runs.
    QString RunCommand(qint16 channel, const QString& command, bool show) const;

    // For the engine's operations that take this view: the whole session behind it. Windows
    // never name its type.
    AppCore& session() const { return core_; }

private:
    AppCore& core_;
};
