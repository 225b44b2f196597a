#pragma once

#include "ui/buttons/ButtonFileDialogs.h"

#include <QDialog>
#include <array>

class SessionView;
class ButtonEditorSession;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Custom Buttons Configuration": names the two custom tabs, gives each of the
// 48 custom buttons a name and a command, and saves them to the current button
// file or another one, or loads another file. Works on a copy of the shared
// buttons until a save; the main window refreshes its pages when `closed`.
class CustomButtonsForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int SlotCount = 48;

    CustomButtonsForm(SessionView core, ButtonFileDialogs dialogs = ButtonFileDialogs::standard(),
                      QWidget* parent = nullptr);

    ButtonEditorSession& session() { return *session_; }
    QPushButton* button(int slot) const { return buttons_.at(static_cast<size_t>(slot)); }

signals:
    // The window has closed, by "Back to Main Control" or by its frame.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    QWidget* buildButtonPage(int tab);
    QWidget* buildEditArea();
    QWidget* buildBottomRow();
    void setTabOrderChain();
    void connectSignals();

    void showWorkingCopy();
    void showCaption(int slot);
    void showConfigFilePath();
    void showMarks();
    void showRefusal(const QString& why);
    void clickButton(int slot);
    void tabChanged(int index);
    void clearButton();
    void addToCommand();
    void saveAs();
    void loadConfig();
    void backToMainControl();
    QString dialogFolder() const;

    ButtonFileDialogs dialogs_;
    ButtonEditorSession* session_;
    bool placed_ = false;

    QLabel* path_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::array<QPushButton*, SlotCount> buttons_{};
    QLineEdit* tabName_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* clear_ = nullptr;
    QLineEdit* command_ = nullptr;
    QLabel* refusal_ = nullptr;
    QComboBox* allCommands_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* saveAs_ = nullptr;
};
