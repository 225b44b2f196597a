#include "ui/users/UserProfileForm.h"

#include "base/TextTrim.h"
#include "engine/service/SessionView.h"
#include "ui/common/WindowPlacement.h"
#include "ui/users/ProfileTableView.h"
#include "users/PermissionDatabase.h"
#include "users/profile/ProfileTables.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace ProfileColumns;

namespace {
const QString Caption = QStringLiteral("User Profile");
const QString HeadingPrefix = QStringLiteral("Edit User Profile: ");
// Compared exactly, upper and lower case included, with the name of the profile logged in.
const QString AdminProfile = QStringLiteral("Admin");
}

UserProfileForm::UserProfileForm(SessionView core, const QString& databasePath, QWidget* parent)
    : QDialog(parent), core_(core), databasePath_(TrimSpaces(databasePath)), tables_(std::make_unique<ProfileTables>())
{
    setObjectName(QStringLiteral("UserProfileForm"));
    setWindowTitle(Caption);
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    tables_->BuildProfileGrids(core_.chassis, core_.display.modelName());
    buildLayout();
    adjustSize();
}

// Qt deletes child widgets in the base class destructor, which runs after the members of this
// class are gone. Left to that, the view would outlive `tables_` and hold a dangling reference to
// its table.
UserProfileForm::~UserProfileForm()
{
    // The table view goes while the tables it shows are still there.
    delete view_;
}

void UserProfileForm::buildLayout()
{
    heading_ = new QLabel(HeadingPrefix, this);
    heading_->setObjectName(QStringLiteral("Label1"));

    manualCommands_ = new QCheckBox(QStringLiteral("User profile permitted to send manual commands"), this);
    manualCommands_->setObjectName(QStringLiteral("Check1"));
    additionalBox_ = new QCheckBox(QStringLiteral("Connect additional KV-610"), this);
    additionalBox_->setObjectName(QStringLiteral("Check2"));
    additionalBox_->hide();  // loaded and saved, never shown

    // The view gets the admin right as a plain value here, so a login that changes later does not
    // alter what clicks may do in this window.
    view_ = new ProfileTableView(tables_->table(1), adminLoggedIn(), this);
    view_->setObjectName(QStringLiteral("Grid1"));
    view_->setAccessibleName(QStringLiteral("Switch settings of the profile"));
    QFont headerFont = view_->horizontalHeader()->font();
    headerFont.setBold(true);
    // Sets the column widths too, so it must come before the widths are summed for the heading
    // below.
    view_->setHeaderFont(headerFont);

    // Over the state and port columns, which it names.
    auto* stateHeading = new QLabel(QStringLiteral("Switch State / Port Label"), this);
    stateHeading->setObjectName(QStringLiteral("Label4"));
    stateHeading->setAlignment(Qt::AlignCenter);
    int statesWidth = 0;
    for (int column = StateZero; column < Count; ++column)
        statesWidth += view_->columnWidth(column);
    // As wide as those columns, narrower only when a small screen leaves the window narrower.
    stateHeading->setMaximumWidth(statesWidth);
    // With an ignored size hint the heading's text never forces the window wider. The label takes
    // the row's free width through its stretch factor, up to the maximum set above.
    stateHeading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* stateRow = new QHBoxLayout;
    stateRow->setContentsMargins(0, 0, 0, 0);
    stateRow->setSpacing(0);
    // Pushes the heading right by the width of the columns before the state columns, the view's
    // frame included.
    stateRow->addSpacing(view_->columnLeft(StateZero));
    stateRow->addWidget(stateHeading, 1);
    stateRow->addStretch(0);

    auto* note = new QLabel(QStringLiteral("**    State -1 = No change to the current Switch State"), this);
    note->setObjectName(QStringLiteral("Label5"));
    save_ = new QPushButton(QStringLiteral("Save"), this);
    save_->setObjectName(QStringLiteral("Command3"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("Command4"));
    // Enter belongs to the table and its editor; a button takes it only while it has the focus.
    save_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(manualCommands_);
    layout->addWidget(additionalBox_);
    layout->addLayout(stateRow);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);

    setTabOrder(manualCommands_, view_);
    setTabOrder(view_, save_);
    setTabOrder(save_, cancel_);

    connect(save_, &QPushButton::clicked, this, &UserProfileForm::save);
    // `reject` leads to `done`, as do Escape and the close box, so cancelling needs no clean-up of
    // its own.
    connect(cancel_, &QPushButton::clicked, this, &UserProfileForm::reject);
    // `toggled` also fires when code changes the box, not only on a click, which is why loading
    // blocks the signals of both boxes.
    connect(manualCommands_, &QCheckBox::toggled, this, [this](bool on) { tables_->manualCommands = on; });
    connect(additionalBox_, &QCheckBox::toggled, this, [this](bool on) { tables_->additionalBox = on; });
}

