#pragma once

#include "fixtures/ScriptedPrompt.h"
#include "users/LogInState.h"
#include "users/PermissionDatabase.h"
#include "users/admin/UsersAdministration.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The users administration rules on a folder of their own, logged in as "Admin",
// with scripted file dialogs: each dialog takes the next scripted answer ("" cancels).
struct AdminFixture {
    static inline const QString Model = QStringLiteral("KV-22SP6T-90");
    static inline const QString Extension = QStringLiteral("KV22SP6T90");

    AdminFixture();

    // A path beneath the fixture's folder.
    QString file(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString settingsFolder() const { return dir.path() + QStringLiteral("/Settings"); }
    // A new permission database at `path` holding `entries`.
    static void makeDatabase(const QString& path, const QList<UserEntry>& entries);
    static QList<UserRow> usersOf(const QString& path);
    static QStringList namesOf(const QString& path);
    static QByteArray bytesOf(const QString& path);
    // Line 1 of the pointer file.
    QString pointedFile() const;

    QTemporaryDir dir;
    LogInState login;
    ScriptedPrompt prompt;
    QStringList openAnswers, saveAnswers;
    QStringList openFolders, saveProposals;
    std::unique_ptr<UsersAdministration> admin;
};

inline UserEntry entry(const QString& name, const QString& password = {}, const QString& permissions = {})
{
    return UserEntry{name, {}, password, permissions, {}};
}
