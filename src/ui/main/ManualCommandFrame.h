#pragma once

#include "engine/service/SessionView.h"

#include <QGroupBox>

class QComboBox;
class QPushButton;
class QToolButton;

// The manual command frame of the main window: four pick lists, the command
// box with its recent lines, SEND, and the buttons that clear the command and the history.
class ManualCommandFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit ManualCommandFrame(SessionView core, QWidget* parent = nullptr);
    ~ManualCommandFrame() override;

    // Puts `text` into the command box in place of what was there and runs SEND
    // (the custom buttons send their commands this way).
    void sendCommandText(const QString& text);

    // Applies the profile's right to manual commands and the SEND rule (a text
    // to send and a connected or demo chassis). The main window calls it on
    // activation and after a chassis is selected; connection changes apply it too.
    void refreshEnabling();

    QComboBox* commandBox() const { return commandBox_; }
    // "Clear History" sits with the history; the main window may move it there.
    QToolButton* clearHistoryButton() const { return clearHistory_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLists();
    void buildCommandRow();
    void layOut();
    void choose(QComboBox* chosen);
    void addToCommand();
    void commandTextChanged(const QString& text);
    void refreshSendEnabled();
    void send();
    void showSwitchLists();
    void showSystemQueries();
    void showRecentLines();
    void askToDeleteRecentLine();

    SessionView core_;
    QComboBox* switchCommands_ = nullptr;
    QComboBox* stateQueries_ = nullptr;
    QComboBox* counterQueries_ = nullptr;
    QComboBox* systemQueries_ = nullptr;
    QToolButton* addSwitchCommand_ = nullptr;
    QToolButton* addSystemQuery_ = nullptr;
    QComboBox* commandBox_ = nullptr;
    QToolButton* clearCommand_ = nullptr;
    QPushButton* send_ = nullptr;
    QToolButton* clearHistory_ = nullptr;
    QList<QWidget*> pellanEntry_;
    bool mergingSeparators_ = false;
};
