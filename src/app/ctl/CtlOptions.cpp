/*
 * Turns the command line into a CtlOptions or into a message saying what is wrong with it, and
 * writes the usage text and the run's log line. parseCtlOptions lets ConnectionOptions split the
 * arguments, then fills the options, looks up named chassis in the chassis file and checks the
 * action against the rest. Parsing does not read the password itself: a "-" or a password file's
 * name is kept until readPassword replaces it, so that call belongs after parsing and before the
 * password is used. For a run on several chassis, forChassis derives a copy of the options for one
 * of them.
 */
#include "CtlOptions.h"

#include "ChassisFile.h"
#include "CtlServeOptions.h"
#include "base/SecretFile.h"
#include "base/SecretHolding.h"

#include <QRegularExpression>
#include <QTextStream>

namespace {

// The table in ownOptions and the comparisons in parseCtlOptions share these constants, so the
// spelling offered and the spelling recognised cannot drift apart.
const QString ChassisOption = QStringLiteral("--chassis");
const QString PasswordFileOption = QStringLiteral("--password-file");
const QString WaitOption = QStringLiteral("--wait");
const QString FormatOption = QStringLiteral("--format");
const QString HeaderOption = QStringLiteral("--header");
const QString TimeoutOption = QStringLiteral("--timeout");
const QString VerboseOption = QStringLiteral("-v");
const QString VerboseLongOption = QStringLiteral("--verbose");
const QString SshStrictOption = QStringLiteral("--ssh-strict");
const QString EveryOption = QStringLiteral("--every");
const QString CountOption = QStringLiteral("--count");

// The options kvx2ctl adds to the connection options, used both to parse and to print the usage. A
// new entry also needs a branch in parseCtlOptions' loop over the extras, or it is accepted and
// has no effect.
QList<ConnectionOptions::ExtraOption> ownOptions()
{
    // An empty second field stands for an option without a value. The chassis entry alone ends in
    // true: parseCtlOptions gathers its values in a list, while for the others a later value
    // replaces the earlier one.
    return {
        {ChassisOption, QStringLiteral("NAME"),
         QStringLiteral("Reach the chassis NAME of the chassis file (again: one more)."), true},
        {PasswordFileOption, QStringLiteral("FILE"),
         QStringLiteral("Read the password from the first line of FILE, readable by its owner alone.")},
        {WaitOption, {}, QStringLiteral("sequence: wait until the chassis has run the cycles of its sequence.")},
        {FormatOption, QStringLiteral("tsv|json"),
         QStringLiteral("Write results as tab-separated lines (tsv, the default) or as JSON.")},
        {HeaderOption, {}, QStringLiteral("status with tsv: begin with the line of column names.")},
        {TimeoutOption, QStringLiteral("MS"),
         QStringLiteral("Wait MS ms (100 to 60000) for each reply, not the link's own time.")},
        {VerboseOption, {}, QStringLiteral("Write each exchange with the chassis, time-stamped, to standard error.")},
        {VerboseLongOption, {}, QStringLiteral("The same as -v.")},
        {SshStrictOption, {}, QStringLiteral("Refuse an SSH chassis whose host key is not known yet.")},
        {EveryOption, QStringLiteral("SECONDS"),
         QStringLiteral("watch: read the chassis every SECONDS (0.1 to 3600; 1).")},
        {CountOption, QStringLiteral("N"), QStringLiteral("watch: end after N readings.")},
    };
}

}

