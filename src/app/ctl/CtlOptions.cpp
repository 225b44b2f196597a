#include "CtlOptions.h"

#include "link/ConnectionState.h"

#include <QTextStream>
#include <cstring>

namespace {

// A port as the start window accepts it: empty becomes `defaultPort`; else a number 1..65535.
bool acceptPort(QString& port, const char* defaultPort)
{
    port = port.trimmed();
    if (port.isEmpty())
        port = QString::fromLatin1(defaultPort);
    bool ok = false;
    const int value = port.toInt(&ok);
    return ok && value >= 1 && value <= 65535;
}

// Takes the value of a `--name VALUE` option; false when it is missing or repeated.
bool takeValue(const QStringList& args, int& i, QString& value, bool& seen)
{
    if (seen || i + 1 >= args.size())
        return false;
    seen = true;
    value = args.at(++i);
    return true;
}

}

QString ctlUsage()
{
    return QStringLiteral(
        "Usage: kvx2ctl [--demo | --usb SN | --host ADDR (--http PORT | --telnet PORT | --ssh PORT)\n"
        "                [--http-port PORT] [--password PW] [--ssh-user NAME]] ACTION\n"
        "Actions:\n"
        "  send CMD...   send each command as the windows would; print each reply on its own line\n"
        "  status        print the status table: one line per slot, tab-separated:\n"
        "                slot, switch label, type, state, port label, count\n"
        "  discover      run network discovery and print one search-list entry per line\n"
        "  usb-list      print the serial numbers of the attached chassis, one per line\n"
        "--http-port sets the HTTP port that Telnet and SSH connections use for status queries (80).\n"
        "--password - reads the password from the first line of standard input, out of sight of other users.\n"
        "Exit status: 0 success, 1 chassis not reachable or a command failed, 2 bad usage.\n");
}

QString parseCtlOptions(const QStringList& args, CtlOptions& o)
{
    bool demo = false, usb = false, host = false, http = false, telnet = false, ssh = false;
    bool httpPortOption = false, password = false, sshUser = false;
    QString protocolPort;
    QStringList positional;

    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Options come before the action; everything after it (or after "--") is the action's.
        if (optionsEnded || !positional.isEmpty()) {
            positional.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        bool ok = true;
        if (arg == QLatin1String("--demo")) {
            ok = !demo;
            demo = true;
        } else if (arg == QLatin1String("--usb")) {
            ok = takeValue(args, i, o.usbSerial, usb);
        } else if (arg == QLatin1String("--host")) {
            ok = takeValue(args, i, o.host, host);
        } else if (arg == QLatin1String("--http")) {
            ok = takeValue(args, i, protocolPort, http);
        } else if (arg == QLatin1String("--telnet")) {
            ok = takeValue(args, i, protocolPort, telnet);
        } else if (arg == QLatin1String("--ssh")) {
            ok = takeValue(args, i, protocolPort, ssh);
        } else if (arg == QLatin1String("--http-port")) {
            ok = takeValue(args, i, o.httpPort, httpPortOption);
        } else if (arg == QLatin1String("--password")) {
            ok = takeValue(args, i, o.password, password);
        } else if (arg == QLatin1String("--ssh-user")) {
            ok = takeValue(args, i, o.sshUser, sshUser);
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option ") + arg;
        } else {
            positional.append(arg);
        }
        if (!ok)
            return QStringLiteral("option ") + arg + QStringLiteral(" is repeated or lacks its value");
    }

    if (int(demo) + int(usb) + int(host) > 1)
        return QStringLiteral("choose one of --demo, --usb and --host");
    const int protocols = int(http) + int(telnet) + int(ssh);
    if (host && protocols != 1)
        return QStringLiteral("--host needs exactly one of --http, --telnet and --ssh");
    if (!host && (protocols > 0 || httpPortOption || password || sshUser))
        return QStringLiteral("--http, --telnet, --ssh, --http-port, --password and --ssh-user need --host");
    if (http && httpPortOption)
        return QStringLiteral("--http already sets the HTTP port; leave out --http-port");

    if (positional.isEmpty())
        return QStringLiteral("no action given");
    o.action = positional.takeFirst();
    o.commands = positional;
    if (o.action == QLatin1String("send")) {
        if (o.commands.isEmpty())
            return QStringLiteral("send needs at least one command");
    } else if (o.action == QLatin1String("status") || o.action == QLatin1String("discover")
               || o.action == QLatin1String("usb-list")) {
        if (!o.commands.isEmpty())
            return o.action + QStringLiteral(" takes no arguments");
    } else {
        return QStringLiteral("unknown action ") + o.action;
    }

    if (demo)
        o.link = CtlOptions::Link::Demo;
    else if (usb)
        o.link = CtlOptions::Link::Usb;
    else if (host)
        o.link = CtlOptions::Link::Ethernet;
    if (o.link == CtlOptions::Link::None && (o.action == QLatin1String("send") || o.action == QLatin1String("status")))
        return o.action + QStringLiteral(" needs --demo, --usb or --host");
    if (usb && o.usbSerial.trimmed().isEmpty())
        return QStringLiteral("Please select legal Serial Number");

    if (host) {
        // The checks of the start window, with its messages.
        if (o.host.size() <= 4)
            return QStringLiteral("Illegal IP Address");
        if (telnet) {
            o.protocol = ProtocolTelnet;
            o.telnetPort = protocolPort;
            if (!acceptPort(o.telnetPort, "23"))
                return QStringLiteral("Illegal Telnet Port");
        } else if (ssh) {
            o.protocol = ProtocolSsh;
            o.sshPort = protocolPort;
            if (!acceptPort(o.sshPort, "22"))
                return QStringLiteral("Illegal SSH Port");
        } else {
            o.protocol = ProtocolHttp;
            o.httpPort = protocolPort;
        }
        if (!acceptPort(o.httpPort, "80"))
            return QStringLiteral("Illegal Http Port");
    }
    return {};
}

void hidePasswordArgument(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--password") == 0 && std::strcmp(argv[i + 1], "-") != 0)
            std::memset(argv[i + 1], 'x', std::strlen(argv[i + 1]));
        if (std::strcmp(argv[i], "--") == 0)
            break;
    }
}

bool readPasswordFromInput(CtlOptions& options)
{
    if (options.password != QLatin1String("-"))
        return true;
    QTextStream input(stdin);
    QString line;
    if (!input.readLineInto(&line))
        return false;
    options.password = line;
    return true;
}
