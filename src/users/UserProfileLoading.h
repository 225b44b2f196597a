#pragma once

#include <QString>

class ChassisModel;
class PermissionDatabase;
struct LogInState;

// What a log-in against the database came to.
enum class ProfileLoad {
    Loaded,              // the profile exists and the password matched; its rights and switch rows are in force
    Refused,             // no such profile, or a wrong password
    DatabaseUnreadable,  // the database could not be read; `engineError` says why
    DatabaseBusy         // another process holds the database locked; `engineError` says so
};

// Loads profile `name` into the log-in state and the switch records of slots
// 1..24 when `password` is its password. The rights and switch flags are reset
// first, so a refused log-in leaves every switch inactive and manual commands off.
ProfileLoad LoadUserProfile(PermissionDatabase& database, const QString& name, const QString& password,
                            LogInState& login, ChassisModel& chassis, QString* engineError = nullptr);