// The option lines come from the tables, but the actions, ranges and exit codes are written out by
// hand. A change to an action in parseCtlOptions, to the limits MinReplyWaitMs and MaxReplyWaitMs
// or to the CtlExit values has to be repeated in this text.
QString ctlUsage()
{
    return ConnectionOptions::synopsis(QStringLiteral("kvx2ctl"), QStringLiteral(" ACTION"))
        + QStringLiteral("        kvx2ctl --chassis NAME ACTION\n") + QStringLiteral("Options:\n")
        + ConnectionOptions::optionLines(ownOptions())
        + QStringLiteral(
               "Actions:\n"
               "  send CMD...   send each command as the windows would; print each reply on its own line\n"
               "  send -        send each line of standard input, one reply line each, as it is read\n"
               "  script FILE   send each line of FILE, skipping blank lines and lines beginning with #\n"
               "  shell         an interactive prompt with line editing and a history; a reply per\n"
               "                command; Ctrl-D or exit leaves; without a terminal it is send -\n"
               "                send -, script and shell keep one connection for all their commands\n"
               "  status        print the status table: one line per slot, tab-separated:\n"
               "                slot, switch label, type, state, port label, count\n"
               "  sequence FILE run a sequence file as the sequence window's Run does; one line per\n"
               "                step sent, tab-separated: cycle, step, ms since the start, command,\n"
               "                reply; SIGINT or SIGTERM stops it as Stop does. A High Speed sequence runs\n"
               "                in the chassis: kvx2ctl returns once it is started (with --wait, once its\n"
               "                cycles are done); one that runs continuously runs until SIGINT or SIGTERM\n"
               "  firmware FILE (with --usb) replace the chassis' firmware from an Intel HEX file whose\n"
               "                path holds the model name and ends in .hex; the file is checked whole\n"
               "                first; progress on standard error, one line per whole percent\n"
               "  watch [--every SECONDS] [--count N]\n"
               "                on one connection, at each reading (every SECONDS, 1 s by default) print\n"
               "                a block: a line \"time\" and the time stamp, the status table, then the lines\n"
               "                temperatures (six sensors), fans (on or off, then fan 1 and fan 2: ok, failed\n"
               "                or absent) and heat_alarm (1 or 0), and an empty line; a cell the chassis did\n"
               "                not answer is empty. SIGINT or SIGTERM ends it, and so does --count N after N\n"
               "                readings; a chassis lost during a watch ends it with exit status 3\n"
               "  discover      run network discovery and print one search-list entry per line\n")
        + CtlServeOptions::usage()
        + QStringLiteral(
               "  usb-list      print the serial numbers of the attached chassis, one per line\n"
               "--format json writes JSON on one line instead: an array of objects for status (slot, label,\n"
               "type, state, port, count; null where the table shows none), send (command, reply, ok),\n"
               "discover (entry, serial, model) and usb-list (serial); one object a line per reply for\n"
               "send -, script and shell, per step for sequence (cycle, step, ms, command, reply), and per\n"
               "reading for watch (time, slots as status, temperatures: six numbers or null, fans: on, fan1,\n"
               "fan2, and heat_alarm).\n"
               "--chassis given more than once (status, send, watch): each chassis in turn, one connection\n"
               "each (a watch holds them all and reads each at every reading); its name is the first column\n"
               "of each TSV line and the \"chassis\" of each JSON object, in one array for status and send.\n"
               "--http-port sets the HTTP port that Telnet and SSH connections use for status queries (80).\n"
               "--password - reads the password from the first line of standard input, out of sight of other users.\n"
               "The chassis file is $XDG_CONFIG_HOME/kvx2/chassis.conf (~/.config/kvx2/chassis.conf): one\n"
               "[NAME] section per chassis with host and one of http, telnet and ssh (ports), http-port,\n"
               "ssh-user and password-file, or usb (a serial number).\n"
               "Exit status: 0 success, 1 a command failed, was refused or got no reply, 2 bad usage,\n"
               "3 the chassis could not be reached or was lost, 4 a sequence, script or firmware file was refused.\n");
}

namespace {

// Shared by the option before the action and the one after "watch", so both places keep the same
// range. The value is stored before it is checked; on a refusal the options hold an unusable
// number and must not be used.
QString readEvery(const QString& value, CtlOptions& o)
{
    bool ok = false;
    o.everySeconds = value.toDouble(&ok);
    if (!ok || !(o.everySeconds >= 0.1 && o.everySeconds <= 3600))
        return QStringLiteral("--every takes seconds from 0.1 to 3600, not ") + value;
    return {};
}

// Like readEvery, it serves both places where the option can stand. Text such as "1.5" and numbers
// too large for an int make toInt fail, so they are refused with the same message as 0.
QString readCount(const QString& value, CtlOptions& o)
{
    bool ok = false;
    o.count = value.toInt(&ok);
    if (!ok || o.count < 1)
        return QStringLiteral("--count takes a whole number from 1, not ") + value;
    return {};
}

// "watch --every 2 --count 10": the watch's own options may follow the action, as they are
// written in its synopsis.
QString readWatchWords(QStringList words, CtlOptions& o)
{
    // Consumes the words from the front. With "--every 2 --count=10", the first round takes
    // "--every" and then "2" as its value; the second splits "--count=10" at the sign into
    // "--count" and "10". No words at all is fine and leaves the options as they were.
    while (!words.isEmpty()) {
        QString word = words.takeFirst();
        QString value;
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        // Above 0, not from 0, so that a word beginning with "=" stays whole and is refused as
        // unknown below. An empty value, as in "--count=", gets through here and fails in
        // readCount as not a number.
        if (equals > 0) {
            value = word.mid(equals + 1);
            word = word.left(equals);
        } else if (!words.isEmpty() && (word == EveryOption || word == CountOption)) {
            // The next word is taken as the value whatever it looks like: in "--every --count 3"
            // it is "--count", which readEvery then refuses.
            value = words.takeFirst();
        } else if (word == EveryOption || word == CountOption) {
            return QStringLiteral("option ") + word + QStringLiteral(" lacks its value");
        }
        if (word == EveryOption) {
            if (const QString problem = readEvery(value, o); !problem.isEmpty())
                return problem;
        } else if (word == CountOption) {
            if (const QString problem = readCount(value, o); !problem.isEmpty())
                return problem;
        } else {
            return QStringLiteral("watch takes only --every and --count after it, not ") + word;
        }
    }
    return {};
}

}

