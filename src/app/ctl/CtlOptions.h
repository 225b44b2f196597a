#pragma once

#include <QString>
#include <QStringList>

// What kvx2ctl was asked to do: which chassis to reach and the action.
struct CtlOptions {
    enum class Link { None, Demo, Usb, Ethernet };
    Link link = Link::None;
    QString usbSerial;

    // Ethernet: as the start window takes them.
    QString host;
    qint16 protocol = 0;  // 0 HTTP, 1 Telnet, 5 SSH
    QString httpPort = QStringLiteral("80");
    QString telnetPort;
    QString sshPort;
    QString password;  // "-": read from standard input
    QString sshUser = QStringLiteral("ssh_user");

    QString action;        // send, status, discover, usb-list
    QStringList commands;  // the commands of "send"
};

// Reads the command line (without the program name). Returns an empty text on
// success, else what is wrong with it.
QString parseCtlOptions(const QStringList& arguments, CtlOptions& options);

// The usage text printed for bad usage.
QString ctlUsage();

// Overwrites the value of --password in the process' own argument vector, so that
// process listings no longer show it.
void hidePasswordArgument(int argc, char** argv);

// Reads the password when it was given as "-"; false when standard input has none.
bool readPasswordFromInput(CtlOptions& options);
