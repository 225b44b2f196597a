#include "CtlOptions.h"

#include "base/SecretHolding.h"

#include <QTextStream>

QString ctlUsage()
{
    return ConnectionOptions::synopsis(QStringLiteral("kvx2ctl"), QStringLiteral(" ACTION"))
        + QStringLiteral("Options:\n") + ConnectionOptions::optionLines()
        + QStringLiteral(
              "Actions:\n"
              "  send CMD...   send each command as the windows would; print each reply on its own line\n"
              "  status        print the status table: one line per slot, tab-separated:\n"
              "                slot, switch label, type, state, port label, count\n"
              "  sequence FILE run a sequence file as the sequence window's Run does; one line per\n"
              "                step sent, tab-separated: cycle, step, ms since the start, command,\n"
              "                reply; SIGINT or SIGTERM stops it as Stop does\n"
              "  firmware FILE (with --usb) replace the chassis' firmware from an Intel HEX file whose\n"
              "                path holds the model name and ends in .hex; the file is checked whole\n"
              "                first; progress on standard error, one line per whole percent\n"
              "  discover      run network discovery and print one search-list entry per line\n"
              "  usb-list      print the serial numbers of the attached chassis, one per line\n"
              "--http-port sets the HTTP port that Telnet and SSH connections use for status queries (80).\n"
              "--password - reads the password from the first line of standard input, out of sight of other users.\n"
              "Exit status: 0 success, 1 chassis not reachable or a command failed, 2 bad usage.\n");
}

QString parseCtlOptions(const QStringList& args, CtlOptions& o)
{
    const ConnectionOptions::Result read = ConnectionOptions::parse(args, ConnectionOptions::Words::Allowed);
    o.secrets = read.secrets;
    if (!read.error.isEmpty())
        return read.error;
    o.help = read.help;
    o.version = read.version;
    if (o.help || o.version)
        return {};
    o.chassis = read.choice;

    QStringList words = read.words;
    if (words.isEmpty())
        return QStringLiteral("no action given");
    o.action = words.takeFirst();
    o.commands = words;
    if (o.action == QLatin1String("send")) {
        if (o.commands.isEmpty())
            return QStringLiteral("send needs at least one command");
    } else if (o.action == QLatin1String("sequence")) {
        if (o.commands.size() != 1)
            return QStringLiteral("sequence needs exactly one file");
        o.sequenceFile = o.commands.takeFirst();
    } else if (o.action == QLatin1String("firmware")) {
        if (o.commands.size() != 1)
            return QStringLiteral("firmware needs exactly one file");
        o.firmwareFile = o.commands.takeFirst();
        if (o.chassis.kind != StartChoice::Kind::Usb)
            return QStringLiteral("firmware needs --usb");
    } else if (o.action == QLatin1String("status") || o.action == QLatin1String("discover")
               || o.action == QLatin1String("usb-list")) {
        if (!o.commands.isEmpty())
            return o.action + QStringLiteral(" takes no arguments");
    } else {
        return QStringLiteral("unknown action ") + o.action;
    }

    if (o.chassis.kind == StartChoice::Kind::None
        && (o.action == QLatin1String("send") || o.action == QLatin1String("status")
            || o.action == QLatin1String("sequence")))
        return o.action + QStringLiteral(" needs --demo, --usb or --host");
    // Without a window to show them in, the start window's checks refuse the command line.
    return ConnectionOptions::checkChoice(o.chassis);
}

bool readPasswordFromInput(CtlOptions& options)
{
    QString& password = options.chassis.password;
    if (password != QLatin1String("-"))
        return true;
    // Held from the moment standard input's buffer holds it.
    SecretHolding::holdSecret();
    QTextStream input(stdin);
    QString line;
    if (!input.readLineInto(&line))
        return false;
    password = line;
    return true;
}
