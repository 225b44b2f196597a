#pragma once

#include <QString>
#include <functional>

class SessionView;
class QWidget;

// What the users administration window opens besides itself, replaceable by tests;
// a service left empty does nothing (a dialog counts as cancelled).
struct UsersWindowServices {
    // The open-file dialog, starting in `folder`; the chosen file, or "" when cancelled.
    std::function<QString(QWidget* parent, const QString& folder, const QString& filter)> chooseFileToOpen;
    // The save-file dialog proposing `proposed`; the chosen name, or "" when cancelled.
    std::function<QString(QWidget* parent, const QString& proposed, const QString& filter)> chooseFileToSave;
    // Opens the profile editor on profile `name` of the database at `databasePath`;
    // `whenClosed` runs once when it has closed. Returns the editor window.
    std::function<QWidget*(SessionView core, const QString& databasePath, const QString& name,
                           std::function<void()> whenClosed)>
        openProfileEditor;

    // The application's own: file dialogs of Qt's own kind and the profile editor (UserProfileForm).
    static UsersWindowServices standard();
};
