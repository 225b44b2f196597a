#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

// The attenuator's entry panel (PELLANFrame): caption, value box, "O.K" and "Cancel".
class PellanPanel : public QFrame {
    Q_OBJECT
public:
    explicit PellanPanel(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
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
