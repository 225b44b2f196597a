#pragma once

#include "engine/service/SessionView.h"
#include "ui/users/UsersWindowServices.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class UsersAdministration;
class UsersTableView;

// "User Profile Management": the "Admin" profile chooses, creates and saves the
// permission database and edits its table of users; "Edit..." opens a
// profile in the profile editor. Modeless; the main window stays disabled and
// its status poll stopped until `closed` is emitted.
class UsersControlForm : public QDialog {
    Q_OBJECT
public:
    explicit UsersControlForm(SessionView core, QWidget* parent = nullptr);
    // With file dialogs and a profile editor of the caller's (tests).
    UsersControlForm(SessionView core, UsersWindowServices services, QWidget* parent = nullptr);
    ~UsersControlForm() override;

    // Fills the users table from the database at `path` (the profile editor calls it when it closes).
    void GetFileDataIntoGrid(const QString& path);

    UsersAdministration& administration() const { return *admin_; }
    UsersTableView& tableView() const { return *view_; }

signals:
    // The window has closed (Cancel, the close box or Escape).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildLayout();
    void applyRights();
    void showPath(const QString& path);
    void editProfile(int row);
    void profileEditorClosed();

    SessionView core_;
    UsersWindowServices services_;
    std::unique_ptr<UsersAdministration> admin_;
    UsersTableView* view_ = nullptr;
    QLineEdit* path_ = nullptr;
    QCheckBox* control_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* saveAsButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPointer<QWidget> profileEditor_;
    bool opened_ = false;
};
