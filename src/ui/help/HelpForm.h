#pragma once

#include <QDialog>

class AppCore;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The help window: the read-me text installed with the application, and the button that opens
// the operator's manual. Not modal.
class HelpForm : public QDialog {
    Q_OBJECT
public:
    explicit HelpForm(AppCore& core, QWidget* parent = nullptr);

    // Writes the captions for `modelFilter` ("KV" until a chassis model is known, else that
    // model in upper case).
    void setModelFilter(const QString& modelFilter);

private:
    void fitToText();
    void openManual();

    AppCore& core_;
    QLabel* title_;
    QPlainTextEdit* text_;
    QPushButton* manual_;
};