// The order matters: the extras are collected first, then the named chassis are looked up, then a
// gateway's options are read, and only then are the action and the combinations checked, since
// those checks look at the final chassis and password file. The first problem found ends the
// parsing and leaves `o` partly filled.
QString parseCtlOptions(const QStringList& args, CtlOptions& o)
{
    const ConnectionOptions::Result read =
        ConnectionOptions::parse(args, ConnectionOptions::Words::Allowed, ownOptions());
    // Copied before the error is looked at, so that runDescription can mask the passwords of a
    // refused line as well.
    o.secrets = read.secrets;
    if (!read.error.isEmpty())
        return read.error;
    o.help = read.help;
    o.version = read.version;
    // Help and version win over the remaining checks: "--help" without an action is no error.
    if (o.help || o.version)
        return {};
    o.chassis = read.choice;
    QStringList chassisNames;
    // Chassis names are only gathered here. Looking them up waits until the loop is done, because
    // a password file given after the chassis on the command line must still apply to it.
    for (const auto& [option, value] : read.extras) {
        if (option == ChassisOption) {
            chassisNames.append(value);
        } else if (option == EveryOption) {
            if (const QString problem = readEvery(value, o); !problem.isEmpty())
                return problem;
        } else if (option == CountOption) {
            if (const QString problem = readCount(value, o); !problem.isEmpty())
                return problem;
        } else if (option == PasswordFileOption)
            o.passwordFile = value;
        else if (option == WaitOption)
            o.waitForCycles = true;
        else if (option == HeaderOption)
            o.header = true;
        else if (option == FormatOption && !parseOutputFormat(value, o.format))
            return QStringLiteral("--format takes tsv or json, not ") + value;
        else if (option == VerboseOption || option == VerboseLongOption)
            o.verbose = true;
        else if (option == SshStrictOption)
            o.sshStrict = true;
        else if (option == TimeoutOption) {
            bool number = false;
            // The lower limit of 100 means that 0 cannot be asked for, so a stored 0 keeps its
            // meaning that no time was given.
            o.replyWaitMs = value.toInt(&number);
            if (!number || o.replyWaitMs < MinReplyWaitMs || o.replyWaitMs > MaxReplyWaitMs)
                return QStringLiteral("--timeout takes milliseconds from 100 to 60000, not ") + value;
        }
    }
    // Has to come before the first named chassis is copied into o.chassis, which would make the
    // kind differ from None for a named chassis as well.
    if (!chassisNames.isEmpty() && o.chassis.kind != StartChoice::Kind::None)
        return QStringLiteral("choose one of --chassis, --demo, --usb and --host");
    for (const QString& name : chassisNames) {
        const QString path = ChassisFile::defaultPath();
        const ChassisFile::Entry entry = ChassisFile::read(path, name);
        if (!entry.problem.isEmpty())
            return entry.problem;
        // A password file from the command line replaces that of each named chassis; without one,
        // each keeps the file of its own section.
        o.namedChassis.append({name, entry.choice, o.passwordFile.isEmpty() ? entry.passwordFile : o.passwordFile});
    }
    // Code that handles a single chassis reads these plain fields and need not know of the list.
    // From here on o.passwordFile may come from the chassis file, so the checks below hold for
    // that one too.
    if (!o.namedChassis.isEmpty()) {
        o.chassisName = o.namedChassis.first().name;
        o.chassis = o.namedChassis.first().choice;
        o.passwordFile = o.namedChassis.first().passwordFile;
    }
    // The gateway's options, and the chassis its configuration file names, before the chassis is checked.
    if (!read.words.isEmpty() && read.words.first() == QLatin1String("serve")) {
        // The index in `args` of the first word after "serve", counted from the end as the words
        // are the tail of the line. For "--verbose serve A B" there are 4 arguments and 3 words,
        // so 4 - 3 + 1 = 2, the place of "A".
        const qsizetype firstIndex = args.size() - read.words.size() + 1;
        if (const QString problem = CtlServeOptions::read(read.words.mid(1), firstIndex, o); !problem.isEmpty())
            return problem;
    }
    if (!o.passwordFile.isEmpty()) {
        // A password file is of use only for a network connection; given for a demo or USB chassis
        // it is refused rather than ignored.
        if (o.chassis.kind != StartChoice::Kind::Ethernet)
            return QStringLiteral("--password-file needs --host or a chassis on the network");
        // A password of "-" is not empty, so asking for standard input together with a password
        // file is refused here as well.
        if (!o.chassis.password.isEmpty())
            return QStringLiteral("give the password once: --password or --password-file");
    }

    QStringList words = read.words;
    if (words.isEmpty())
        return QStringLiteral("no action given");
    o.action = words.takeFirst();
    o.commands = words;
    if (o.action == QLatin1String("send")) {
        if (o.commands.isEmpty())
            return QStringLiteral("send needs at least one command");
        // True only when "-" is the sole word: in "send - X" the dash is an ordinary command.
        o.commandsFromInput = o.commands == QStringList{QStringLiteral("-")};
    } else if (o.action == QLatin1String("sequence")) {
        if (o.commands.size() != 1)
            return QStringLiteral("sequence needs exactly one file");
        o.sequenceFile = o.commands.takeFirst();
    } else if (o.waitForCycles) {
        return QStringLiteral("--wait is for sequence");
    } else if (o.action == QLatin1String("script")) {
        if (o.commands.size() != 1)
            return QStringLiteral("script needs exactly one file");
        o.scriptFile = o.commands.takeFirst();
    } else if (o.action == QLatin1String("shell")) {
        if (!o.commands.isEmpty())
            return QStringLiteral("shell takes no arguments");
        o.commandsFromInput = true;
    } else if (o.action == QLatin1String("firmware")) {
        if (o.commands.size() != 1)
            return QStringLiteral("firmware needs exactly one file");
        o.firmwareFile = o.commands.takeFirst();
        if (o.chassis.kind != StartChoice::Kind::Usb)
            return QStringLiteral("firmware needs --usb");
    } else if (o.action == QLatin1String("watch")) {
        // The exchange empties o.commands while handing its words over, so watch's own options do
        // not stay behind as commands to send.
        if (const QString problem = readWatchWords(std::exchange(o.commands, {}), o); !problem.isEmpty())
            return problem;
    } else if (o.action == QLatin1String("serve")) {
        // These words were already read by CtlServeOptions above, with their positions in the
        // command line.
        o.commands.clear();
    } else if (o.action == QLatin1String("status") || o.action == QLatin1String("discover")
               || o.action == QLatin1String("usb-list")) {
        if (!o.commands.isEmpty())
            return o.action + QStringLiteral(" takes no arguments");
    } else {
        return QStringLiteral("unknown action ") + o.action;
    }

    // Both fields are 0 unless given, and their readers accept nothing below 0.1 and 1, so a value
    // above 0 shows that the option was used. This stands after the action checks because watch
    // may have set them from its own words.
    if ((o.everySeconds > 0 || o.count > 0) && o.action != QLatin1String("watch"))
        return QStringLiteral("--every and --count are for watch");
    if (o.namedChassis.size() > 1) {
        if (o.action != QLatin1String("status") && o.action != QLatin1String("send")
            && o.action != QLatin1String("watch"))
            return QStringLiteral("--chassis is given once for ") + o.action;
        // Standard input can be read through once, so its commands could not be repeated for a
        // second chassis.
        if (o.commandsFromInput)
            return QStringLiteral("send - reaches one chassis: give --chassis once");
    }
    // The password and the commands would compete for the same standard input. This covers "shell"
    // too, which sets commandsFromInput above.
    if (o.commandsFromInput && o.chassis.password == QLatin1String("-"))
        return o.action + QStringLiteral(" reads commands from standard input: give the password with --password-file");
    // The actions left out are discover and usb-list, which look for chassis themselves, and
    // firmware, which has already insisted on USB.
    if (o.chassis.kind == StartChoice::Kind::None
        && (o.action == QLatin1String("send") || o.action == QLatin1String("status")
            || o.action == QLatin1String("sequence") || o.action == QLatin1String("script")
            || o.action == QLatin1String("shell") || o.action == QLatin1String("watch")
            || o.action == QLatin1String("serve")))
        return o.action + QStringLiteral(" needs --demo, --usb, --host or --chassis");
    // Without a window to show them in, the start window's checks refuse the command line.
    if (const QString problem = ConnectionOptions::checkChoice(o.chassis); !problem.isEmpty())
        return problem;
    // The further chassis of the list are held to the rules of the first.
    for (const CtlOptions::NamedChassis& named : o.namedChassis.mid(1)) {
        if (!named.passwordFile.isEmpty() && named.choice.kind != StartChoice::Kind::Ethernet)
            return QStringLiteral("--password-file needs --host or a chassis on the network");
        if (const QString problem = ConnectionOptions::checkChoice(named.choice); !problem.isEmpty())
            return problem;
    }
    return {};
}

