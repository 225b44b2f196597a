#pragma once

#include <QDialog>

class AppCore;

// "User Profile Management": the "Admin" profile chooses, creates and saves the
// permission database and edits its table of users; "Edit..." opens a
// profile in the profile editor. Modeless; the main window stays disabled and
// its status poll stopped until `closed` is emitted.
class UsersControlForm : public QDialog {
    Q_OBJECT
public:
    explicit UsersControlForm(AppCore& core, QWidget* parent = nullptr);

    // Fills the users table from the database at `path` (the profile editor calls it when it closes).
    void GetFileDataIntoGrid(const QString& path);

signals:
    // The window has closed (Cancel, the close box or Escape).
    void closed();
};
