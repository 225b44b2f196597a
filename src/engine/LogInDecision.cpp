#include "engine/LogInDecision.h"

#include "base/ApplicationExit.h"
#include "base/OperatorPrompt.h"
#include "base/TextTrim.h"
#include "users/LogInState.h"
#include "users/ProfileSource.h"

LogInDecision::LogInDecision(LogInState& login, ProfileSource& profiles, OperatorPrompt& prompt, ApplicationExit& exit)
    : login_(login), profiles_(profiles), prompt_(prompt), exit_(exit)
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
        return Outcome::LoggedIn;
    }
    if (profiles_.LoadUserProfile(profile, password) == 1) {
        login_.CurrentProfileName = profile;
        return Outcome::LoggedIn;
    }
    const PromptAnswer answer = prompt_.ask(QStringLiteral("Incorrect password . Please try again"),
                                            PromptIcon::Information, PromptButtons::OkCancel);
    if (answer == PromptAnswer::Cancel) {
        exit_.endApplication(0);
        return Outcome::Cancelled;
    }
    return Outcome::TryAgain;
}
