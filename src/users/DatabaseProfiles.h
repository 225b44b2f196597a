#pragma once

#include "users/ProfileSource.h"

class ChassisModel;
struct LogInState;

// The log-in's view of the permission database named by the pointer file.
class DatabaseProfiles final : public ProfileSource {
public:
    DatabaseProfiles(LogInState& login, ChassisModel& chassis);

    QString ReadPermissionFileLocation(const QString& modelSettingsFolder) override;
    QString ReadUserNames() override;
    int LoadUserProfile(const QString& profileName, const QString& password) override;
    QString problem() const override { return problem_; }

private:
    LogInState& login_;
    ChassisModel& chassis_;
    QString problem_;
};
