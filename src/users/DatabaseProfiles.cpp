/*
 * Serves the log-in with the pointer file's location, the user names and one profile, and turns
 * what goes wrong into a ProfileTrouble with a sentence for the operator. The path travels through
 * login_.PermissionFilePath: ReadPermissionFileLocation returns it, the log-in stores it there,
 * and ReadUserNames and LoadUserProfile read it back. Each of these three calls clears the last
 * trouble first, so problem() and trouble() describe the latest call alone. Paths are screened by
 * mayRead, while failures of the database itself go through reportFailedRead.
 */
#include "users/DatabaseProfiles.h"

#include "base/TextTrim.h"
#include "users/AccessFileProbe.h"
#include "users/LogInState.h"
#include "users/PermissionDatabase.h"
#include "users/PointerFile.h"
#include "users/UserProfileLoading.h"

#include <QDir>
#include <QFileInfo>

DatabaseProfiles::DatabaseProfiles(LogInState& login, ChassisModel& chassis) : login_(login), chassis_(chassis) {}

namespace {

// The files are kept for their owner and group only; an operator outside that group is told why.
QString unreadableText(const QString& what, const QString& file)
{
    return QStringLiteral("The %1 %2 cannot be read with the rights of this account. Ask the administrator "
                          "for the group of the shared folder.")
        .arg(what, file);
}

bool existsUnreadable(const QString& file)
{
    // A missing file gives false here, so callers can tell "not there" from "there but closed to
    // this account".
    const QFileInfo info(file);
    return info.exists() && !info.isReadable();
}

}

void DatabaseProfiles::report(ProfileTrouble trouble, const QString& problem)
{
    // Both fields change together, so the text and the kind of trouble belong to the same event;
    // None goes with an empty text.
    trouble_ = trouble;
    problem_ = problem;
}

QString DatabaseProfiles::ReadPermissionFileLocation(const QString& modelSettingsFolder)
{
    report(ProfileTrouble::None, {});
    // Kept as a member because mayRead names the pointer file in its later messages.
    pointer_ = QDir(modelSettingsFolder).filePath(QLatin1String(PointerFile::FileName));
    if (existsUnreadable(pointer_)) {
        report(ProfileTrouble::Unusable, unreadableText(QStringLiteral("pointer file"), pointer_));
        return {};
    }
    // The size test below matters when the location is blank: a missing or empty pointer file has
    // size 0 and leaves the trouble at None, while one of 40 bytes is reported as NoFile.
    QString location = PointerFile::ReadPermissionFileLocation(modelSettingsFolder);
    // A file shorter than 2 bytes is no pointer file; a longer one that yields no path names no file.
    if (TrimSpaces(location).isEmpty() && QFileInfo(pointer_).size() >= 2)
        report(ProfileTrouble::NoFile, QStringLiteral("The pointer file %1 names no permission file.").arg(pointer_));
    return location;
}

bool DatabaseProfiles::mayRead(const QString& file)
{
    // The order of the tests counts: a blank or absent path is NoFile, and the signature is looked
    // at last because that needs a file this account can read.
    if (TrimSpaces(file).isEmpty()) {
        report(ProfileTrouble::NoFile, QStringLiteral("The pointer file %1 names no permission file.").arg(pointer_));
        return false;
    }
    // A link that leads nowhere is a file that is not there.
    if (!QFileInfo::exists(file)) {
        report(ProfileTrouble::NoFile,
               pointer_.isEmpty() ? QStringLiteral("The permission file %1 does not exist.").arg(file)
                                  : QStringLiteral("The pointer file %1 names the permission file %2, which does "
                                                   "not exist.")
                                        .arg(pointer_, file));
        return false;
    }
    if (existsUnreadable(file)) {
        report(ProfileTrouble::Unusable, unreadableText(QStringLiteral("permission file"), file));
        return false;
    }
    if (AccessFileProbe::isAccessDatabase(file)) {
        report(ProfileTrouble::Unusable, AccessFileProbe::refusal(file));
        return false;
    }
    return true;
}

void DatabaseProfiles::reportFailedRead(const QString& file, const QString& error, bool busy)
{
    // Busy is kept apart from Unusable because a lock may be gone at the next try, whereas the
    // other failures need someone to act.
    if (busy) {
        report(ProfileTrouble::Busy,
               QStringLiteral("Another program holds the permission file %1 locked (%2).").arg(file, error));
        return;
    }
    // The layer's own texts name the file already; the engine's do not.
    if (error.contains(file)) {
        report(ProfileTrouble::Unusable, error);
        return;
    }
    // Ends the message with one full stop: "disk I/O error" gains one, "It is empty." stays as it
    // is.
    const QString sentence = error.endsWith(QLatin1Char('.')) ? error : error + QLatin1Char('.');
    report(ProfileTrouble::Unusable, QStringLiteral("The permission file %1 cannot be read: %2").arg(file, sentence));
}

QString DatabaseProfiles::ReadUserNames()
{
    // The result puts a line feed before each name, so the users A and B give "\nA\nB". Both a
    // failure and a table without names give an empty string; trouble() tells them apart.
    report(ProfileTrouble::None, {});
    // The log-in has just set PermissionFilePath from the pointer file.
    const QString file = PermissionDatabase::fileOnDisk(login_.PermissionFilePath);
    if (!mayRead(file))
        return {};
    QList<UserRow> rows;
    // Takes the path as stored, since PermissionDatabase applies fileOnDisk itself. The wait is
    // this class's own 100 ms.
    const DatabaseOutcome read = PermissionDatabase(login_.PermissionFilePath, BusyTimeoutMs).readAllUsers(rows);
    if (!read) {
        reportFailedRead(file, read.error, read.busy);
        return {};
    }
    QString names;
    for (const UserRow& row : rows)
        names += QLatin1Char('\n') + row.Name;
    return names;
}

int DatabaseProfiles::LoadUserProfile(const QString& profileName, const QString& password)
{
    report(ProfileTrouble::None, {});
    PermissionDatabase database(login_.PermissionFilePath, BusyTimeoutMs);
    QString engineError;
    // The leading :: picks the free function; without it the name would mean this method.
    const ProfileLoad load = ::LoadUserProfile(database, profileName, password, login_, chassis_, &engineError);
    if (load == ProfileLoad::DatabaseUnreadable || load == ProfileLoad::DatabaseBusy) {
        const QString file = PermissionDatabase::fileOnDisk(login_.PermissionFilePath);
        // Runs after the failure to find a more exact reason, such as a missing file. If mayRead
        // finds one it has reported it already, and the engine's text must not replace it.
        if (mayRead(file))
            reportFailedRead(file, engineError, load == ProfileLoad::DatabaseBusy);
    }
    // A load that fails for another reason than the database also returns 0, but leaves the
    // trouble at None.
    return load == ProfileLoad::Loaded ? 1 : 0;
}
