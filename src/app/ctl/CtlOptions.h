#pragma once

#include "CtlOutputFormat.h"
#include "engine/ConnectionOptions.h"

#include <QString>
#include <QStringList>

// What "serve" was asked for: where the gateway listens, whom it lets in, and its faces' ports
// (-1: that face is off; 0: a free port).
struct ServeOptions {
    QString listen = QStringLiteral("127.0.0.1");
    QStringList allow;  // networks (CIDR) served besides the listening address' own
    int scpiPort = 5025;
    int telnetPort = -1;
    int httpPort = -1;
    int metricsPort = 9105;
    double pollSeconds = 10;
    int maxClients = 16;
    // The password the Telnet and HTTP faces ask of their clients, given as it is or in a file.
    QString clientPassword;
    QString clientPasswordFile;
    QString configFile;  // --config: the [chassis] and [serve] sections
};

// What kvx2ctl was asked to do: which chassis to reach and the action.
struct CtlOptions {
    StartChoice chassis;         // its password "-": read from standard input
    QString action;              // send, status, sequence, firmware, discover, usb-list
    QStringList commands;        // the commands of "send"
    QString sequenceFile;        // the file of "sequence"
    QString firmwareFile;        // the file of "firmware"
    bool waitForCycles = false;  // --wait: "sequence" in the chassis returns when its cycles are done
    bool help = false;           // --help or -h: print the usage, do nothing else
    bool version = false;        // --version or -V: print the version, do nothing else
    QString chassisName;         // --chassis: the section of the chassis file that `chassis` came from
    QString passwordFile;        // --password-file, or the chassis file's password-file
    // --format, and --header: a TSV table begins with its column names.
    OutputFormat format = OutputFormat::Tsv;
    bool header = false;
    // Where the password stands on the command line, also when the line was refused.
    QList<ConnectionOptions::SecretPlace> secrets;
    // "send -" and "shell": the commands come from standard input, one a line.
    bool commandsFromInput = false;
    // The file of "script".
    QString scriptFile;
    // --timeout: how long each reply is waited for, in ms; 0: the links' own waits.
    int replyWaitMs = 0;
    // -v: every exchange goes to standard error as well.
    bool verbose = false;
    // --ssh-strict: an SSH host not yet known is refused (else recorded, its key told on stderr).
    bool sshStrict = false;
    // Each --chassis in the order given, the first also in chassis, chassisName and passwordFile;
    // status, send and watch take several, one after the other.
    struct NamedChassis {
        QString name;
        StartChoice choice;
        QString passwordFile;
    };
    QList<NamedChassis> namedChassis;
    // watch: --every (seconds; 0 for the poll's own interval) and --count (0 until stopped).
    double everySeconds = 0;
    int count = 0;
    ServeOptions serve;
};

inline constexpr int MinReplyWaitMs = 100;
inline constexpr int MaxReplyWaitMs = 60000;

// Reads the command line (without the program name). Returns an empty text on
// success, else what is wrong with it.
QString parseCtlOptions(const QStringList& arguments, CtlOptions& options);

// The line that begins this run in the log: the chassis and the command line
// (`arguments`, as parseCtlOptions read them) with every password written "***".
QString runDescription(const QStringList& arguments, const CtlOptions& options);

// The usage text printed for --help.
QString ctlUsage();

// `options` for the chassis `named` of its --chassis list alone.
CtlOptions forChassis(const CtlOptions& options, const CtlOptions::NamedChassis& named);

// Reads the password when it was given as "-" or in a password file. Returns an
// empty text on success, else why it could not be read.
QString readPassword(CtlOptions& options);
