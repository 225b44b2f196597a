#include "engine/LogInDecision.h"

#include "base/ApplicationExit.h"
#include "base/OperatorPrompt.h"
#include "base/TextTrim.h"
#include "model/ChassisModel.h"
#include "users/LogInState.h"
#include "users/ProfileRightsReset.h"
#include "users/ProfileSource.h"

bool MayManageProfile(const LogInState& login)
{
    return !login.CurrentProfileName.isEmpty() && (!isSet(login.ProfilesExist) || isSet(login.ProfileLoggedIn));
}

LogInDecision::LogInDecision(LogInState& login, ChassisModel& chassis, ProfileSource& profiles, OperatorPrompt& prompt,
                             ApplicationExit& exit)
    : login_(login), chassis_(chassis), profiles_(profiles), prompt_(prompt), exit_(exit)
{
}

LogInDecision::Offer LogInDecision::prepare(const QString& modelSettingsFolder)
{
    login_.ProfilesExist = False;
    login_.PermissionFilePath = profiles_.ReadPermissionFileLocation(modelSettingsFolder);
    login_.ProfileControlRequired = 1;
    QString names;
    if (!login_.PermissionFilePath.isEmpty())
        names = profiles_.ReadUserNames();
    // A file that this account may not read, or one of another format, leaves the log-in
    // without profiles as a missing one does, but not silently.
    if (!profiles_.problem().isEmpty())
        prompt_.ask(profiles_.problem(), PromptIcon::Exclamation, PromptButtons::Ok);

    Offer offer;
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
    if (profiles_.LoadUserProfile(profile, password) == 1) {
        login_.CurrentProfileName = profile;
        login_.ProfileLoggedIn = True;
        return Outcome::LoggedIn;
    }
    // The database listed the profiles but may be gone or locked by now: that is not a wrong password.
    const QString problem = profiles_.problem();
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
    if (isSet(login_.ProfilesExist) && !isSet(login_.ProfileLoggedIn))
        ResetProfileRights(login_, chassis_);
}
