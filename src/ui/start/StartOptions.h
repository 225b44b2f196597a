#pragma once

#include "link/ConnectionState.h"

#include <QString>
#include <QStringList>

// A connection chosen on kvx2's command line instead of in the start window.
struct StartChoice {
    enum class Kind { None, Demo, Usb, Ethernet };
    Kind kind = Kind::None;
    QString usbSerial;
    // Ethernet: the address, the protocol and the text of each port box.
    QString host;
    qint16 protocol = ProtocolTelnet;
    QString httpPort;
    QString telnetPort;
    QString sshPort;
    QString password;
    QString sshUser = QStringLiteral("ssh_user");
};

// The outcome of reading the command line: a choice, or what was wrong with it.
struct StartOptionsResult {
    bool ok = true;
    QString error;   // for a usage message; set when ok is false
    StartChoice choice;
};

namespace StartOptions {

// Reads --demo | --usb SN | --host ADDR (--http PORT | --telnet PORT | --ssh PORT)
// [--http-port PORT] [--password PW] [--ssh-user NAME]. `arguments` starts with
// the program name (QCoreApplication::arguments()). No options: Kind::None.
StartOptionsResult parse(const QStringList& arguments);

// The options and what they do, for a usage message.
QString usage();

}
