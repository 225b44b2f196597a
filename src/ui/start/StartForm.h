#pragma once

#include "engine/LogInDecision.h"
#include "engine/service/SessionView.h"

#include <QDialog>

class ProfileSource;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The log-in window: the operator picks the profile that works with the
// chassis and, when the permission database controls profiles, gives its
// password. Create one for each log-in and show it modally.
class StartForm : public QDialog {
    Q_OBJECT
public:
    // CheckLogIn results.
    static constexpr int LogInDone = 0;
    static constexpr int TryAgain = 6;

    StartForm(SessionView core, ProfileSource& profiles, QWidget* parent = nullptr);

    // The per-model folder that holds the pointer file to the permission database.
    const QString& modelSettingsFolder() const { return modelSettingsFolder_; }
    // Whether the profiles have been read since the window was shown (right after it is).
    bool listFilled() const { return listFilled_; }

    // LogInDone when the window may close; TryAgain when the log-in was refused and the operator retries.
    int CheckLogIn();
    // The "Start" button.
    void start();

    // Escape and the close box: no log-in (see LogInDecision::abandon). Ignored while
    // a locked permission file is waited for.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void fillProfiles();
    void showWaiting(bool waiting);

    SessionView core_;
    LogInDecision decision_;
    QString modelSettingsFolder_;
    QComboBox* users_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* start_ = nullptr;
    QLabel* status_ = nullptr;  // the wait for a locked permission file, or why nobody can log in
    bool listFilled_ = false;
};
