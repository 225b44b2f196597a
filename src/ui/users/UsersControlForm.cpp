#include "ui/users/UsersControlForm.h"

#include "base/AppPaths.h"
#include "base/PublicFolders.h"
#include "engine/service/SessionView.h"
#include "ui/common/WindowPlacement.h"
#include "ui/users/UsersTableView.h"
#include "users/admin/UsersAdministration.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(caption);
    // Enter belongs to the table and its editor, never to a default button.
    b->setAutoDefault(false);
    return b;
}

}

UsersControlForm::UsersControlForm(SessionView core, UsersWindowServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      core_(core), services_(std::move(services))
{
    setObjectName(QStringLiteral("UsersControlForm"));
    setWindowTitle(QStringLiteral("User Profile Management"));
    setModal(false);

    const QString modelName = core_.display.modelName();
    const QString settingsFolder = PublicFolders::prepareModelSettingsFolder(resolvePublicFolder(), modelName);
    UsersAdministration::Dialogs dialogs;
    dialogs.chooseFileToOpen = [this](const QString& folder) {
        return services_.chooseFileToOpen ? services_.chooseFileToOpen(this, folder, admin_->fileFilter()) : QString();
    };
    dialogs.chooseFileToSave = [this](const QString& proposed) {
        return services_.chooseFileToSave ? services_.chooseFileToSave(this, proposed, admin_->fileFilter())
                                          : QString();
    };
    admin_ =
        std::make_unique<UsersAdministration>(core_.login, core_.prompt, modelName, settingsFolder, std::move(dialogs));
    buildLayout();
}

// A profile editor still open goes together with this window. The guarded pointer is null if none
// was opened or it is already destroyed, and deleting null does nothing.
UsersControlForm::~UsersControlForm()
{
    delete profileEditor_.data();
}

void UsersControlForm::buildLayout()
{
    auto* pathLabel = new QLabel(QStringLiteral("Permissions File Location:"), this);
    pathLabel->setObjectName(QStringLiteral("Label1"));
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("Text1"));
    path_->setReadOnly(true);
    path_->setAccessibleName(QStringLiteral("Permissions File Location"));
    pathLabel->setBuddy(path_);

    control_ = new QCheckBox(QStringLiteral("Enable User Profile Control"), this);
    control_->setObjectName(QStringLiteral("Check1"));
    control_->setChecked(admin_->profileControl());
    control_->setVisible(false);

    newButton_ = button(QStringLiteral("New"), QStringLiteral("Command1"), this);
    loadButton_ = button(QStringLiteral("Load"), QStringLiteral("Command2"), this);

    auto* tableLabel = new QLabel(QStringLiteral("User Profiles:"), this);
    tableLabel->setObjectName(QStringLiteral("Label3"));
    view_ = new UsersTableView(admin_->table(), this);
    tableLabel->setBuddy(view_);

    saveButton_ = button(QStringLiteral("Save"), QStringLiteral("Command3"), this);
    saveAsButton_ = button(QStringLiteral("Save As..."), QStringLiteral("Command5"), this);
    cancelButton_ = button(QStringLiteral("Cancel"), QStringLiteral("Command4"), this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(path_, 1);
    fileRow->addWidget(newButton_);
    fileRow->addWidget(loadButton_);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(saveButton_);
    buttonRow->addWidget(saveAsButton_);
    buttonRow->addWidget(cancelButton_);

    auto* layout = new QGridLayout(this);
    layout->addWidget(pathLabel, 0, 0);
    layout->addLayout(fileRow, 1, 0);
    layout->addWidget(control_, 2, 0);
    layout->addWidget(tableLabel, 3, 0);
    layout->addWidget(view_, 4, 0);
    layout->addLayout(buttonRow, 5, 0);
    // The window follows the layout's size hint, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(path_, newButton_);
    setTabOrder(newButton_, loadButton_);
    setTabOrder(loadButton_, view_);
    setTabOrder(view_, saveButton_);
    setTabOrder(saveButton_, saveAsButton_);
    setTabOrder(saveAsButton_, cancelButton_);

    // Connected before the first show calls `open`, so a path change during opening already
    // reaches the field.
    connect(admin_.get(), &UsersAdministration::pathChanged, this, &UsersControlForm::showPath);
    connect(newButton_, &QPushButton::clicked, this, [this] { admin_->newTable(); });
    connect(loadButton_, &QPushButton::clicked, this, [this] {
        // No cell editor may stay open over rows that loading is about to replace.
        view_->hideEditors();
        admin_->load();
    });
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        // The open editor is closed first, so that saving starts with no cell still being edited.
        // Save As keeps the same order.
        view_->hideEditors();
        admin_->save();
    });
    connect(saveAsButton_, &QPushButton::clicked, this, [this] {
        view_->hideEditors();
        admin_->saveAs();
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Tells the administration object that the table has changed; the window keeps no changed flag
    // itself.
    connect(view_, &UsersTableView::tableEdited, this, [this] { admin_->markChanged(); });
    connect(view_, &UsersTableView::editProfileRequested, this, &UsersControlForm::editProfile);
}

// Only the first show opens the database; showing the window again keeps the table as it is. The
// rights come before the focus, because a view that is disabled cannot take it.
void UsersControlForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (opened_)
        return;
    opened_ = true;
    WindowPlacement::centreWithThirdAbove(*this);
    applyRights();
    admin_->open();
    // Called directly as well, so the field is right even if opening emitted no `pathChanged`.
    showPath(admin_->path());
    view_->setFocus();
}

