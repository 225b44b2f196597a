#include "engine/LogInDecision.h"

#include "base/ApplicationExit.h"
#include "base/EventYield.h"
#include "base/LogFile.h"
#include "base/OperatorPrompt.h"
#include "base/TextTrim.h"
#include "model/ChassisModel.h"
#include "users/LogInState.h"
#include "users/ProfileRightsReset.h"
#include "users/ProfileSource.h"

#include <QElapsedTimer>

namespace {
// The profile name of a connection on which nobody has logged in.
const QString NobodyLoggedIn = QStringLiteral("0");
}

bool MayManageProfile(const LogInState& login)
{
    return !login.CurrentProfileName.isEmpty() && (!isSet(login.ProfilesExist) || isSet(login.ProfileLoggedIn));
}

LogInDecision::LogInDecision(LogInState& login, ChassisModel& chassis, ProfileSource& profiles, OperatorPrompt& prompt,
                             ApplicationExit& exit, const LogFile* log)
    : login_(login), chassis_(chassis), profiles_(profiles), prompt_(prompt), exit_(exit), log_(log)
{
}

void LogInDecision::setWaiting(bool waiting)
{
    if (waiting_ == waiting)
        return;
    waiting_ = waiting;
    if (waitingObserver_)
        waitingObserver_(waiting);
}

void LogInDecision::readWaitingWhileLocked(const std::function<void()>& read)
{
    read();
    if (profiles_.trouble() != ProfileTrouble::Busy)
        return;
    setWaiting(true);
    QElapsedTimer waited;
    waited.start();
    while (profiles_.trouble() == ProfileTrouble::Busy && !waited.hasExpired(LockWaitMs) && !exit_.requested()) {
        EventYield::waitMs(RetryPauseMs);
        read();
    }
    setWaiting(false);
}

QString LogInDecision::problemText() const
{
    QString text = profiles_.problem();
    if (profiles_.trouble() == ProfileTrouble::Busy)
        text += QStringLiteral(" It stayed locked for %1 seconds.").arg(LockWaitMs / 1000);
    return text;
}

void LogInDecision::leaveNobodyLoggedIn()
{
    ResetProfileRights(login_, chassis_);
    login_.CurrentProfileName = NobodyLoggedIn;
    login_.ProfileLoggedIn = False;
}

void LogInDecision::writeLog(const QString& text) const
{
    if (log_)
        log_->WriteLog(text, true);
}

LogInDecision::Offer LogInDecision::prepare(const QString& modelSettingsFolder)
{
    login_.ProfilesExist = False;
    refusal_.clear();
    login_.PermissionFilePath = profiles_.ReadPermissionFileLocation(modelSettingsFolder);
    login_.ProfileControlRequired = 1;
    QString names;
    if (profiles_.trouble() == ProfileTrouble::None && !login_.PermissionFilePath.isEmpty()) {
        // Until the file shows that it holds no profiles, profile control is in force: nothing
        // is granted while a locked file is waited for.
        login_.ProfilesExist = True;
        readWaitingWhileLocked([this, &names] { names = profiles_.ReadUserNames(); });
        login_.ProfilesExist = False;
    }

    Offer offer;
    const ProfileTrouble trouble = profiles_.trouble();
    if (trouble == ProfileTrouble::Busy || trouble == ProfileTrouble::Unusable) {
        // Profile control stays in force: the file is there, only its profiles cannot be read.
        const QString problem = problemText();
        writeLog(QStringLiteral("Log-in refused: ") + problem);
        refusal_ = problem
            + QStringLiteral("\n\nNobody can log in until the permission file can be read. \"Start\" reads it "
                             "again; closing this window ends the application.");
        leaveNobodyLoggedIn();
        login_.ProfilesExist = True;
        prompt_.ask(refusal_, PromptIcon::Exclamation, PromptButtons::Ok);
        offer.askPassword = true;
        offer.refusal = refusal_;
        return offer;
    }
    if (trouble == ProfileTrouble::NoFile) {
        writeLog(QStringLiteral("Log-in without profile control: ") + profiles_.problem());
        prompt_.ask(profiles_.problem()
                        + QStringLiteral("\n\nThe log-in goes on without profile control: \"Admin\" needs no "
                                         "password and every right is granted."),
                    PromptIcon::Information, PromptButtons::Ok);
    }

    if (!names.trimmed().isEmpty()) {
        if (names.startsWith(QLatin1Char('\n')))
            names.remove(0, 1);
        offer.profiles = TrimSpaces(names).split(QLatin1Char('\n'));
        login_.ProfilesExist = True;
    } else {
        offer.profiles = {QStringLiteral("Admin")};
        login_.PermissionFilePath.clear();
    }
    // Without profile control no password is asked for.
    offer.askPassword = isSet(login_.ProfilesExist) && login_.ProfileControlRequired == 1;
    return offer;
}

LogInDecision::Outcome LogInDecision::check(const QString& profile, const QString& password)
{
    if (refused())
        return Outcome::TryAgain;
    if (!isSet(login_.ProfilesExist) || login_.ProfileControlRequired != 1) {
        login_.CurrentProfileName = profile;
        login_.ManualCommandsAllowed = True;
        login_.ProfileLoggedIn = True;
        // Everything is allowed, and stays so when this session saves the first permission
        // file (the switch keys then follow the records, not the missing file).
        for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot)
            chassis_.Switches(slot).SwitchActive = True;
        return Outcome::LoggedIn;
    }
    int loaded = 0;
    readWaitingWhileLocked([&] { loaded = profiles_.LoadUserProfile(profile, password); });
    if (loaded == 1) {
        login_.CurrentProfileName = profile;
        login_.ProfileLoggedIn = True;
        return Outcome::LoggedIn;
    }
    // The profile that was logged in before is not any more: its name, its rights and
    // Profile Management all go, as on a connection nobody has logged in to.
    leaveNobodyLoggedIn();
    // The database listed the profiles but may be gone or locked by now: that is not a wrong password.
    const QString problem = problemText();
    if (!problem.isEmpty())
        writeLog(QStringLiteral("Log-in refused: ") + problem);
    const PromptAnswer answer = problem.isEmpty()
        ? prompt_.ask(QStringLiteral("Incorrect password . Please try again"), PromptIcon::Information,
                      PromptButtons::OkCancel)
        : prompt_.ask(problem, PromptIcon::Exclamation, PromptButtons::OkCancel);
    if (answer == PromptAnswer::Cancel) {
        exit_.endApplication(0);
        return Outcome::Cancelled;
    }
    return Outcome::TryAgain;
}

void LogInDecision::abandon()
{
    if (refused()) {
        if (!exit_.requested())
            exit_.endApplication(0);
        return;
    }
    if (isSet(login_.ProfilesExist) && !isSet(login_.ProfileLoggedIn))
        ResetProfileRights(login_, chassis_);
}
