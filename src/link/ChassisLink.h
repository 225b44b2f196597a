#pragma once

#include <QString>

class EthernetSettingsAccess;
class UsbFirmwareAccess;

// The reply text of an exchange that brought no reply back: the link left it untouched.
inline constexpr char NoReplyText[] = "999";

// What one exchange brought back: the link's status code (1 success, 0 failure, other
// values as the link documents) and the reply, "999" when none came.
struct LinkExchange {
    int status = 0;
    QString reply = QString::fromLatin1(NoReplyText);
    // False when no connection to the chassis could be opened for it.
    bool reached = true;
};

// How a kind of link differs on the command path. The command path reads these and
// never the connection mode, so that a new kind of link only states what it is.
struct LinkCapabilities {
    // Its status code means something and is recorded with each reply.
    bool reportsStatus = true;
    // Commands go out in capitals, each letter only as far as the code page holds its capital.
    bool upperCasesCommands = false;
    // It reaches the chassis of the current serial number, and reopens itself when closed;
    // with no serial number chosen nothing is sent.
    bool opensBySerial = false;
    // It keeps Telnet or SSH sessions open between exchanges (see closeSessions()).
    bool keepsSessions = false;
};

// One chassis behind one link: USB, HTTP, Telnet, SSH or the demo chassis. The link router
// hands out the one for a channel; the command engine sends through it alone.
class ChassisLink {
public:
    virtual ~ChassisLink() = default;
    virtual LinkCapabilities capabilities() const = 0;
    // Opens the link to `serialNumber` unless it is open (links that open by serial).
    virtual void openIfClosed(const QString& serialNumber) { (void)serialNumber; }
    // Sends one command as given and waits for its reply. A link may throw std::exception for
    // a command it cannot take at all (the demo chassis: one that sets no state).
    virtual LinkExchange send(const QString& command) = 0;
    // True while an exchange is under way; a second one is never started then.
    virtual bool isBusy() const = 0;
    // Ends any open Telnet or SSH session; the next exchange opens a new one.
    virtual void closeSessions() {}
    // The chassis' network settings over this link; nullptr when it cannot reach them.
    virtual EthernetSettingsAccess* ethernetSettings() { return nullptr; }
    // The chassis' boot loader; nullptr when this link cannot update the firmware.
    virtual UsbFirmwareAccess* firmwareAccess() { return nullptr; }
};