bool UserProfileForm::adminLoggedIn() const
{
    return core_.login.CurrentProfileName == AdminProfile;
}

// The name is used by both loading and saving. Loading happens only at the first show, so a name
// set later changes the heading and the profile that Save writes, but does not fetch that
// profile's rows.
void UserProfileForm::setUserProfileName(const QString& name)
{
    userProfileName_ = name;
    heading_->setText(HeadingPrefix + name);
}

const QString& UserProfileForm::userProfileName() const
{
    return userProfileName_;
}

// Qt sends this for every show, for instance after the window was hidden. The flag limits sizing,
// placing and loading to the first one, so a later show keeps the edits made so far.
void UserProfileForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    // The whole table where the screen has room for it; on a smaller screen it scrolls.
    if (const QScreen* shownOn = screen()) {
        // The frame around the window needs room as well. With 1920 x 1040 available and a frame
        // adding 16 x 39, the content gets at most 1904 x 1001; width and height are limited
        // separately.
        const QSize decorations = frameGeometry().size() - size();
        resize(sizeHint().boundedTo(shownOn->availableGeometry().size() - decorations));
    }
    WindowPlacement::centreWithThirdAbove(*this);
    activate();
}

void UserProfileForm::activate()
{
    // Hiding the box only keeps other profiles from changing the right. Its value is still loaded
    // into the tables and passed on when saving.
    manualCommands_->setVisible(adminLoggedIn());
    if (databasePath_.isEmpty())
        return;  // no database: the defaults stand
    loadStoredProfile();
}

void UserProfileForm::loadStoredProfile()
{
    PermissionDatabase database(databasePath_);
    QString engineError;
    // Only the result 1 counts as a usable file. Otherwise the operator sees the engine's own
    // error first, if there is one, and then the general message; the grids keep their defaults
    // and the window stays open.
    if (database.CheckProfileFile(&engineError) != 1) {
        if (!engineError.isEmpty())
            core_.prompt.ask(engineError, PromptIcon::None, PromptButtons::Ok);
        core_.prompt.ask(QStringLiteral("File is not valid"), PromptIcon::Information, PromptButtons::Ok);
        return;
    }
    // A failed load is reported but does not return: the boxes below are still set, so they agree
    // with whatever the tables hold.
    const DatabaseOutcome loaded = tables_->LoadProfileIntoGrids(database, userProfileName_);
    if (!loaded)
        core_.prompt.ask(loaded.error, PromptIcon::None, PromptButtons::Ok);
    // Without the blockers `setChecked` would emit `toggled` and write the values straight back
    // into the tables. They last until the function returns.
    const QSignalBlocker quietManual(manualCommands_);
    const QSignalBlocker quietAdditional(additionalBox_);
    manualCommands_->setChecked(tables_->manualCommands);
    additionalBox_->setChecked(tables_->additionalBox);
}

void UserProfileForm::save()
{
    // Text still in an open cell editor is not in the tables yet, so it is stored before anything
    // is written.
    view_->hideEditors();
    // An empty path would name no file at all; nothing can be saved there.
    if (databasePath_.isEmpty()) {
        core_.prompt.ask(QStringLiteral("File is not valid"), PromptIcon::Information, PromptButtons::Ok);
        return;
    }
    PermissionDatabase database(databasePath_);
    const DatabaseOutcome saved = tables_->SaveUserProfile(database, userProfileName_);
    if (!saved) {
        // The stored rows are as they were; the operator's edits stay for another try.
        core_.prompt.ask(saved.error, PromptIcon::None, PromptButtons::Ok);
        return;
    }
    core_.prompt.ask(QStringLiteral("Profile is saved, Please refresh Main Page to see changes"), PromptIcon::None,
                     PromptButtons::Ok);
    // Closes through `done`, so the opener gets `closed` only after the operator has answered the
    // message.
    accept();
}

// `closed` is emitted after the base class has hidden the window. The flag is never reset, so one
// object reports a single closing even if `done` runs again.
void UserProfileForm::done(int result)
{
    view_->hideEditors();
    QDialog::done(result);
    if (closedSent_)
        return;
    closedSent_ = true;
    emit closed();
}
