#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class ApplicationExit;
class ChassisModel;
class LogFile;
class OperatorPrompt;
class ProfileSource;
struct LogInState;

// Whether the logged-in profile may be edited ("Profile Management"): there is one, and
// under profile control it was logged in to on this connection.
bool MayManageProfile(const LogInState& login);

// The log-in's rules without its window: which profiles are offered, whether a
// password is asked for, and what a profile and password lead to. A permission file
// that is there but cannot be used lets nobody in: only a file that is not there
// (or no pointer file) leaves the log-in without profile control.
class LogInDecision {
public:
    enum class Outcome { LoggedIn, TryAgain, Cancelled };

    struct Offer {
        QStringList profiles;
        bool askPassword = false;
        // Why nobody can log in (the permission file cannot be used); "" when profiles are offered.
        QString refusal;
    };

    // How long a permission file that another process holds locked is waited for.
    static constexpr int LockWaitMs = 10000;
    // The pause between two tries while it is waited for.
    static constexpr int RetryPauseMs = 200;

    LogInDecision(LogInState& login, ChassisModel& chassis, ProfileSource& profiles, OperatorPrompt& prompt,
                  ApplicationExit& exit, const LogFile* log = nullptr);

    // Told true when a wait for a locked permission file begins, false when it ends.
    // Window events run during the wait.
    void setWaitingObserver(std::function<void(bool)> observer) { waitingObserver_ = std::move(observer); }
    bool waiting() const { return waiting_; }
    // The last prepare() found a permission file that cannot be used.
    bool refused() const { return !refusal_.isEmpty(); }

    // Reads the permission database named by the pointer file in `modelSettingsFolder`;
    // without profiles only "Admin" is offered and no password asked. A file that cannot
    // be used is reported and offers nobody; its refusal leaves no rights in force.
    Offer prepare(const QString& modelSettingsFolder);

    // A wrong password, or a database that cannot be read any more, leaves no profile
    // logged in and asks whether to try again; Cancel ends the application. While the
    // permission file is refused nothing is checked (the window reads it again).
    Outcome check(const QString& profile, const QString& password);

    // The window closed without a log-in. Under profile control, before any log-in has
    // succeeded on this connection, nothing may be left usable; with the permission file
    // refused the application ends, as it does when a refused log-in is cancelled.
    void abandon();

private:
    // Runs `read` and, while the file stays locked, again after a pause, up to LockWaitMs.
    void readWaitingWhileLocked(const std::function<void()>& read);
    void setWaiting(bool waiting);
    // The problem of the last read, with how long a locked file was waited for.
    QString problemText() const;
    // No profile is logged in any more: the state of a new connection, without any rights.
    void leaveNobodyLoggedIn();
    void writeLog(const QString& text) const;

    LogInState& login_;
    ChassisModel& chassis_;
    ProfileSource& profiles_;
    OperatorPrompt& prompt_;
    ApplicationExit& exit_;
    const LogFile* log_;
    std::function<void(bool)> waitingObserver_;
    bool waiting_ = false;
    QString refusal_;
};
