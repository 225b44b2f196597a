/*
 * Moves the Users table between the grid and a permission file, and makes a saved file the one the
 * log-in uses. path_ holds the path as named, including the "." that load() adds, so questions
 * about the file on disk go through fileOnDisk(). A save checks the table, settles the target,
 * writes it with writeTable() and records it with publish(); a failure at one step ends it.
 * changed_ marks unsaved rows, and profileToEdit() insists on a save while it is set.
 */
#include "users/admin/UsersAdministration.h"

#include "base/OperatorPrompt.h"
#include "base/TextTrim.h"
#include "users/LogInState.h"
#include "users/PermissionDatabase.h"
#include "users/PointerFile.h"
#include "users/admin/SaveTargetName.h"
#include "users/admin/StagedPermissionFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString AdminName = QStringLiteral("Admin");
const QString FileNotValid = QStringLiteral("File is not valid");
}

UsersAdministration::UsersAdministration(LogInState& login, OperatorPrompt& prompt, QString modelName,
                                         QString modelSettingsFolder, Dialogs dialogs, QObject* parent)
    : QObject(parent), login_(login), prompt_(prompt), modelName_(std::move(modelName)),
      modelSettingsFolder_(std::move(modelSettingsFolder)), dialogs_(std::move(dialogs)),
      profileControl_(isSet(login.ProfileControlRequired))
{
}

bool UsersAdministration::isAdmin() const
{
    return login_.CurrentProfileName == AdminName;
}

QString UsersAdministration::fileFilter() const
{
    return QStringLiteral("Permission files (*.%1);;All files (*)").arg(SaveTargetName::extensionFor(modelName_));
}

QString UsersAdministration::startFolder() const
{
    const QString current = PermissionDatabase::fileOnDisk(path_);
    // An empty or one-character path names no file to start from; the settings folder also serves
    // when the file's folder is gone.
    if (current.size() > 1) {
        const QFileInfo file(current);
        if (file.absoluteDir().exists())
            return file.absolutePath();
    }
    return modelSettingsFolder_;
}

void UsersAdministration::setPath(const QString& path)
{
    // An unchanged path emits nothing, so a listener that passes the same text back does not start
    // a loop.
    if (path_ == path)
        return;
    path_ = path;
    emit pathChanged(path_);
}

void UsersAdministration::open()
{
    setPath(login_.PermissionFilePath);
    ResetUsersTable();
    changed_ = false;
    if (TrimSpaces(path_).isEmpty())
        return;
    // The file is checked for every profile, but its rows are shown to Admin only.
    if (checkFile(TrimSpaces(path_)) && isAdmin())
        GetFileDataIntoGrid(TrimSpaces(path_));
}

void UsersAdministration::ResetUsersTable()
{
    table_.reset(isAdmin());
}

void UsersAdministration::GetFileDataIntoGrid(const QString& path)
{
    // Resetting before the read means that a failed read leaves no rows of the previous file on
    // show.
    ResetUsersTable();
    QList<UserRow> users;
    const DatabaseOutcome read = PermissionDatabase(path).readAllUsers(users);
    if (!read) {
        prompt_.ask(read.error, PromptIcon::Exclamation);
        return;
    }
    if (!users.isEmpty())
        table_.fill(users);
}

bool UsersAdministration::checkFile(const QString& path)
{
    QString engineError;
    // The check can write: a Users table without ConnectAdditionalBox as column 3 gains it here,
    // so merely opening an older file may change it.
    if (PermissionDatabase(path).CheckPermissionFile(&engineError) == 1)
        return true;
    // An engine failure brings two messages, the engine's own text and then the general verdict; a
    // file of the wrong shape brings only the second.
    if (!engineError.isEmpty())
        prompt_.ask(engineError, PromptIcon::Exclamation);
    prompt_.ask(FileNotValid, PromptIcon::Information);
    return false;
}

void UsersAdministration::newTable()
{
    // With the path empty, the next save() has to ask for a file name.
    setPath(QString());
    ResetUsersTable();
    changed_ = false;
}

void UsersAdministration::load()
{
    // A dialog that was not supplied counts as one that was cancelled.
    const QString chosen = dialogs_.chooseFileToOpen ? dialogs_.chooseFileToOpen(startFolder()) : QString();
    if (chosen.isEmpty())
        return;
    // The dot is not part of the name (see PermissionDatabase::fileOnDisk); the path keeps it.
    const QString path = chosen + QLatin1Char('.');
    // Checked before anything is replaced, so a refused file leaves the current path, table and
    // changed_ as they were.
    if (!checkFile(path))
        return;
    setPath(path);
    GetFileDataIntoGrid(path);
    changed_ = false;
}

bool UsersAdministration::save()
{
    // A path of up to two characters, such as "" or "a.", is too short to save under, so the name
    // is asked for.
    return SavePermissionFile(path_.size() <= 2);
}

bool UsersAdministration::saveAs()
{
    return SavePermissionFile(true);
}

