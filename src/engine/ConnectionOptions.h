#pragma once

#include "engine/StartChecks.h"
#include "link/ConnectionState.h"

#include <QString>
#include <QStringList>

// A connection chosen on the command line (kvx2 and kvx2ctl) instead of in the start window.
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

// The connection options that kvx2 and kvx2ctl share, read by one parser so that
// both accept the same command lines and refuse the same mistakes with the same words:
//   --demo | --usb SN | --host ADDR (--http PORT | --telnet PORT | --ssh PORT)
//   [--http-port PORT] [--password PW] [--ssh-user NAME]
// An option's value follows it ("--host ADDR") or is joined to it ("--host=ADDR").
namespace ConnectionOptions {

// Whether words may follow the options (kvx2ctl's action and its arguments).
enum class Words { Refused, Allowed };

// Where a secret stands on the command line: the index of its argument in the list
// that parse() read, and the first character of the secret in that argument (after
// "--password=" when the value was joined to its option, else 0).
struct SecretPlace {
    qsizetype argument = 0;
    qsizetype offset = 0;
};

// An option of one program alone (kvx2ctl's own), read in the same pass as the
// shared ones so that both kinds may stand in any order before the words.
struct ExtraOption {
    QString name;       // "--chassis"
    QString valueName;  // its value's name in the usage ("NAME"); empty for an option without one
    QString help;
    bool repeatable = false;
};

struct Result {
    QString error;  // what is wrong with the command line; empty when it was read
    StartChoice choice;
    QStringList words;     // the first word that is no option and everything after it, or after "--"
    bool help = false;     // --help or -h: print the usage and exit; nothing else was read
    bool version = false;  // --version: print the version and exit; nothing else was read
    // The values of the options that carry a secret (--password), as far as the line was read.
    QList<SecretPlace> secrets;
    // Each extra option given, in the order given, with its value (empty for one without).
    QList<QPair<QString, QString>> extras;
};

// Reads `arguments` (without the program name). No options: Kind::None.
Result parse(const QStringList& arguments, Words words = Words::Refused, const QList<ExtraOption>& extras = {});

// Overwrites with "x" each secret that parse() found, in the process' own argument
// memory, the one that process listings (ps, /proc/PID/cmdline) show, and keeps the
// process from being dumped while it holds the secret (SecretHolding). Runs before
// anything (QCoreApplication::arguments()) reads argv again. `argvIndex` maps an index
// of the list parse() read to its index in argv; empty, argument i is argv[i + 1].
// A lone "-" (read from standard input instead) is no secret and stays.
void hideSecrets(const QList<SecretPlace>& secrets, int argc, char** argv, const QList<int>& argvIndex = {});

// The "Usage:" lines of `program`, with `trailer` after the options (" ACTION").
QString synopsis(const QString& program, const QString& trailer = {});

// One line per option, saying what it does; the extra options before --help.
QString optionLines(const QList<ExtraOption>& extras = {});

// The start window's checks of a choice that need no chassis, for a program that
// shows no window: its message, empty when there is nothing to refuse.
QString checkChoice(const StartChoice& choice);

// An Ethernet choice as the start window's boxes would hold it.
EthernetChoiceInput ethernetInput(const StartChoice& choice);

}
