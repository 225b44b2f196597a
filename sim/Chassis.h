#pragma once

#include "BootLoader.h"
#include "Climate.h"
#include "NetworkSettings.h"
#include "StoredSequence.h"
#include "SwitchBank.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

struct SimOptions;

// One simulated chassis: its state and the command interpreter every transport shares
// (command text in, reply text out).
class Chassis {
public:
    Chassis(const SimOptions& options, const QString& serial);

    // Runs one command line. When passwordSuffixRequired is set (HTTP and Telnet), a chassis with a
    // password in use accepts only commands that end with ";PWD=<password>;".
    QByteArray execute(const QByteArray& line, bool passwordSuffixRequired);

    // Runs one step of the stored sequence as the chassis does in master mode: no password, no record.
    void runSequenceStep(const QByteArray& command);

    QByteArray serial() const { return m_serial; }
    // The line a chassis sends when a Telnet or SSH session opens.
    QByteArray greeting() const { return m_model + " S/N " + m_serial + " ready"; }
    QByteArray model() const { return m_model; }

    // Firmware record of the USB firmware read: number, model ID, two-character code and version.
    struct FirmwareRecord {
        quint8 number;
        quint8 modelId;
        QByteArray code;
        QByteArray version;
    };
    FirmwareRecord firmwareRecord() const;

    quint8 storedByte(int address) const { return m_storedBytes.value(address, 0); }
    void setStoredByte(int address, quint8 value) { m_storedBytes[address] = value; }
    void reset();

    NetworkSettings& network() { return m_network; }
    const NetworkSettings& network() const { return m_network; }
    StoredSequence& sequence() { return m_sequence; }
    SwitchBank& switches() { return m_switches; }
    Climate& climate() { return m_climate; }
    BootLoader& bootLoader() { return m_bootLoader; }
    bool ledOn(const QByteArray& name) const { return m_leds.value(name.toUpper(), false); }

private:
    QByteArray interpret(const QByteArray& command);
    std::optional<QByteArray> identity(const QByteArray& bare) const;
    std::optional<QByteArray> led(const QByteArray& upper);

    QByteArray m_serial;
    QByteArray m_model;
    QByteArray m_firmware;
    QByteArray m_productId;
    bool m_universalFirmware = false;
    SwitchBank m_switches;
    NetworkSettings m_network;
    StoredSequence m_sequence;
    Climate m_climate;
    BootLoader m_bootLoader;
    QMap<int, quint8> m_storedBytes;
    QHash<QByteArray, bool> m_leds;
    int m_operationDataSaves = 0;
};
