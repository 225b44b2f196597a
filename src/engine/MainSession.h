#pragma once

#include "engine/service/SessionView.h"

#include <QObject>
#include <QString>
#include <QStringList>

class ChassisConnections;
class DiscoveryService;

// The main window's lifecycle without the painting: load, activation, the
// device-list selection, demo mode and unload. The window renders the values
// below, calls these steps from its events and repaints its parts when told to.
// Those signals come in the middle of a step and are meant for direct
// connections: the step goes on once the window has done its part.
class MainSession : public QObject {
    Q_OBJECT
public:
    // `connections` and `discovery` are optional: without them no chassis is
    // looked for or connected, and no network search is closed.
    explicit MainSession(AppCore& core, ChassisConnections* connections = nullptr,
                         DiscoveryService* discovery = nullptr, QObject* parent = nullptr);
    explicit MainSession(SessionView core, ChassisConnections* connections = nullptr,
                         DiscoveryService* discovery = nullptr, QObject* parent = nullptr)
        : MainSession(core.session(), connections, discovery, parent)
    {
    }

    // Whether anything shows the log-in window when loginRequested is emitted.
    bool hasLoginWindow() const;

    // Load: false when the application cannot go on (it has been ended).
    // Its device-list rebuild runs at the start of the first activation.
    bool load(const QString& publicFolder);
    void activate();
    void unload();
    // The logged-in profile's steps of an activation: user label, manual right, switch keys.
    void applyProfile();
    // "Change User Profile": the log-in window, then its profile applied.
    void changeUser();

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
    // The log-in window, modal: it has been closed when the emission returns.
    void loginRequested();
    // A button file was loaded: the custom tabs take its captions.
    void tabNamesLoaded();
    void switchKeysStale();
    // Captions and enabling of the switch keys only, no status refresh.
    void switchKeyLooksStale();
    void pollDue();
    // The profile's right and the SEND rule of the manual command frame.
    void manualEnablingStale();

private:
    bool showsTwoGroupModel() const;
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
    ChassisConnections* connections_;
    DiscoveryService* discovery_;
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
