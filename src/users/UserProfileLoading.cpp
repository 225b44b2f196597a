/*
 * Checks a password against the permission database and turns the stored rows into log-in rights
 * and switch records. Rights are reset first, then the profile and its switch rows are read, and
 * only then is anything granted, so each early return leaves the reset state in force.
 */
#include "users/UserProfileLoading.h"

#include "model/ChassisModel.h"
#include "users/LogInState.h"
#include "users/PasswordHash.h"
#include "users/PermissionDatabase.h"
#include "users/ProfileRightsReset.h"

#include <QList>
#include <optional>

namespace {

const QString Yes = QStringLiteral("Yes");
const QString Admin = QStringLiteral("Admin");
constexpr int LowestInitialState = -1;
constexpr int HighestInitialState = 8;

// The state a row asks for, when its text is a whole number a switch can be set to;
// any other text asks for nothing, so no command is built from it.
std::optional<qint16> initialState(const QString& text)
{
    // The flag tells a real 0 from text that is no number, for which toInt also returns 0. So " 8
    // " gives 8, while "9", "1.5" and "" give nothing.
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (!number || value < LowestInitialState || value > HighestInitialState)
        return std::nullopt;
    return static_cast<qint16>(value);
}

// Without a row, the slot loses its labels and becomes active for any profile, while InitialState
// stays as the reset left it. With a row, a missing value leaves its field unchanged.
void applyRow(const SwitchRow* row, bool admin, RFSwitch& record)
{
    if (!row) {
        record.Name.clear();
        record.SwitchActive = True;
        for (QString& port : record.PortName)
            port.clear();
        return;
    }
    if (row->SwitchLabel)
        record.Name = *row->SwitchLabel;
    // Admin gets the switch whatever the row says. For others only the exact text "Yes" activates
    // it, so "yes" does not, and a missing value keeps the flag from the reset.
    if (row->SwitchActive || admin)
        record.SwitchActive = toFlag(admin || row->SwitchActive == Yes);
    if (row->InitialState)
        if (const std::optional<qint16> state = initialState(*row->InitialState))
            record.InitialState = *state;
    for (int port = 0; port < 8; ++port)
        if (row->PortLabel[port])
            record.PortName[port] = *row->PortLabel[port];
}

}

ProfileLoad LoadUserProfile(PermissionDatabase& database, const QString& name, const QString& password,
                            LogInState& login, ChassisModel& chassis, QString* engineError)
{
    if (engineError)
        engineError->clear();
    ResetProfileRights(login, chassis);
    const auto unreadable = [engineError](const DatabaseOutcome& read) {
        if (engineError)
            *engineError = read.error;
        return read.busy ? ProfileLoad::DatabaseBusy : ProfileLoad::DatabaseUnreadable;
    };

    std::optional<UserRow> profile;
    bool hasConnectColumn = false;
    if (const DatabaseOutcome read = database.readProfile(name, profile, &hasConnectColumn); !read)
        return unreadable(read);
    // An unknown name and a wrong password give the same result; a missing PWD is compared as an
    // empty string.
    if (!profile || !PasswordHash::matches(profile->PWD.value_or(QString()), password))
        return ProfileLoad::Refused;

    // Everything is read before anything is applied: a file that fails half-way grants nothing.
    QList<SwitchRow> rows;
    if (const DatabaseOutcome read = database.readSwitchRows(name, QStringLiteral("1"), rows); !read)
        return unreadable(read);

    const bool admin = name == Admin;
    login.ManualCommandsAllowed = toFlag(profile->Permissions == Yes || admin);
    // Admin has no exception here, unlike for manual commands: the column must be at position 3
    // and hold "Yes".
    login.AdditionalBoxAllowed = toFlag(hasConnectColumn && profile->ConnectAdditionalBox == Yes);
    for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot) {
        const QString number = QString::number(slot);
        const SwitchRow* first = nullptr;
        // The first stored row wins when a slot has duplicates. Numbers are compared as text, so
        // "01" does not match slot 1.
        for (const SwitchRow& row : rows)
            if (row.SwitchNumber == number) {
                first = &row;
                break;
            }
        applyRow(first, admin, chassis.Switches(slot));
    }
    return ProfileLoad::Loaded;
}
