#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class AppCore;

// What the main window's life needs from other parts of the system; each is
// optional (an unset hook does nothing), so the window works before every
// part exists and tests replace them.
struct MainSessionHooks {
    std::function<void()> findSNList;                // rebuild the device list
    std::function<void(const QString&)> connectUsb;  // Connect_USB
    std::function<void(QString&)> connectEthernet;   // Connect_Ethernet
    std::function<void()> showLogin;                 // the log-in window, modal
    std::function<void()> applyTabNames;             // custom tab captions after a button-file load
    std::function<void()> refreshSwitchKeys;
    std::function<void()> refreshSwitchKeyLooks;  // captions and enabling only, no status refresh
    std::function<void()> startPoll;
    std::function<void()> refreshManualEnabling;  // profile right and SEND rule of the manual frame
    std::function<void()> closeDiscovery;         // both sockets of the network search
};

// The main window's lifecycle without the painting: load, activation, the
// device-list selection, demo mode and unload. The window renders the values
// below and calls these steps from its events.
class MainSession : public QObject {
    Q_OBJECT
public:
    explicit MainSession(AppCore& core, MainSessionHooks hooks = {}, QObject* parent = nullptr);

    MainSessionHooks& hooks() { return hooks_; }

    // Load: false when the application cannot go on (it has been ended).
    // Its device-list rebuild runs at the start of the first activation.
    bool load(const QString& publicFolder);
    void activate();
    void unload();
    // The logged-in profile's steps of an activation: user label, manual right, switch keys.
    void applyProfile();

    // Before a new choice of the start window is handed over: the next activation
    // selects it, and nothing of the previous chassis stays enabled or shown.
    void prepareForNewChoice();

    void SelectListEntry(const QString& text1, const QString& text2);
    // Runs the selection handler for device-list entry `index` (-1: none selected).
    void selectDeviceEntry(int index);
    void EnterDemoMode();

    // Shown texts and states of the window's own controls.
    bool firstActivation() const { return firstActivation_; }
    const QString& snLabel() const { return snLabel_; }
    const QString& userLabel() const { return userLabel_; }
    bool powerUpVisible() const { return powerUpVisible_; }
    bool powerUpEnabled() const { return powerUpEnabled_; }
    bool diagramVisible() const { return diagramVisible_; }
    bool ethConfigEnabled() const { return ethConfigEnabled_; }
    bool firmwareEnabled() const { return firmwareEnabled_; }
    bool tabsEnabled() const { return tabsEnabled_; }
    bool secondBoxChecked() const { return secondBoxChecked_; }
    bool promptEthernet() const { return promptEthernet_; }

signals:
    void changed();

private:
    bool showsTwoGroupModel() const;
    void call(const std::function<void()>& hook) const
    {
        if (hook)
            hook();
    }
    void addFixedEntries();
    void buildDeviceList();
    void selectionSteps(const QString& entry);
    void sendInitialStates();
    void askFirmwareForPowerUp();
    void selectStartChoice();
    // Adds `entry` to the device list unless an entry holds both texts, as SelectListEntry looks for them.
    void addEntryUnlessListed(const QString& text1, const QString& text2, const QString& entry);
    // The buttons that need a chassis go off when it is gone.
    void followConnection();
    // Serial number, model and link of the chassis just selected, for the history.
    QString chosenChassisText() const;

    AppCore& core_;
    MainSessionHooks hooks_;
    bool firstActivation_ = false;
    bool deviceListPending_ = false;  // loaded, the device list not built yet
    bool activating_ = false;
    QString snLabel_;
    QString userLabel_;
    bool powerUpVisible_ = false;
    bool powerUpEnabled_ = false;
    bool diagramVisible_ = false;
    bool ethConfigEnabled_ = false;
    bool firmwareEnabled_ = false;
    bool tabsEnabled_ = false;
    bool secondBoxChecked_ = false;
    bool promptEthernet_ = false;
    // Another chassis was chosen; the history marks where its lines begin once it is selected.
    bool newChoice_ = false;
};
