#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Everything the command line can set: chassis identity and contents, transports, faults, recording.
struct SimOptions {
    // Chassis
    QString model = QStringLiteral("KV-X2-24");
    QString serial = QStringLiteral("11912290001");
    QString firmware;   // empty: chosen from idFirmware
    bool id101 = true;  // default firmware text carries "ID101"
    bool universalFirmware = false;
    QString productId = QStringLiteral("KVX2-SERIES");
    QList<int> slotCodes;
    QList<double> temperatures;
    bool noFans = false;
    QString fanAlarm = QStringLiteral("0");
    bool fanFitted[2] = {true, true};
    bool heatAlarm = false;
    QString password;  // device password for HTTP and Telnet; empty: none
    QString ipAddress = QStringLiteral("127.0.0.1");
    QString subnetMask = QStringLiteral("255.0.0.0");
    QString gateway = QStringLiteral("127.0.0.1");
    QString mac;  // empty: derived from the serial number
    bool dhcp = false;

    // Transports (-1: off)
    int httpPort = -1;
    int telnetPort = -1;
    int sshPort = -1;
    QString sshHostKey;
    QString sshUser = QStringLiteral("ssh_user");
    QString sshPassword;
    bool udp = false;
    int udpPort = 4950;
    int udpReplyPort = 4951;
    QString hidSocket;
    QStringList usbSerials;
    bool stdio = false;
    bool greeting = true;

    // Faults
    int delayMs = 0;
    int silentAfter = -1;
    bool garbage = false;
    bool dropMidReply = false;
    bool resetBeforeReply = false;
    bool oneByteChunks = false;
    bool oversizedReply = false;
    int hidNoise = 0;
    bool hidNoEcho = false;
    // The session's opening and what follows a reply (Telnet and SSH shells).
    int greetingDelayMs = 0;       // the greeting goes out this long after the session opens
    bool twoLineGreeting = false;  // the greeting is two lines, each in a write of its own
    bool telnetOptions = false;    // Telnet option negotiation before the greeting
    QByteArray extraLine;          // empty: none; else a line nobody asked for after every reply
    // The boot loader a USB chassis resets into when its last stored byte is "Y".
    int bootAwayMs = 500;       // how long it is gone from the bus after the reset
    char bootStatus = 'O';      // its answer to a record other than the end record
    bool bootSilent = false;    // never answers a record
    bool bootNoReturn = false;  // never comes back after the reset
    // Every switch state, attenuation and counter query is answered with these bytes.
    std::optional<QByteArray> statusReply;

    // Observability
    QString recordFile;
    bool exitOnStdinEof = false;

    // --help or --version: the text to print instead of starting
    QString printOnly;

    QString firmwareText() const;
};

// Parses the arguments (argv[0] included); on failure returns false and fills error.
bool parseSimOptions(const QStringList& arguments, SimOptions& options, QString& error);

// The slot codes of a chassis nobody configured: 24 slots using every type code.
QList<int> defaultSlotCodes();
