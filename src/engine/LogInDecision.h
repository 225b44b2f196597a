#pragma once

#include <QString>
#include <QStringList>

class ApplicationExit;
class ChassisModel;
class OperatorPrompt;
class ProfileSource;
struct LogInState;

// Whether the logged-in profile may be edited ("Profile Management"): there is one, and
// under profile control it was logged in to on this connection.
bool MayManageProfile(const LogInState& login);

// The log-in's rules without its window: which profiles are offered, whether a
// password is asked for, and what a profile and password lead to.
class LogInDecision {
public:
    enum class Outcome { LoggedIn, TryAgain, Cancelled };

    struct Offer {
        QStringList profiles;
        bool askPassword = false;
    };

    LogInDecision(LogInState& login, ChassisModel& chassis, ProfileSource& profiles, OperatorPrompt& prompt,
                  ApplicationExit& exit);

    // Reads the permission database named by the pointer file in `modelSettingsFolder`;
    // without profiles only "Admin" is offered and no password asked. A database
    // that cannot be used is reported before the list is offered.
    Offer prepare(const QString& modelSettingsFolder);

    // A wrong password, or a database that cannot be read any more, asks whether
    // to try again; Cancel ends the application.
    Outcome check(const QString& profile, const QString& password);

    // The window closed without a log-in. Under profile control, before any
    // log-in has succeeded on this connection, nothing may be left usable.
    void abandon();

private:
    LogInState& login_;
    ChassisModel& chassis_;
    ProfileSource& profiles_;
    OperatorPrompt& prompt_;
    ApplicationExit& exit_;
};
