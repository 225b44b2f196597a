#pragma once

#include "engine/device/EthernetConfigSession.h"
#include "engine/service/SessionView.h"
#include "ui/common/WaitCursor.h"

#include <QDialog>
#include <array>
#include <memory>

class ApplicationRestart;
class EthernetChassis;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Ethernet Device - Configuration": shows the chassis' network settings, lets the operator
// edit the static address, ports, SSH login and password, and stores them in the chassis.
// Modeless; the main window stays disabled and its status poll stopped until `closed`.
class EthernetForm : public QDialog {
    Q_OBJECT
public:
    // The application's chassis (Ethernet or USB as the connection says) and restart.
    explicit EthernetForm(SessionView core, QWidget* parent = nullptr);
    // A chassis, restart and waits of the caller's (tests).
    EthernetForm(SessionView core, EthernetChassis& chassis, ApplicationRestart& restart, EthernetStoreTimings timings,
                 QWidget* parent = nullptr);
    ~EthernetForm() override;

    EthernetConfigSession& session() { return *session_; }

signals:
    // The window has closed (the close box or Escape).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildLayout();
    QWidget* buildIdentityRow();
    QWidget* buildCurrentFrame();
    QWidget* buildStaticFrame();
    QWidget* buildPortsFrame();
    QWidget* buildExamplesFrame();
    void buildHelpPanel();
    void setTabOrderChain();
    void connectSignals();

    void showLoaded();
    void showCurrentConfig();
    void showSshFields(bool supported);
    void applyDhcpRule();
    void setBusy(bool busy);
    EthernetFormValues fieldValues() const;
    void showStaticBoxes(const EthernetFormValues& values);

    SessionView core_;
    std::unique_ptr<EthernetChassis> ownChassis_;
    std::unique_ptr<ApplicationRestart> ownRestart_;
    EthernetConfigSession* session_ = nullptr;
    bool opened_ = false;
    WaitCursor waitCursor_;

    QWidget* content_ = nullptr;
    QLabel* model_ = nullptr;
    QLabel* serial_ = nullptr;
    QPushButton* help_ = nullptr;
    QLabel* currentIp_ = nullptr;
    QLabel* currentMask_ = nullptr;
    QLabel* currentGateway_ = nullptr;
    QLabel* mac_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QCheckBox* dhcp_ = nullptr;
    QPushButton* copy_ = nullptr;
    std::array<QLineEdit*, 12> boxes_{};
    QLineEdit* httpPort_ = nullptr;
    QLineEdit* telnetPort_ = nullptr;
    QLabel* sshPortLabel_ = nullptr;
    QLineEdit* sshPort_ = nullptr;
    QLabel* sshLoginLabel_ = nullptr;
    QLineEdit* sshLogin_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* usePassword_ = nullptr;
    QPushButton* store_ = nullptr;
    QFrame* helpPanel_ = nullptr;
    QPushButton* helpClose_ = nullptr;
};