// Works on a copy of the arguments in two passes, masking first and quoting second: the offsets of
// the secrets count characters of the arguments as given, and added quotes would shift them.
QString runDescription(const QStringList& arguments, const CtlOptions& options)
{
    QStringList shown = arguments;
    for (const ConnectionOptions::SecretPlace& place : options.secrets) {
        // What stands before the offset is kept, so "--password=abc" with offset 11 becomes
        // "--password=***". A "-" is shown as it is, being no password but the request to read
        // one. The size check skips a place beyond the arguments passed in.
        if (place.argument < shown.size() && shown.at(place.argument).mid(place.offset) != QLatin1String("-"))
            shown[place.argument] = shown.at(place.argument).left(place.offset) + QStringLiteral("***");
    }
    for (QString& word : shown) {
        // Quoted as a shell would need it, so that word boundaries stay visible in the log. An
        // empty word becomes '' and "it's" becomes 'it'\''s': the quote is closed, an escaped one
        // added and the quote opened again.
        if (word.isEmpty() || word.contains(QRegularExpression(QStringLiteral("[\\s'\"]"))))
            word = QLatin1Char('\'') + word.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    }
    const StartChoice& c = options.chassis;
    QString chassis;
    switch (c.kind) {
    case StartChoice::Kind::Demo: chassis = QStringLiteral("demo"); break;
    case StartChoice::Kind::Usb: chassis = QStringLiteral("USB ") + c.usbSerial; break;
    case StartChoice::Kind::Ethernet:
        chassis = c.host
            + (c.protocol == ProtocolHttp      ? QStringLiteral(" HTTP ") + c.httpPort
                   : c.protocol == ProtocolSsh ? QStringLiteral(" SSH ") + c.sshPort
                                               : QStringLiteral(" Telnet ") + c.telnetPort);
        break;
    case StartChoice::Kind::None: chassis = QStringLiteral("no chassis"); break;
    }
    // The name from the chassis file goes in front of what it resolved to, as in "NAME (demo)".
    if (!options.chassisName.isEmpty())
        chassis = options.chassisName + QStringLiteral(" (") + chassis + QLatin1Char(')');
    return QStringLiteral("kvx2ctl run on ") + chassis + QStringLiteral(": kvx2ctl ") + shown.join(QLatin1Char(' '));
}

