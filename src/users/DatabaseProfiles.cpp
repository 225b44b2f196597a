#include "users/DatabaseProfiles.h"

#include "users/AccessFileProbe.h"
#include "users/LogInState.h"
#include "users/PermissionDatabase.h"
#include "users/PointerFile.h"
#include "users/UserProfileLoading.h"

DatabaseProfiles::DatabaseProfiles(LogInState& login, ChassisModel& chassis) : login_(login), chassis_(chassis) {}

QString DatabaseProfiles::ReadPermissionFileLocation(const QString& modelSettingsFolder)
{
    return PointerFile::ReadPermissionFileLocation(modelSettingsFolder);
}

QString DatabaseProfiles::ReadUserNames()
{
    problem_.clear();
    // The log-in has just set PermissionFilePath from the pointer file.
    const QString file = PermissionDatabase::fileOnDisk(login_.PermissionFilePath);
    if (AccessFileProbe::isAccessDatabase(file)) {
        problem_ = AccessFileProbe::refusal(file);
        return {};
    }
    return PermissionDatabase(login_.PermissionFilePath).ReadUserNames();
}

int DatabaseProfiles::LoadUserProfile(const QString& profileName, const QString& password)
{
    problem_.clear();
    PermissionDatabase database(login_.PermissionFilePath);
    QString engineError;
    const ProfileLoad load = ::LoadUserProfile(database, profileName, password, login_, chassis_, &engineError);
    if (load == ProfileLoad::DatabaseUnreadable) {
        const QString file = PermissionDatabase::fileOnDisk(login_.PermissionFilePath);
        problem_ = AccessFileProbe::isAccessDatabase(file)
            ? AccessFileProbe::refusal(file)
            : QStringLiteral("The permission file %1 cannot be read: %2").arg(file, engineError);
    }
    return load == ProfileLoad::Loaded ? 1 : 0;
}
