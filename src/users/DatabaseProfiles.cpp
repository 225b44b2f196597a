/*
 * Answers the log-in's questions about the permission file: where it is, which profiles it holds
 * and what one of them allows. The names and the profile are read from the path in the shared
 * log-in state, which must be set before those calls. Each of the three calls clears problem_
 * first, so problem() speaks of the latest call alone.
 */
#include "users/DatabaseProfiles.h"

#include "users/AccessFileProbe.h"
#include "users/LogInState.h"
#include "users/PermissionDatabase.h"
#include "users/PointerFile.h"
#include "users/UserProfileLoading.h"

#include <QDir>
#include <QFileInfo>

DatabaseProfiles::DatabaseProfiles(LogInState& login, ChassisModel& chassis) : login_(login), chassis_(chassis) {}

namespace {

// The files are kept for their owner and group only; an operator outside that group would
// otherwise find no profiles and not know why.
QString unreadableText(const QString& file)
{
    return QStringLiteral("%1 cannot be read with the rights of this account, so the log-in goes on "
                          "without profiles. Ask the administrator for the group of the shared folder.")
        .arg(file);
}

// A missing file gives false, so its absence is not reported as a lack of rights.
bool existsUnreadable(const QString& file)
{
    const QFileInfo info(file);
    return info.isFile() && !info.isReadable();
}

}

QString DatabaseProfiles::ReadPermissionFileLocation(const QString& modelSettingsFolder)
{
    problem_.clear();
    const QString pointer = QDir(modelSettingsFolder).filePath(QLatin1String(PointerFile::FileName));
    // The text is just noted; the pointer file is still asked, and its answer is returned as it
    // is.
    if (existsUnreadable(pointer))
        problem_ = unreadableText(pointer);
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
    if (existsUnreadable(file)) {
        problem_ = unreadableText(file);
        return {};
    }
    return PermissionDatabase(login_.PermissionFilePath).ReadUserNames();
}

int DatabaseProfiles::LoadUserProfile(const QString& profileName, const QString& password)
{
    problem_.clear();
    PermissionDatabase database(login_.PermissionFilePath);
    QString engineError;
    // The leading :: picks the free function; without it the name would mean this method.
    const ProfileLoad load = ::LoadUserProfile(database, profileName, password, login_, chassis_, &engineError);
    // For an Access file the clear refusal replaces the engine's text. Other results that are not
    // Loaded return 0 with problem_ left empty.
    if (load == ProfileLoad::DatabaseUnreadable) {
        const QString file = PermissionDatabase::fileOnDisk(login_.PermissionFilePath);
        problem_ = AccessFileProbe::isAccessDatabase(file)
            ? AccessFileProbe::refusal(file)
            : QStringLiteral("The permission file %1 cannot be read: %2").arg(file, engineError);
    }
    return load == ProfileLoad::Loaded ? 1 : 0;
}