// Everything but the chassis is kept as it was. `named` may be an element of the list in
// `options`: the changes are made to the copy, so the reference stays valid throughout.
CtlOptions forChassis(const CtlOptions& options, const CtlOptions::NamedChassis& named)
{
    CtlOptions one = options;
    one.chassisName = named.name;
    one.chassis = named.choice;
    one.passwordFile = named.passwordFile;
    // Leaves one entry, so the copy satisfies the same rule as parsed options: the first entry
    // equals the plain chassis fields.
    one.namedChassis = {named};
    return one;
}

// The password file comes first, then a "-"; any other password, an empty one included, is left as
// given. The result replaces the "-" in options.chassis, so a second call does not read standard
// input again unless the line read was itself "-".
QString readPassword(CtlOptions& options)
{
    QString& password = options.chassis.password;
    if (!options.passwordFile.isEmpty()) {
        const SecretFile::Read read = SecretFile::firstLine(options.passwordFile);
        if (!read.problem.isEmpty())
            return read.problem;
        password = read.secret;
        return {};
    }
    if (password != QLatin1String("-"))
        return {};
    // Held from the moment standard input's buffer holds it.
    SecretHolding::holdSecret();
    QTextStream input(stdin);
    QString line;
    // Fails only when there is no line at all. A blank first line counts as read and gives an
    // empty password.
    if (!input.readLineInto(&line))
        return QStringLiteral("--password - found no line on standard input");
    password = line;
    return {};
}
