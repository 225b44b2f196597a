#pragma once

#include "users/ProfileSource.h"

class ChassisModel;
struct LogInState;

// The log-in's view of the permission database named by the pointer file. A file that is
// there but cannot be used is told apart from one that is not there at all (see ProfileTrouble).
class DatabaseProfiles final : public ProfileSource {
public:
    // How long one read waits for another process to let go of the file: the log-in retries
    // in short tries, so that its window stays drawn while it waits.
    static constexpr int BusyTimeoutMs = 100;

    DatabaseProfiles(LogInState& login, ChassisModel& chassis);

    QString ReadPermissionFileLocation(const QString& modelSettingsFolder) override;
    QString ReadUserNames() override;
    int LoadUserProfile(const QString& profileName, const QString& password) override;
    QString problem() const override { return problem_; }
    ProfileTrouble trouble() const override { return trouble_; }

private:
    void report(ProfileTrouble trouble, const QString& problem);
    // Sets the trouble of a file named by the pointer file that no engine operation may touch:
    // none, or not there (NoFile), or unreadable, or of another format (Unusable). True when it may be read.
    bool mayRead(const QString& file);
    void reportFailedRead(const QString& file, const QString& error, bool busy);

    LogInState& login_;
    ChassisModel& chassis_;
    QString pointer_;
    QString problem_;
    ProfileTrouble trouble_ = ProfileTrouble::None;
};
