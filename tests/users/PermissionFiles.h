#pragma once

#include "users/PermissionRows.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Permission files of every shape, made in a temporary folder for one test: files
// this program creates, files another tool might have left (other columns, missing
// values) and files that are no database at all. Rows are written and read here
// through a connection of the test's own, past the code under test.
class PermissionFiles {
public:
    PermissionFiles();

    QString path(const QString& name) const;
    // A file made by CreatePermissionDatabase.
    QString created(const QString& name = QStringLiteral("perm.db"));
    // A database holding what `statements` make.
    QString withStatements(const QString& name, const QStringList& statements);
    QString withBytes(const QString& name, const QByteArray& bytes);

    // Runs `statements` on an existing database; fails the test on an engine error.
    static void exec(const QString& file, const QStringList& statements);
    // The rows `sql` selects, each value as text and a missing value as "<null>".
    static QList<QStringList> select(const QString& file, const QString& sql);
    // The Users columns in position order.
    static QStringList usersColumns(const QString& file);
    // Adds a Users row; nullopt leaves a value missing.
    static void addUser(const QString& file, const QString& name, const StoredText& pwd,
                        const StoredText& permissions = QStringLiteral("NO"),
                        const StoredText& connect = QStringLiteral("NO"));
    static void addSwitchRow(const QString& file, const SwitchRow& row);

    static QByteArray bytesOf(const QString& file);

private:
    QTemporaryDir dir_;
};

// A switch row of box `box` with every value given.
SwitchRow switchRow(const QString& profile, const QString& box, int slot, const QString& active,
                    const QString& initialState, const QString& label = QString());
