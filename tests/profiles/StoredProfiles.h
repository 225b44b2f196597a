#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// A permission database in a temporary folder, made by CreatePermissionDatabase, whose rows
// the tests write and read through a connection of their own, past the code under test.
class StoredProfiles {
public:
    StoredProfiles();

    const QString& file() const { return file_; }
    QString folder() const { return dir_.path(); }

    // Runs `sql` with `values` bound in order (an invalid QVariant binds NULL).
    void exec(const QString& sql, const QVariantList& values = {}) const;
    // The rows `sql` selects, each value as text and a missing value as "<null>".
    QList<QStringList> select(const QString& sql) const;

    void addUser(const QString& name, const QVariant& permissions = QStringLiteral("NO"),
                 const QVariant& connect = QStringLiteral("NO")) const;
    // A switch row: label, active, initial state, then up to eight port labels (NULL where invalid).
    void addSwitchRow(const QString& profile, const QString& box, const QString& slot,
                      const QVariantList& values) const;
    // Every stored switch row of `profile`, in box and slot order, without the profile name.
    QList<QStringList> switchRows(const QString& profile) const;

private:
    QTemporaryDir dir_;
    QString file_;
};