void UsersControlForm::showPath(const QString& path)
{
    path_->setText(path);
    // A long path shows its file name; the whole path is in the tip.
    path_->setToolTip(path);
}

// Runs only at the first show, so a login that changes while the window exists does not alter
// these controls. Disabling the view also blocks its cell editing and its profile requests.
void UsersControlForm::applyRights()
{
    const bool admin = admin_->isAdmin();
    newButton_->setEnabled(admin);
    loadButton_->setEnabled(admin);
    view_->setEnabled(admin);
    saveButton_->setEnabled(admin);
    control_->setEnabled(admin);
}

void UsersControlForm::GetFileDataIntoGrid(const QString& path)
{
    admin_->GetFileDataIntoGrid(path);
}

// Opens the profile in `row` if the administration object gives a name for it. Both reasons to
// stop are checked before the window is disabled, since without an editor no callback would come
// to enable it again.
void UsersControlForm::editProfile(int row)
{
    view_->hideEditors();
    const std::optional<QString> name = admin_->profileToEdit(row);
    if (!name || !services_.openProfileEditor)
        return;
    // Disabled before the editor opens: should the callback run during that call, its enabling
    // comes last and the window does not stay locked.
    setEnabled(false);
    // The callback may arrive after this window has been destroyed. The guarded pointer is null by
    // then and the call is skipped, where a captured `this` would dangle.
    QPointer<UsersControlForm> self(this);
    profileEditor_ = services_.openProfileEditor(core_, admin_->path(), *name, [self] {
        if (self)
            self->profileEditorClosed();
    });
}

// Reloads from the file however the editor was closed, so the table matches what is stored. With a
// blank path there is no database to read and the table is left alone.
void UsersControlForm::profileEditorClosed()
{
    const QString path = admin_->path().trimmed();
    if (!path.isEmpty())
        GetFileDataIntoGrid(path);
    // Enabled before it is activated, because a disabled window accepts no input.
    setEnabled(true);
    activateWindow();
}

void UsersControlForm::done(int result)
{
    view_->hideEditors();
    // Once per closing: a window already closed is not closed again.
    const bool wasOpen = isVisible();
    QDialog::done(result);
    if (wasOpen)
        emit closed();
}
