/*
 * Shows the log-in dialog and leaves the reading of profiles and the judging of passwords to
 * decision_. Each showing queues fillProfiles, which puts the offered profiles, or the reason for
 * a refusal, on the window. Start then either reads again after a refusal or runs CheckLogIn, and
 * accepts the dialog on success. listFilled_ holds Start back until a read has finished, and
 * decision_.waiting() blocks both Start and closing while a file is waited for.
 */
#include "ui/start/StartForm.h"

#include "base/AppPaths.h"
#include "base/PublicFolders.h"
#include "engine/service/SessionView.h"
#include "ui/common/WindowPlacement.h"
#include "users/ProfileSource.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
const char* const LogInCaption = "Halvorn KVX2    ( Ver. A3X11 )";
// Wide enough for a path, narrow enough that the window keeps its size.
constexpr int StatusWidth = 360;
}

StartForm::StartForm(SessionView core, ProfileSource& profiles, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      core_(core), decision_(core.login, core.chassis, profiles, core.prompt, core.exit, &core.log)
{
    setObjectName(QStringLiteral("StartForm"));
    setWindowTitle(QString::fromLatin1(LogInCaption));
    setModal(true);
    buildLayout();
    // Settled here because fillProfiles hands this folder to decision_ once the window is shown.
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
    start_ = startButton;

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LogInStatus"));
    status_->setWordWrap(true);
    status_->setFixedWidth(StatusWidth);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setVisible(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(heading, 0, 0, 1, 2);
    layout->addWidget(userLabel, 1, 0);
    layout->addWidget(users_, 1, 1);
    layout->addWidget(passwordLabel_, 2, 0);
    layout->addWidget(password_, 2, 1);
    layout->addWidget(status_, 3, 0, 1, 2);
    layout->addWidget(startButton, 4, 1, Qt::AlignRight);
    // The window follows its layout's size, so hiding the password row or showing the status line
    // resizes it. The fixed width of the status label makes long texts wrap into more lines
    // instead of widening the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(users_, password_);
    setTabOrder(password_, startButton);
    connect(startButton, &QPushButton::clicked, this, &StartForm::start);
    decision_.setWaitingObserver([this](bool waiting) { showWaiting(waiting); });
}

void StartForm::showWaiting(bool waiting)
{
    // Nothing starts another read while one is waited for.
    users_->setEnabled(!waiting);
    password_->setEnabled(!waiting);
    start_->setEnabled(!waiting);
    if (waiting) {
        status_->setText(QStringLiteral("Waiting for the permission file\u2026"));
        status_->setVisible(true);
        // Qt stacks override cursors, so each call with true needs exactly one with false after
        // it, or the busy cursor stays.
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        status_->setVisible(false);
        QApplication::restoreOverrideCursor();
    }
}

void StartForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    WindowPlacement::centreWithThirdAbove(*this);
    // Read once the window is on the screen (it is put there after this event): a locked
    // file is waited for in view, and a message about the file stands over the window.
    listFilled_ = false;
    // Both conditions are tested when the timer fires: a window closed by then reads nothing, and
    // two showings in quick succession fill the list once.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !listFilled_)
            fillProfiles();
    });
}

void StartForm::fillProfiles()
{
    const LogInDecision::Offer offer = decision_.prepare(modelSettingsFolder_);
    users_->clear();
    users_->addItems(offer.profiles);
    users_->setCurrentIndex(0);
    passwordLabel_->setVisible(offer.askPassword);
    password_->setVisible(offer.askPassword);
    // Refused: the list is empty and nothing can be typed until "Start" reads the file again.
    const bool refused = !offer.refusal.isEmpty();
    // Set after prepare has returned, since the end of a wait enables both boxes and hides the
    // status line, which would undo a refusal shown earlier.
    users_->setEnabled(!refused);
    password_->setEnabled(!refused);
    status_->setText(offer.refusal);
    status_->setVisible(refused);
    if (refused)
        start_->setFocus();  // Enter reads the file again
    adjustSize();
    // adjustSize may have changed the height, so the window is centred again.
    WindowPlacement::centreWithThirdAbove(*this);
    listFilled_ = true;
}

int StartForm::CheckLogIn()
{
    switch (decision_.check(users_->currentText(), password_->text())) {
    case LogInDecision::Outcome::LoggedIn: return LogInDone;
    // Returns TryAgain although the dialog is closing, so that start does not go on to accept it.
    case LogInDecision::Outcome::Cancelled: reject(); return TryAgain;
    case LogInDecision::Outcome::TryAgain: break;
    }
    // After a refused log-in the password is typed afresh, while the chosen profile stays.
    password_->clear();
    password_->setFocus();
    return TryAgain;
}

void StartForm::reject()
{
    if (decision_.waiting())
        return;
    // A Cancelled outcome in CheckLogIn comes through here too, so decision_ is told before the
    // dialog closes in either case.
    decision_.abandon();
    QDialog::reject();
}

void StartForm::start()
{
    if (!listFilled_ || decision_.waiting())
        return;
    // After a refusal there is no profile to check, so the button reads the file again instead.
    if (decision_.refused()) {
        fillProfiles();
        return;
    }
    if (CheckLogIn() == TryAgain)
        return;
    accept();
}
