#pragma once

#include <QString>
#include <QStringList>

class ApplicationExit;
class OperatorPrompt;
class ProfileSource;
struct LogInState;

// The log-in's rules without its window: which profiles are offered, whether a
// password is asked for, and what a profile and password lead to.
class LogInDecision {
public:
    enum class Outcome { LoggedIn, TryAgain, Cancelled };

    struct Offer {
        QStringList profiles;
        bool askPassword = false;
    };

    LogInDecision(LogInState& login, ProfileSource& profiles, OperatorPrompt& prompt, ApplicationExit& exit);

    // Reads the permission database named by the pointer file in `modelSettingsFolder`;
    // without profiles only "Admin" is offered and no password asked.
    Offer prepare(const QString& modelSettingsFolder);

    // A wrong password asks whether to try again; Cancel ends the application.
    Outcome check(const QString& profile, const QString& password);

private:
    LogInState& login_;
    ProfileSource& profiles_;
    OperatorPrompt& prompt_;
    ApplicationExit& exit_;
};
