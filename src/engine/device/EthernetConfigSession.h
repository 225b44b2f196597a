#pragma once

#include "engine/device/EthernetFormValues.h"

#include <QObject>
#include <QString>
#include <array>

class ApplicationExit;
class ApplicationRestart;
class EthernetChassis;
class EthernetSettingsAccess;
class OperatorPrompt;

// The waits of a store; tests shorten them.
struct EthernetStoreTimings {
    // After the processor restart is requested, before the application starts again.
    int resetCpuWaitMs = 5000;
    // Between reads of the configuration in use while the chassis takes its new settings.
    int configReadIntervalMs = 300;
    int configReadTries = 16;
};

// What the Ethernet configuration dialog does with the chassis: reads its network settings,
// checks and stores what the operator edited, restarts its network (or, with SSH support, its
// processor and then this application) and reads back the configuration in use. Every wait
// lets window events run; busyChanged tells the window when to hold the operator back.
class EthernetConfigSession : public QObject {
    Q_OBJECT
public:
    EthernetConfigSession(EthernetChassis& chassis, OperatorPrompt& prompt, ApplicationExit& exit,
                          ApplicationRestart& restart, EthernetStoreTimings timings = {}, QObject* parent = nullptr);

    // Reads identity, stored settings, SSH support and the configuration in use. A read that
    // fails leaves 0 in its number fields and empty text elsewhere.
    void load();
    // "Store...": checks every field (nothing is written when one is refused), writes the
    // settings and restarts the chassis' network. The first write the chassis does not answer
    // ends the store with a message. False when refused or a write went unanswered.
    bool store(const EthernetFormValues& values);
    // "Refresh": reads the configuration in use again; over USB only.
    void refresh();

    bool busy() const { return busyDepth_ > 0; }
    bool overUsb() const;
    bool sshSupported() const { return sshSupported_; }
    const QString& modelName() const { return modelName_; }
    const QString& serialNumber() const { return serialNumber_; }
    // The fields as the last load read them.
    const EthernetFormValues& loaded() const { return loaded_; }
    const EthernetCurrentConfig& current() const { return current_; }

    // The static boxes and ">>" are usable only while DHCP is off.
    static bool staticBoxesEnabled(bool useDhcp) { return !useDhcp; }
    // ">>": the configuration in use copied into the static boxes.
    static void copyCurrentInto(const EthernetCurrentConfig& current, EthernetFormValues& values);

signals:
    void busyChanged(bool busy);
    // A load finished: identity, SSH support, fields and current configuration are new.
    void loadedChanged();
    void currentConfigChanged();

private:
    class BusyScope;

    void readCurrentConfigAndMac(EthernetSettingsAccess* settings);
    // The labels from twelve octets read (`read` false: none were) and the MAC address read now.
    void showCurrentConfig(EthernetSettingsAccess& settings, bool read, const std::array<qint16, 12>& octets);
    enum class WriteOutcome { Written, Ending, Unanswered };
    // Writes the checked fields in the chassis' order, up to the first that the application's
    // end or a missing answer (its setting's name in `unanswered`) cuts short.
    WriteOutcome writeAll(EthernetSettingsAccess& settings, const EthernetFormValues& values, bool withSsh,
                          QString& unanswered);
    // After the processor restart was confirmed; true when this instance is ending.
    bool restartApplication(EthernetSettingsAccess& settings);
    void readBackCurrentConfig(EthernetSettingsAccess* settings);
    void setBusy(bool on);

    EthernetChassis& chassis_;
    OperatorPrompt& prompt_;
    ApplicationExit& exit_;
    ApplicationRestart& restart_;
    EthernetStoreTimings timings_;
    int busyDepth_ = 0;
    bool sshSupported_ = false;
    QString modelName_;
    QString serialNumber_;
    EthernetFormValues loaded_;
    EthernetCurrentConfig current_;
};
