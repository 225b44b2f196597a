#pragma once

#include "base/Flag.h"

#include <QString>

// Who is logged in and what the profile allows, as the log-in left it.
struct LogInState {
    QString PermissionFilePath;
    Flag ProfilesExist = False;
    Flag ProfileControlRequired = False;
    QString CurrentProfileName;
    Flag ManualCommandsAllowed = False;
    Flag AdditionalBoxAllowed = False;
    // Whether a log-in has succeeded since the connection was opened. Until one
    // has, closing the log-in window under profile control leaves no rights.
    Flag ProfileLoggedIn = False;
};
