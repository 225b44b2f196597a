#pragma once

#include "engine/service/SessionView.h"

#include <QDialog>
#include <memory>

class ProfileTables;
class ProfileTableView;
class QCheckBox;
class QLabel;
class QPushButton;

// "User Profile": edits one profile's rights and, per switch slot, its label,
// active flag, initial state and port labels in the database at `databasePath`.
// Modeless; the opener sets the profile with setUserProfileName before show()
// and re-enables itself when `closed` is emitted.
class UserProfileForm : public QDialog {
    Q_OBJECT
public:
    UserProfileForm(SessionView core, const QString& databasePath, QWidget* parent = nullptr);
    ~UserProfileForm() override;

    // UserProfileName: the profile being edited; also sets the heading "Edit User Profile: " + name.
    void setUserProfileName(const QString& name);
    const QString& userProfileName() const;

    void done(int result) override;

signals:
    // The window has closed (Save, Cancel, the close box or Escape).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    // What the window does when it first shows: the rights' visibility and the stored profile.
    void activate();
    void loadStoredProfile();
    void save();
    bool adminLoggedIn() const;

    SessionView core_;
    QString databasePath_;
    QString userProfileName_;
    std::unique_ptr<ProfileTables> tables_;
    QLabel* heading_ = nullptr;
    QCheckBox* manualCommands_ = nullptr;
    QCheckBox* additionalBox_ = nullptr;
    ProfileTableView* view_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool activated_ = false;
    bool closedSent_ = false;
};
