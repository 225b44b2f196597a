#pragma once

#include <QString>

// What the log-in window asks of the permission database: where it is, which
// profiles it holds, and whether a profile's password is right.
class ProfileSource {
public:
    virtual ~ProfileSource() = default;
    // Line 1 of the pointer file in `modelSettingsFolder`; "" without a usable pointer file.
    virtual QString ReadPermissionFileLocation(const QString& modelSettingsFolder) = 0;
    // Every profile name, each preceded by a line feed; "" when there are none or the database is unusable.
    virtual QString ReadUserNames() = 0;
    // 1 when the profile exists and the password matches (its rights are then loaded), else 0.
    virtual int LoadUserProfile(const QString& profileName, const QString& password) = 0;
    // Why the last ReadUserNames or LoadUserProfile could not use the database
    // (a file of another format, a file gone since it was listed); "" when nothing went wrong.
    virtual QString problem() const { return {}; }
};

// Used until a permission database is configured: there are no profiles, so
// the log-in offers "Admin" without a password.
class NoPermissionDatabase final : public ProfileSource {
public:
    QString ReadPermissionFileLocation(const QString&) override { return {}; }
    QString ReadUserNames() override { return {}; }
    int LoadUserProfile(const QString&, const QString&) override { return 0; }
};
