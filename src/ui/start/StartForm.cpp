/*
 * Asks the operator for a profile and, if required, a password before the session goes on.
 * Construction builds the widgets and prepares the model settings folder; each showing then passes
 * that folder to decision_.prepare() and fills the list from the offer. Start sends the chosen
 * name and password to decision_.check(), whose outcome closes the dialog, cancels it or leaves it
 * open for another try. The rules live in decision_; the form holds only widgets and the folder
 * path.
 */
#include "ui/start/StartForm.h"

#include "base/AppPaths.h"
#include "base/PublicFolders.h"
#include "engine/AppCore.h"
#include "ui/common/WindowPlacement.h"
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
      core_(core), decision_(core.login, core.chassis, profiles, core.prompt, core.exit)
{
    setObjectName(QStringLiteral("StartForm"));
    setWindowTitle(QString::fromLatin1(LogInCaption));
    setModal(true);
    buildLayout();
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
    // The dialog follows its layout's size hint, so it shrinks when fillProfiles() hides the
    // password row.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(users_, password_);
    setTabOrder(password_, startButton);
    connect(startButton, &QPushButton::clicked, this, &StartForm::start);
}

void StartForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fillProfiles();
    WindowPlacement::centreWithThirdAbove(*this);
}

void StartForm::fillProfiles()
{
    const LogInDecision::Offer offer = decision_.prepare(modelSettingsFolder_);
    // Showing the same form again would otherwise append the profiles to those of the last
    // showing.
    users_->clear();
    users_->addItems(offer.profiles);
    users_->setCurrentIndex(0);
    passwordLabel_->setVisible(offer.askPassword);
    password_->setVisible(offer.askPassword);
}

int StartForm::CheckLogIn()
{
    switch (decision_.check(users_->currentText(), password_->text())) {
    case LogInDecision::Outcome::LoggedIn:
        return LogInDone;
    // The dialog is already closed by reject() here, so TryAgain is returned merely to keep
    // start() from calling accept() on top of it.
    case LogInDecision::Outcome::Cancelled:
        reject();
        return TryAgain;
    case LogInDecision::Outcome::TryAgain:
        break;
    }
    // After a refusal the chosen user stays and only the password has to be typed again.
    password_->clear();
    password_->setFocus();
    return TryAgain;
}

void StartForm::reject()
{
    // Cancelling in CheckLogIn() comes through here too, so decision_ hears of every rejection
    // before the dialog closes.
    decision_.abandon();
    QDialog::reject();
}

void StartForm::start()
{
    if (CheckLogIn() == TryAgain)
        return;
    accept();
}
