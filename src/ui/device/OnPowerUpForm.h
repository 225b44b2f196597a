#pragma once

#include "engine/device/PowerUpExchange.h"
#include "engine/service/SessionView.h"
#include "ui/common/WaitCursor.h"

#include <QDialog>
#include <QList>

class OnPowerUpAttenuatorFrame;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

// "On Power up": what the chassis does at power-up, read from its controller board when the
// window opens and written back by "Save". Opened modally by the main window.
class OnPowerUpForm : public QDialog {
    Q_OBJECT
public:
    explicit OnPowerUpForm(SessionView core, QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    int attenuatorLines() const { return static_cast<int>(frames_.size()); }

signals:
    // The settings read when the window opened are shown.
    void settingsShown();
    // A Save has ended, whatever its outcome.
    void saveEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildLayout(const PowerUpSettings& lines);
    void readFromChassis();
    void save();
    void setBusy(bool busy);
    void fitToContent();
    PowerUpSettings shownSettings() const;

    SessionView core_;
    PowerUpExchange exchange_;
    QCheckBox* restoreStates_ = nullptr;
    QLabel* attenuatorsTitle_ = nullptr;
    QScrollArea* frameArea_ = nullptr;
    QList<OnPowerUpAttenuatorFrame*> frames_;
    QPushButton* saveButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    bool busy_ = false;
    WaitCursor waitCursor_;
    bool readStarted_ = false;
};
