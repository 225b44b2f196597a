#pragma once

#include "engine/ChassisSearch.h"
#include "engine/ConnectionManager.h"
#include "engine/ConnectionOptions.h"
#include "engine/service/SessionView.h"
#include "ui/main/MainForm.h"
#include "users/DatabaseProfiles.h"

#include <QObject>
#include <QPointer>
#include <memory>

#include "ui/start/StartForm1.h"

// The application's windows in their order: the start window first, the main
// window after an accepted choice, the start window again on "Connection Options".
class ApplicationWindows : public QObject {
    Q_OBJECT
public:
    ApplicationWindows(SessionView core, const QString& publicFolder, QObject* parent = nullptr);
    ~ApplicationWindows() override;

    // Shows the start window, or applies a choice from the command line (the
    // start window is then shown only when the choice is refused).
    void showStartWindow(const StartChoice& choice);

    MainForm* mainForm() const { return main_.get(); }
    StartForm1* startWindow() const { return start_; }
    ConnectionManager& connections() { return connections_; }

signals:
    // The main window has been loaded and shown for a new choice.
    void mainWindowShown();

private:
    void showMainWindow();
    void showLogin();

    SessionView core_;
    QString publicFolder_;
    ChassisSearch discovery_;
    ConnectionManager connections_;
    DatabaseProfiles profiles_;
    std::unique_ptr<MainForm> main_;
    QPointer<StartForm1> start_;
};
