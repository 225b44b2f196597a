#pragma once

#include "Chassis.h"
#include "CommandRecord.h"
#include "FaultInjector.h"
#include "Options.h"
#include "SequencePlayer.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// What every transport shares: the simulated chassis (the network one and the USB ones, looked up by
// serial number), the faults and the command record. Lives on the main thread.
class SimulatorCore : public QObject {
    Q_OBJECT
public:
    explicit SimulatorCore(const SimOptions& options, QObject* parent = nullptr);

    const SimOptions& options() const { return m_options; }
    Chassis& networkChassis() { return *m_chassis.at(m_options.serial); }
    Chassis* usbChassis(const QString& serial);
    QStringList usbSerials() const { return m_options.usbSerials; }
    FaultInjector& faults() { return m_faults; }
    CommandRecord& record() { return m_record; }

    // Records a text command and runs it on the chassis; nothing when the chassis stays silent.
    // Safe to call from any thread.
    std::optional<QByteArray> runTextCommand(const char* transport, Chassis& chassis, const QByteArray& command,
                                             bool passwordSuffixRequired);

    // Guards the chassis, the faults and the record: the SSH sessions run on threads of their own.
    QRecursiveMutex& lock() { return m_lock; }

    // Control lines from stdin: "set heat-alarm 0|1", "set fan-alarm CODE", "set temperature N VALUE",
    // "set silent 0|1", "quit". Returns an error text, empty when applied.
    QString applyControl(const QByteArray& line);

    // Ports the transports listen on (0 when off), for the discovery reply.
    int httpPort = 0;
    int telnetPort = 0;
    int sshPort = 0;

signals:
    void quitRequested();
    // A USB chassis reset into its boot loader: its open HID connections end.
    void usbChassisLeftBus(Chassis* chassis);

private:
    SimOptions m_options;
    std::map<QString, std::unique_ptr<Chassis>> m_chassis;
    FaultInjector m_faults;
    CommandRecord m_record;
    QRecursiveMutex m_lock;
    // One per chassis; declared last so that they go before the chassis and the lock they use.
    std::vector<std::unique_ptr<SequencePlayer>> m_sequencePlayers;
};
