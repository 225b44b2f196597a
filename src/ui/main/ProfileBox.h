#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The logged-in user and the profile buttons (Label30, Command7, Command4, Command8).
class ProfileBox : public QFrame {
    Q_OBJECT
public:
    explicit ProfileBox(QWidget* parent = nullptr);

    void setUserText(const QString& text);
    // The buttons that need a chassis; "Profile Management" also needs a logged-in profile.
    void setChassisButtonsEnabled(bool chassis, bool profileManagement);

signals:
    void changeUserClicked();         // Command7
    void profileManagementClicked();  // Command4
    void buttonsConfigClicked();      // Command8

private:
    QLabel* user_;
    QPushButton* changeUser_;
    QPushButton* management_;
    QPushButton* buttonsConfig_;
};
