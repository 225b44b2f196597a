/*
 * Gives a test its own settings folder and a UsersAdministration whose file dialogs are answered
 * from lists, and reads permission files back from disk for comparison. The dialog lambdas record
 * each request before taking an answer, so a test queues its answers first, then calls into admin
 * and looks at what was asked.
 */
#include "AdminFixture.h"

#include "users/PointerFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

AdminFixture::AdminFixture()
{
    QDir().mkpath(settingsFolder());
    login.CurrentProfileName = QStringLiteral("Admin");
    login.ProfileControlRequired = 1;
    UsersAdministration::Dialogs dialogs;
    dialogs.chooseFileToOpen = [this](const QString& folder) {
        openFolders.append(folder);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    };
    dialogs.chooseFileToSave = [this](const QString& proposed) {
        saveProposals.append(proposed);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    };
    // Tests change login after this point and expect admin->open() to see the new values, so both
    // must work on the same object.
    admin = std::make_unique<UsersAdministration>(login, prompt, Model, settingsFolder(), std::move(dialogs));
}

void AdminFixture::makeDatabase(const QString& path, const QList<UserEntry>& entries)
{
    PermissionDatabase database(path);
    const DatabaseOutcome created = database.CreatePermissionDatabase();
    QVERIFY2(created.ok, qPrintable(created.error));
    const DatabaseOutcome saved = database.SaveUsersTable(entries);
    QVERIFY2(saved.ok, qPrintable(saved.error));
}

QList<UserRow> AdminFixture::usersOf(const QString& path)
{
    QList<UserRow> rows;
    const DatabaseOutcome read = PermissionDatabase(path).readAllUsers(rows);
    // The test classes fail on warnings, so an unreadable file cannot pass for a table without
    // users.
    if (!read)
        qWarning("%s", qPrintable(read.error));
    return rows;
}

QStringList AdminFixture::namesOf(const QString& path)
{
    QStringList names;
    for (const UserRow& row : usersOf(path))
        names.append(row.Name);
    return names;
}

QByteArray AdminFixture::bytesOf(const QString& path)
{
    QFile file(PermissionDatabase::fileOnDisk(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString AdminFixture::pointedFile() const
{
    int control = 0;
    return PointerFile::GetUsersPermissionsFileName(settingsFolder(), control);
}
