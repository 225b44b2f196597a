#pragma once

#include <QDialog>

class AppCore;

// "User Profile": edits one profile's rights and, per switch slot, its label,
// active flag, initial state and port labels in the database at `databasePath`.
// Modeless; the opener sets the profile with setUserProfileName before show()
// and re-enables itself when `closed` is emitted.
class UserProfileForm : public QDialog {
    Q_OBJECT
public:
    UserProfileForm(AppCore& core, const QString& databasePath, QWidget* parent = nullptr);

    // UserProfileName: the profile being edited; also sets the heading "Edit User Profile: " + name.
    void setUserProfileName(const QString& name);
    const QString& userProfileName() const;

signals:
    // The window has closed (Save, Cancel, the close box or Escape).
    void closed();
};
