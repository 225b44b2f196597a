#pragma once

#include "engine/MainSession.h"
#include "engine/service/SessionView.h"
#include "ui/sequences/SequenceWindowServices.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ChassisConnections;
class ConnectionFrame;
class CustomButtonsPanel;
class ManualCommandFrame;
class DeviceListBox;
class DiscoveryService;
class HelpForm;
class HistoryView;
class MainTitleBar;
class ProfileBox;
class QCheckBox;
class QDialog;
class SequenceForm1;
class StatusColumn;
class StatusPoll;
class SwitchKeysFrame;
class SwitchPanelSet;
class TemperatureHistory;
class TemperatureTrendForm;

// The operator's main window: connection frame, profile box, switch keys or
// custom buttons under a tab strip, manual command frame, history, and the
// status and temperature grids. It shows state and hands what the operator
// did to MainSession, SwitchPanelSet and StatusPoll.
class MainForm : public QWidget {
    Q_OBJECT
public:
    // 17595 x 10575 twips at 15 twips per pixel.
    static constexpr int WidthPx = 17595 / 15;
    static constexpr int HeightPx = 10575 / 15;
    // The status column keeps one width, so the left side does not push it
    // aside when a chassis shows its fifth connection button.
    static constexpr int StatusColumnWidthPx = 400;

    // `connections` finds and connects the chassis, `discovery` is the network search the
    // device list used; without them the window shows only what the core holds.
    MainForm(SessionView core, ChassisConnections* connections = nullptr, DiscoveryService* discovery = nullptr,
             QWidget* parent = nullptr);
    ~MainForm() override;

    // The load steps; false when the application cannot go on.
    bool load(const QString& publicFolder);
    // The steps of every activation (the window runs them when it becomes active).
    void activate();
    // Before the start window hands over a new choice: stop the poll, select anew on the next activation.
    void prepareForNewChoice();

    MainSession& session() { return *session_; }
    StatusPoll& poll() { return *poll_; }
    SwitchKeysFrame& keys() { return *keys_; }
    SwitchPanelSet& panels() { return *panels_; }
    StatusColumn& statusColumn() { return *status_; }
    ManualCommandFrame& manualFrame() { return *manual_; }
    CustomButtonsPanel& customButtons() { return *custom_; }

    // "Sequence...": the sequence window, modeless; this window stays disabled until it closes.
    void openSequenceWindow();
    // The link is gone: the sequence window closes without asking (a run under way stops).
    void unloadSequenceWindow();
    SequenceForm1* sequenceWindow() const;
    // What the sequence window opens besides itself (the file chooser, the command help); the
    // application's own for each one left empty.
    void setSequenceWindowServices(SequenceWindowServices services) { sequenceServices_ = std::move(services); }

    // "Profile Management": "Admin" administers the users, any other profile edits its own
    // profile. The poll stops and this window stays disabled until that window closes.
    void openProfileManagement();
    QDialog* profileWindow() const;

    // "Ethernet Config": the chassis' network settings. The poll stops (a store may restart the
    // chassis) and this window stays disabled until that window closes.
    void openEthernetConfig();
    // "On Power Up Config": the power-up states window, modal; the poll stops while it is open.
    void openPowerUpConfig();
    // "Custom Buttons - Config.": the button editor; this window stays disabled until it closes,
    // then shows the custom tab names and buttons as the editor left them.
    void openButtonsEditor();
    // "Firmware Upgrade": the firmware window of the chassis connected over USB. The poll stops
    // and this window stays disabled until it closes; after a new firmware the chassis is connected anew.
    void openFirmwareInfo();
    // "Help": the help window, not modal; asked again while it is open, that window comes to the front.
    void openHelp();
    HelpForm* helpWindow() const;
    // "Temperature Trend" (a double-click on the temperature and fans grid, Ctrl+T): not modal;
    // asked again while it is open, that window comes to the front. It closes with this one.
    void openTemperatureTrend();
    TemperatureTrendForm* trendWindow() const;
    // The poll's readings since this window was made, for the trend window.
    TemperatureHistory& temperatureHistory() { return *temperatures_; }
    // "Block Diagram": the block diagram of the model this window shows, in the desktop's viewer.
    void openBlockDiagram();

signals:
    // "Connection Options": the start window comes back for a new choice.
    void connectionOptionsRequested();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void setReadingTabOrder();
    void connectSignals();
    void render();
    void place();
    void onPollButtons(bool notConnected, bool profileManagement);
    // While the chassis is busy: the busy cursor, and the controls that would start another
    // exchange held back until it ends ("Help" and the title line stay usable).
    void showBusy(bool busy);
    void notAvailable(const QString& what);
    // Shows `window`, a window of its own that holds this one disabled until it closes.
    void lendTo(QWidget* window);
    // The window that held this one has closed: enabled again, the poll running, and activated,
    // so that what happened meanwhile is read again.
    void takeBack();

    SessionView core_;
    MainSession* session_;
    StatusPoll* poll_;
    MainTitleBar* title_;
    ConnectionFrame* connection_;
    ProfileBox* profile_;
    SwitchKeysFrame* keys_;
    ManualCommandFrame* manual_;
    CustomButtonsPanel* custom_;
    HistoryView* history_;
    StatusColumn* status_;
    DeviceListBox* deviceList_;
    QCheckBox* secondBox_;
    SwitchPanelSet* panels_;
    QList<QPointer<QWidget>> heldBack_;
    QPointer<QWidget> focusBeforeBusy_;
    QPointer<SequenceForm1> sequence_;
    QPointer<QDialog> profileWindow_;
    QPointer<HelpForm> helpWindow_;
    TemperatureHistory* temperatures_;
    QPointer<TemperatureTrendForm> trendWindow_;
    bool closing_ = false;
    SequenceWindowServices sequenceServices_;
};
