#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

// The attenuator's entry panel (PELLANFrame): caption, value box, "O.K" and
// "Cancel"; Enter in the box acts as "O.K".
class PellanPanel : public QFrame {
    Q_OBJECT
public:
    explicit PellanPanel(QWidget* parent = nullptr);

    // The caption also names the value box for screen readers.
    void setCaption(const QString& caption);
    // What the box takes ("0 to 200 dB"): shown in the empty box and as its tool tip.
    void setAllowedRange(const QString& range);
    QString value() const;
    void setValue(const QString& value);
    void focusValue();

signals:
    void okClicked();
    void cancelClicked();

private:
    QLabel* caption_;
    QLineEdit* value_;
};
