#pragma once

#include "engine/service/SessionView.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The help window: the read-me text installed with the application, and the button that opens
// the operator's manual. Not modal.
class HelpForm : public QDialog {
    Q_OBJECT
public:
    explicit HelpForm(SessionView core, QWidget* parent = nullptr);

    // Writes the captions for `modelFilter` ("KV" until a chassis model is known, else that
    // model in upper case).
    void setModelFilter(const QString& modelFilter);

private:
    void fitToText();
    void openManual();

    SessionView core_;
    QLabel* title_;
    QPlainTextEdit* text_;
    QPushButton* manual_;
};
