/*
 * Carries a profile's two rights and its switch rows between the permission database and the
 * tables of the two boxes. BuildProfileGrids has to run first: it creates the rows, and
 * applyStoredRows accepts no slot beyond that row count. Loading then lays stored values over the
 * defaults, and saving reads the cells back into full rows for both boxes, whether or not the
 * additional box is connected.
 */
#include "users/profile/ProfileTables.h"

#include <QSet>

using namespace ProfileColumns;

namespace {
const QString Yes = QStringLiteral("Yes");

void copyIfStored(ProfileGridModel& table, int slot, int column, const StoredText& value)
{
    if (value)
        table.setCellText(slot, column, *value);
}
}

ProfileTables::ProfileTables() = default;

void ProfileTables::BuildProfileGrids(const ChassisModel& chassis, const QString& modelName)
{
    main_.build(chassis, modelName);
    additional_.build(chassis, modelName);
}

void ProfileTables::applyStoredRows(ProfileGridModel& table, const QList<SwitchRow>& rows)
{
    const QString box = QString::number(table.box());
    QSet<int> done;
    for (const SwitchRow& row : rows) {
        if (row.BoxNo != box)
            continue;
        // The lookup is by the exact text of the slot number: "05" or " 5" is no slot.
        bool isNumber = false;
        const int slot = row.SwitchNumber.toInt(&isNumber);
        if (!isNumber || row.SwitchNumber != QString::number(slot) || slot < 1 || slot > table.switchCount()
            || done.contains(slot))
            continue;
        // The slot counts as done even if this row holds no values, so a later row for it cannot
        // fill the gaps.
        done.insert(slot);
        copyIfStored(table, slot, Label, row.SwitchLabel);
        copyIfStored(table, slot, Active, row.SwitchActive);
        copyIfStored(table, slot, InitialState, row.InitialState);
        for (int port = 0; port < int(row.PortLabel.size()); ++port)
            copyIfStored(table, slot, FirstPort + port, row.PortLabel[size_t(port)]);
    }
}

DatabaseOutcome ProfileTables::LoadProfileIntoGrids(PermissionDatabase& database, const QString& profile)
{
    std::optional<UserRow> user;
    DatabaseOutcome outcome = database.readProfile(profile, user);
    // A missing user is no failure: the successful outcome goes back with rights and tables
    // unchanged.
    if (!outcome || !user)
        return outcome;
    // Only the exact text "Yes" gives a right; any other text turns it off.
    manualCommands = user->Permissions == Yes;
    additionalBox = user->ConnectAdditionalBox == Yes;
    for (ProfileGridModel* table : {&main_, &additional_}) {
        QList<SwitchRow> rows;
        outcome = database.readSwitchRows(profile, QString::number(table->box()), rows);
        if (!outcome)
            return outcome;
        applyStoredRows(*table, rows);
    }
    return outcome;
}

QList<SwitchRow> ProfileTables::switchRowsToSave(const QString& profile) const
{
    QList<SwitchRow> rows;
    for (const ProfileGridModel* table : {&main_, &additional_}) {
        for (int slot = 1; slot <= table->switchCount(); ++slot) {
            SwitchRow row;
            row.ProfileName = profile;
            row.BoxNo = QString::number(table->box());
            // The slot is saved, not the shown number: slot 3 of box 2 shows 15 but is stored as
            // box "2", switch "3", the form applyStoredRows looks for.
            row.SwitchNumber = QString::number(slot);
            row.SwitchLabel = table->cellText(slot, Label);
            row.SwitchActive = table->cellText(slot, Active);
            row.InitialState = table->cellText(slot, InitialState);
            for (int port = 0; port < int(row.PortLabel.size()); ++port)
                row.PortLabel[size_t(port)] = table->cellText(slot, FirstPort + port);
            rows.append(row);
        }
    }
    return rows;
}

DatabaseOutcome ProfileTables::SaveUserProfile(PermissionDatabase& database, const QString& profile) const
{
    return database.SaveUserProfile(profile, manualCommands, additionalBox, switchRowsToSave(profile));
}
