#pragma once

#include "users/admin/UsersTable.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class OperatorPrompt;
struct LogInState;

// The rules of the users administration window without its widgets: the path
// of the permission file being edited (the path box), the users table, the
// changed flag, New, Load, Save and Save As, and what "Edit..." asks before the
// profile editor opens. The file dialogs are handed in, so that the rules run
// without a display.
class UsersAdministration : public QObject {
    Q_OBJECT
public:
    struct Dialogs {
        // The file chosen to load, starting in `folder`; "" when the operator cancels.
        std::function<QString(const QString& folder)> chooseFileToOpen;
        // The name chosen to save under, proposing `proposed` (a file or a folder); "" when cancelled.
        std::function<QString(const QString& proposed)> chooseFileToSave;
    };

    UsersAdministration(LogInState& login, OperatorPrompt& prompt, QString modelName, QString modelSettingsFolder,
                        Dialogs dialogs, QObject* parent = nullptr);

    UsersTable& table() { return table_; }
    const UsersTable& table() const { return table_; }
    // The path box: the permission file being edited, as shown and stored in the pointer file.
    const QString& path() const { return path_; }
    bool changed() const { return changed_; }
    void markChanged() { changed_ = true; }
    // Only the logged-in "Admin" profile may choose files and edit the table.
    bool isAdmin() const;
    // The profile-control check box: it follows the log-in state and is written into the pointer file.
    bool profileControl() const { return profileControl_; }

    // The file dialogs' type filter ("Permission files (*.<extension>)" and all files) and starting folder.
    QString fileFilter() const;
    QString startFolder() const;

    // Opening the window: the path from the log-in state, the reset layout, and
    // when the file is valid its users.
    void open();
    void ResetUsersTable();
    // The users of the file at `path` after the reset layout; an unreadable
    // file shows the engine's error and leaves the reset layout.
    void GetFileDataIntoGrid(const QString& path);

    void newTable();
    void load();
    // Save: as Save As while the path box names no file yet. True when the file was written.
    bool save();
    bool saveAs();
    bool SavePermissionFile(bool saveAs);

    // "Edit..." on row `row`: the profile name to open the profile editor with, once
    // the path box names a file and unsaved changes have been saved; nullopt when
    // the editor is not to open.
    std::optional<QString> profileToEdit(int row);

signals:
    void pathChanged(const QString& path);

private:
    void setPath(const QString& path);
    // Checks `path`, telling the operator why it is unusable. True for a usable file.
    bool checkFile(const QString& path);
    void showSaveError(const QString& error);
    // Writes the table into `target`, replacing the file only when every row reached it.
    bool writeTable(const QString& target, bool saveAs, bool overwriteNew);
    // Points the pointer file at `target` and reads it back into the log-in state.
    bool publish(const QString& target);

    LogInState& login_;
    OperatorPrompt& prompt_;
    QString modelName_;
    QString modelSettingsFolder_;
    Dialogs dialogs_;
    UsersTable table_;
    QString path_;
    bool changed_ = false;
    bool profileControl_ = false;
};
