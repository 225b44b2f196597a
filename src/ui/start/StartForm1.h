#pragma once

#include "engine/RecentChassis.h"
#include "engine/service/SessionView.h"

#include <QWidget>

class ChassisSearch;
class QComboBox;
class QCompleter;
class QStandardItemModel;
class QLineEdit;
class QRadioButton;
struct StartChoice;

// The start window: the operator chooses a USB chassis, a chassis on the
// network or the demo chassis. An accepted choice is left in the connection
// state and announced by choiceAccepted(); the window then closes itself.
// Closing it before a choice ends the application. Create a new one for each
// showing: construction does what loading the window does.
class StartForm1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 11535;
    static constexpr int HeightTwips = 5265;

    StartForm1(SessionView core, ChassisSearch& discovery, QWidget* parent = nullptr);

    // Runs the checks of a choice given on the command line without showing
    // the window. True when it was accepted (choiceAccepted() has been sent);
    // otherwise the operator has seen why and the window is shown with the
    // choice filled in. Kind::None just shows the window.
    bool applyChoice(const StartChoice& choice);

    // <public folder>/Halvorn/KVX2, created when the window loads.
    const QString& publicDataFolder() const { return publicDataFolder_; }

    // The handlers of the window's buttons, also reached by clicks.
    void searchUsb();
    void chooseUsb();
    void chooseEthernet();
    void chooseDemo();
    void searchNetwork();

signals:
    // Sent first by every choice: the main window stops its poll timer, clears
    // its first-showing flag and slot count, and closes the log-in window.
    void commonResetRequested();
    // A choice was accepted and is in the connection state: show the main window.
    void choiceAccepted();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Marks a choice or a search under way. Its checks show message boxes and dialogs, and the
    // buttons stay reachable while one is open (an accessibility client presses buttons that a
    // modal box blocks for the mouse): a second choice would hand over and destroy this window
    // under the box. While one is under way the others are ignored and the window stays.
    class ChoiceUnderWay {
    public:
        explicit ChoiceUnderWay(StartForm1& form) : form_(form) { form_.choiceUnderWay_ = true; }
        ~ChoiceUnderWay() { form_.choiceUnderWay_ = false; }
        ChoiceUnderWay(const ChoiceUnderWay&) = delete;
        ChoiceUnderWay& operator=(const ChoiceUnderWay&) = delete;

    private:
        StartForm1& form_;
    };

    void buildLayout();
    void showPictures();
    void commonReset();
    void handOver();
    // The checks of "Ethernet"; true when the choice is accepted.
    bool checkEthernet();
    // The IP box's completer offers the chassis chosen last; one taken fills the boxes.
    void listRecentChassis();
    void fillFromRecent(int index);
    // The address, the three ports and the protocol of a chassis, into their boxes.
    void showChassisAddress(const QString& address, const QString& httpPort, const QString& telnetPort,
                            const QString& sshPort, qint16 protocol);

    SessionView core_;
    ChassisSearch& discovery_;
    RecentChassis recent_;
    QList<RecentChassis::Entry> recentEntries_;
    QStandardItemModel* recentModel_ = nullptr;
    QCompleter* recentCompleter_ = nullptr;
    QString publicDataFolder_;
    bool picturesShown_ = false;
    bool choiceUnderWay_ = false;

    QComboBox* serials_ = nullptr;
    QLineEdit* ipAddress_ = nullptr;
    QLineEdit* password_ = nullptr;
    QRadioButton* useHttp_ = nullptr;
    QRadioButton* useTelnet_ = nullptr;
    QRadioButton* useSsh_ = nullptr;
    QLineEdit* httpPort_ = nullptr;
    QLineEdit* telnetPort_ = nullptr;
    QLineEdit* sshPort_ = nullptr;
    QLineEdit* sshUser_ = nullptr;
};