bool UsersAdministration::SavePermissionFile(bool saveAs)
{
    if (!table_.RequireAdminRow()) {
        prompt_.ask(QStringLiteral("User Admin is missing and  must be included in the list"), PromptIcon::Information);
        return false;
    }
    // The primary index would refuse the second row; nothing is written.
    if (const std::optional<QString> twice = table_.duplicateName()) {
        prompt_.ask(QStringLiteral("The profile name \"%1\" is in the list more than once. Every profile needs a "
                                   "name of its own; nothing was saved.")
                        .arg(*twice),
                    PromptIcon::Information);
        return false;
    }

    // A file named in the path box is saved under that name; a chosen name follows the naming rule.
    QString target;
    if (!path_.isEmpty() && path_ != QStringLiteral(".") && !saveAs) {
        target = path_;
    } else {
        // The dialog starts from the current file when there is one, otherwise from a folder
        // alone.
        const QString proposed = path_.size() > 1 ? PermissionDatabase::fileOnDisk(path_) : startFolder();
        const QString chosen = dialogs_.chooseFileToSave ? dialogs_.chooseFileToSave(proposed) : QString();
        if (chosen.isEmpty())
            return false;
        target = SaveTargetName::targetFor(chosen, modelName_);
        // A choice whose file name is empty or just "." yields no target, and the save ends
        // without a message.
        if (target.isEmpty())
            return false;
    }

    const bool exists = QFileInfo::exists(PermissionDatabase::fileOnDisk(target));
    // Only Save As asks; a plain save replaces the rows of its own file without a question.
    if (exists && saveAs
        && prompt_.ask(QStringLiteral("File Exist , Overwrite ?"), PromptIcon::Question, PromptButtons::YesNo)
            != PromptAnswer::Yes)
        return false;

    // The last argument is true when a table that has no file yet overwrites an existing one. That
    // file is then rebuilt from empty, so its old switch rows do not pass to the new profiles.
    if (!writeTable(target, saveAs, exists && saveAs && path_.size() < 2))
        return false;
    // The path changes only after the write, because writeTable() still needs the old one as the
    // source of a copy.
    setPath(target);
    if (!publish(target))
        return false;
    prompt_.ask(QStringLiteral("Permission data file - Saved !"), PromptIcon::Information);
    changed_ = false;
    return true;
}

bool UsersAdministration::writeTable(const QString& target, bool saveAs, bool overwriteNew)
{
    const QString targetFile = PermissionDatabase::fileOnDisk(target);
    const QString oldFile = PermissionDatabase::fileOnDisk(path_);
    const QList<UserEntry> entries = table_.entries();

    // Save As from a file keeps every profile of that file: the new file starts as its copy.
    const bool copyOld = saveAs && path_.size() > 2 && QFileInfo::exists(oldFile)
        && QFileInfo(oldFile).canonicalFilePath() != QFileInfo(targetFile).canonicalFilePath();
    const bool fresh = !QFileInfo::exists(targetFile) || overwriteNew;
    // This covers a plain save to an existing file and Save As onto the current file: only the
    // Users rows are replaced, and the switch rows stay.
    if (!copyOld && !fresh) {
        const DatabaseOutcome saved = PermissionDatabase(target).SaveUsersTable(entries);
        if (!saved)
            showSaveError(saved.error);
        return saved.ok;
    }

    // Each step runs only if the one before succeeded, so the first error is the one shown.
    // Without a commit, the destructor of `staged` removes the unfinished file.
    StagedPermissionFile staged(targetFile);
    DatabaseOutcome outcome = copyOld ? staged.copyOf(oldFile) : staged.createEmpty();
    if (outcome)
        outcome = PermissionDatabase(staged.path()).SaveUsersTable(entries);
    if (outcome)
        outcome = staged.commit();
    if (!outcome)
        showSaveError(outcome.error);
    return outcome.ok;
}

bool UsersAdministration::publish(const QString& target)
{
    const int control = profileControl_ ? 1 : 0;
    QString error;
    // The pointer file is written first; if that fails, the log-in state is still untouched.
    if (!PointerFile::SaveUsersPermissionsFileName(modelSettingsFolder_, target, control, &error)) {
        showSaveError(error);
        return false;
    }
    login_.ProfileControlRequired = static_cast<Flag>(control);
    login_.PermissionFilePath = path_;
    login_.ProfilesExist = False;

    int controlRead = 0;
    // Path and flag are read back from the pointer file, so the log-in state holds what a later
    // reader of that file will get.
    login_.PermissionFilePath = PointerFile::GetUsersPermissionsFileName(modelSettingsFolder_, controlRead);
    login_.ProfileControlRequired = static_cast<Flag>(controlRead);
    if (!login_.PermissionFilePath.isEmpty()) {
        // ReadUserNames() gives "" for an error as well as for an empty table; in both cases the
        // path is cleared and ProfilesExist stays False.
        if (PermissionDatabase(login_.PermissionFilePath).ReadUserNames().isEmpty())
            login_.PermissionFilePath.clear();
        else
            login_.ProfilesExist = True;
    }
    return true;
}

void UsersAdministration::showSaveError(const QString& error)
{
    prompt_.ask(QStringLiteral("The permission data file was not saved.\n\n%1").arg(error), PromptIcon::Exclamation);
}

std::optional<QString> UsersAdministration::profileToEdit(int row)
{
    // A row outside the table, or one with a blank name, is passed over without a message.
    if (row < 0 || row >= table_.userRowCount())
        return std::nullopt;
    const QString name = TrimSpaces(table_.row(row).name);
    if (name.isEmpty())
        return std::nullopt;
    // The editor works from the file, so a table that has no file yet cannot be edited by profile.
    if (path_.size() < 2) {
        prompt_.ask(QStringLiteral("Permission Name is required !"), PromptIcon::Information);
        return std::nullopt;
    }
    if (changed_) {
        if (prompt_.ask(QStringLiteral("Saving Permission file is required. Save now ?"), PromptIcon::Question,
                        PromptButtons::YesNo)
            != PromptAnswer::Yes)
            return std::nullopt;
        // The editor reloads the table from the file when it closes: unsaved rows would be lost.
        if (!save())
            return std::nullopt;
    }
    return name;
}
