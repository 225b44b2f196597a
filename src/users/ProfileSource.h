#pragma once

#include <QString>

// What kept the last read of the permission database from its profiles.
enum class ProfileTrouble {
    None,      // read as it stands (no pointer file at all included)
    NoFile,    // the pointer file names no file, or one that is not there: no profile control
    Busy,      // another process holds the file locked: worth waiting for
    Unusable,  // the file is there but cannot be used: unreadable, damaged, of another shape or format
};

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
    // What went wrong in the last of the calls above, naming the file ("" when nothing did).
    virtual QString problem() const { return {}; }
    // Which kind of trouble problem() describes.
    virtual ProfileTrouble trouble() const
    {
        return problem().isEmpty() ? ProfileTrouble::None : ProfileTrouble::Unusable;
    }
};

// Used until a permission database is configured: there are no profiles, so
// the log-in offers "Admin" without a password.
class NoPermissionDatabase final : public ProfileSource {
public:
    QString ReadPermissionFileLocation(const QString&) override { return {}; }
    QString ReadUserNames() override { return {}; }
    int LoadUserProfile(const QString&, const QString&) override { return 0; }
};
