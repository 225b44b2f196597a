#include "ui/users/UsersWindowServices.h"

#include "ui/users/UserProfileForm.h"
#include "ui/users/UsersControlForm.h"

#include <QFileDialog>

namespace {

// Qt's own dialog rather than the desktop's: the same on every desktop, and it keeps a trailing "." as typed.
QString runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption, const QString& start,
                      const QString& filter)
{
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The overwrite question is the window's own ("File Exist , Overwrite ?").
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}

UsersWindowServices UsersWindowServices::standard()
{
    UsersWindowServices services;
    services.chooseFileToOpen = [](QWidget* parent, const QString& folder, const QString& filter) {
        return runFileDialog(parent, QFileDialog::AcceptOpen, QStringLiteral("Load Permission File"), folder, filter);
    };
    services.chooseFileToSave = [](QWidget* parent, const QString& proposed, const QString& filter) {
        return runFileDialog(parent, QFileDialog::AcceptSave, QStringLiteral("Save Permission File"), proposed, filter);
    };
    services.openProfileEditor = [](SessionView core, const QString& databasePath, const QString& name,
                                    std::function<void()> whenClosed) -> QWidget* {
        // A window of its own: a child of the disabled users window would be disabled with it.
        auto* editor = new UserProfileForm(core, databasePath);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->setUserProfileName(name);
        QObject::connect(editor, &UserProfileForm::closed, editor, std::move(whenClosed), Qt::SingleShotConnection);
        editor->show();
        return editor;
    };
    return services;
}

// Here rather than beside the window's other code: the application's own services
// bring the profile editor in, which a window test may do without.
UsersControlForm::UsersControlForm(SessionView core, QWidget* parent)
    : UsersControlForm(core, UsersWindowServices::standard(), parent)
{
}
