/*
 * Asks for a user profile and records the chosen name in the core. Each time the dialog is shown
 * it reads the profiles again, and the Start button runs start, which accepts the dialog once
 * CheckLogIn reports success. ProfilesExist and ProfileControlRequired, both held in the core,
 * decide whether the password field is visible and whether the password is checked.
 */
#include "ui/StartForm.h"

#include "engine/AppCore.h"
#include "model/AppPaths.h"
#include "model/PublicFolders.h"
#include "ui/WindowPlacement.h"
#include "users/ProfileSource.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const char* const LogInCaption = "Halvorn KVX2    ( Ver. A3X11 )";
}

StartForm::StartForm(AppCore& core, ProfileSource& profiles, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      core_(core), profiles_(profiles)
{
    setObjectName(QStringLiteral("StartForm"));
    setWindowTitle(QString::fromLatin1(LogInCaption));
    setModal(true);
    buildLayout();
    // The folder is worked out once, from the model name known at this moment, and fillProfiles
    // reads from it. After a change of model a new dialog is needed.
    modelSettingsFolder_ = PublicFolders::prepareModelSettingsFolder(resolvePublicFolder(), core_.display.modelName());
}

void StartForm::buildLayout()
{
    auto* heading = new QLabel(QStringLiteral("Select Profile:"), this);
    heading->setObjectName(QStringLiteral("Label3"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    auto* userLabel = new QLabel(QStringLiteral("User Name:"), this);
    userLabel->setObjectName(QStringLiteral("Label1"));
    users_ = new QComboBox(this);
    users_->setObjectName(QStringLiteral("UsersCombo"));
    users_->setEditable(false);
    users_->setMinimumWidth(200);
    userLabel->setBuddy(users_);

    passwordLabel_ = new QLabel(QStringLiteral("Password:"), this);
    passwordLabel_->setObjectName(QStringLiteral("Label2"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("Text3"));
    password_->setEchoMode(QLineEdit::Password);
    passwordLabel_->setBuddy(password_);

    auto* startButton = new QPushButton(QStringLiteral("Start"), this);
    startButton->setObjectName(QStringLiteral("Command2"));
    startButton->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(heading, 0, 0, 1, 2);
    layout->addWidget(userLabel, 1, 0);
    layout->addWidget(users_, 1, 1);
    layout->addWidget(passwordLabel_, 2, 0);
    layout->addWidget(password_, 2, 1);
    layout->addWidget(startButton, 3, 1, Qt::AlignRight);
    // The dialog follows its layout's size hint, so it shrinks when the password row is hidden,
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(users_, password_);
    setTabOrder(password_, startButton);
    connect(startButton, &QPushButton::clicked, this, &StartForm::start);
}

void StartForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The profiles are read before the window is placed, because they decide whether the password
    // row counts towards its size.
    fillProfiles();
    WindowPlacement::centreWithThirdAbove(*this);
}

void StartForm::fillProfiles()
{
    core_.ProfilesExist = False;
    core_.PermissionFilePath = profiles_.ReadPermissionFileLocation(modelSettingsFolder_);
    // This is set before ReadUserNames, so a value stored during that call would still reach the
    // tests below.
    core_.ProfileControlRequired = 1;
    QString names;
    if (!core_.PermissionFilePath.isEmpty())
        names = profiles_.ReadUserNames();

    users_->clear();
    if (!names.trimmed().isEmpty()) {
        // A leading line break would give an empty first entry, so one is removed before the
        // split. Spaces are trimmed at the two ends of the whole text only: "\nA\nB  " becomes the
        // entries "A" and "B".
        if (names.startsWith(QLatin1Char('\n')))
            names.remove(0, 1);
        while (names.startsWith(QLatin1Char(' ')))
            names.remove(0, 1);
        while (names.endsWith(QLatin1Char(' ')))
            names.chop(1);
        users_->addItems(names.split(QLatin1Char('\n')));
        core_.ProfilesExist = True;
    } else {
        // Without names a single entry is offered and ProfilesExist stays False, so CheckLogIn
        // takes its branch without a password.
        users_->addItem(QStringLiteral("Admin"));
        core_.PermissionFilePath.clear();
    }
    users_->setCurrentIndex(0);

    // Without profile control no password is asked for.
    const bool askPassword = isSet(core_.ProfilesExist) && core_.ProfileControlRequired == 1;
    passwordLabel_->setVisible(askPassword);
    password_->setVisible(askPassword);
}

int StartForm::CheckLogIn()
{
    const QString profile = users_->currentText();
    if (!isSet(core_.ProfilesExist) || core_.ProfileControlRequired != 1) {
        core_.CurrentProfileName = profile;
        // This branch does not load a user profile, so the permission for manual commands is set
        // here.
        core_.ManualCommandsAllowed = True;
        return LogInDone;
    }
    // Exactly 1 counts as success; any other result leads to the message below.
    if (profiles_.LoadUserProfile(profile, password_->text()) == 1) {
        core_.CurrentProfileName = profile;
        return LogInDone;
    }
    const PromptAnswer answer = core_.prompt.ask(QStringLiteral("Incorrect password . Please try again"),
                                                 PromptIcon::Information, PromptButtons::OkCancel);
    if (answer == PromptAnswer::Cancel) {
        core_.exit.endApplication(0);
        // The dialog is closed as rejected so that its exec loop ends as well. TryAgain then keeps
        // start from accepting it afterwards.
        reject();
        return TryAgain;
    }
    password_->clear();
    password_->setFocus();
    return TryAgain;
}

void StartForm::start()
{
    // TryAgain covers two cases: the dialog is still open for another password, or it has just
    // been rejected.
    if (CheckLogIn() == TryAgain)
        return;
    accept();
}
