#pragma once

#include "users/PermissionDatabase.h"
#include "users/profile/ProfileGridModel.h"

#include <QString>

// Everything the profile editor edits of one profile: its two rights and the tables of
// both boxes, and how they are loaded from and saved to the permission database.
class ProfileTables {
public:
    ProfileTables();

    ProfileGridModel& table(int box) { return box == 2 ? additional_ : main_; }
    const ProfileGridModel& table(int box) const { return box == 2 ? additional_ : main_; }

    // "User profile permitted to send manual commands" (Users.Permissions).
    bool manualCommands = false;
    // "Connect additional KV-610" (Users.ConnectAdditionalBox).
    bool additionalBox = false;

    // BuildProfileGrids: both tables with the defaults of `chassis`' slots.
    void BuildProfileGrids(const ChassisModel& chassis, const QString& modelName);

    // LoadProfileIntoGrids: the rights and stored switch rows of `profile` over the defaults.
    // Without a Users row for `profile` nothing changes; a value the database does not hold
    // leaves the default; of several rows for one switch the first counts.
    DatabaseOutcome LoadProfileIntoGrids(PermissionDatabase& database, const QString& profile);

    // The switch rows a save writes: both boxes, slots 1..SwitchCount, texts as shown.
    QList<SwitchRow> switchRowsToSave(const QString& profile) const;
    // SaveUserProfile: the rights (when `profile` has a Users row) and every switch row of the
    // profile replaced in one transaction, so a failure leaves the stored rows as they were.
    DatabaseOutcome SaveUserProfile(PermissionDatabase& database, const QString& profile) const;

    // Copies the values `rows` hold into the table of their box (rows of other boxes are skipped).
    static void applyStoredRows(ProfileGridModel& table, const QList<SwitchRow>& rows);

private:
    ProfileGridModel main_{1};
    ProfileGridModel additional_{2};
};
