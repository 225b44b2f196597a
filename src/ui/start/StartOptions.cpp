/*
 * Turns the command line into a StartChoice that the start window can apply, or into an error
 * text. parse() lets QCommandLineParser split the arguments, then rejects combinations that make
 * no sense, and only after that fills in the choice; the first problem found is the one reported.
 * Values such as ports and serial numbers are passed on as text without being checked. parse() and
 * usage() build their parser from the same Options, so the help text matches what is accepted.
 */
#include "ui/start/StartOptions.h"

#include <QCommandLineParser>

namespace StartOptions {

namespace {

// The options kvx2 understands, shared by parsing and the usage text.
struct Options {
    QCommandLineOption demo{QStringLiteral("demo"), QStringLiteral("Start with the demo chassis.")};
    // Naming a value, here SN, is what makes an option expect one; demo has no such name and is a
    // plain switch.
    QCommandLineOption usb{QStringLiteral("usb"), QStringLiteral("Start with the USB chassis of serial number SN."),
                           QStringLiteral("SN")};
    QCommandLineOption host{QStringLiteral("host"), QStringLiteral("Start with the chassis at ADDR on the network."),
                            QStringLiteral("ADDR")};
    QCommandLineOption http{QStringLiteral("http"), QStringLiteral("Reach it over HTTP on PORT."), QStringLiteral("PORT")};
    QCommandLineOption telnet{QStringLiteral("telnet"), QStringLiteral("Reach it over Telnet on PORT."),
                              QStringLiteral("PORT")};
    QCommandLineOption ssh{QStringLiteral("ssh"), QStringLiteral("Reach it over SSH on PORT."), QStringLiteral("PORT")};
    QCommandLineOption httpPort{QStringLiteral("http-port"),
                                QStringLiteral("HTTP port for the status queries of a Telnet or SSH connection (80)."),
                                QStringLiteral("PORT")};
    QCommandLineOption password{QStringLiteral("password"), QStringLiteral("The chassis password."),
                                QStringLiteral("PW")};
    QCommandLineOption sshUser{QStringLiteral("ssh-user"), QStringLiteral("SSH login name (ssh_user)."),
                               QStringLiteral("NAME")};

    void addTo(QCommandLineParser& parser) const
    {
        // An option that is a member but not in this list is unknown to the parser, and parse()
        // refuses it.
        parser.addOptions({demo, usb, host, http, telnet, ssh, httpPort, password, sshUser});
    }
};

StartOptionsResult failure(const QString& error)
{
    StartOptionsResult result;
    result.ok = false;
    result.error = error;
    return result;
}

}

StartOptionsResult parse(const QStringList& arguments)
{
    const Options o;
    QCommandLineParser parser;
    // Lets -demo mean --demo. By default Qt would read it as the short options d, e, m and o.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    o.addTo(parser);
    // parse() reports failure to the caller, whereas process() would print the error and end the
    // program itself.
    if (!parser.parse(arguments))
        return failure(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("Unexpected argument: ") + parser.positionalArguments().first());

    const bool demo = parser.isSet(o.demo);
    const bool usb = parser.isSet(o.usb);
    const bool host = parser.isSet(o.host);
    // Counts different protocols, from 0 to 3; the same option given twice counts once.
    const int protocols = int(parser.isSet(o.http)) + int(parser.isSet(o.telnet)) + int(parser.isSet(o.ssh));
    const bool ethernetDetails = protocols > 0 || parser.isSet(o.httpPort) || parser.isSet(o.password)
        || parser.isSet(o.sshUser);

    // With --demo and --usb together the sum is 2 and the line is refused; a sum of 0 is allowed
    // and leads to Kind::None.
    if (int(demo) + int(usb) + int(host) > 1)
        return failure(QStringLiteral("Choose one of --demo, --usb and --host."));
    if (ethernetDetails && !host)
        return failure(QStringLiteral("--http, --telnet, --ssh, --http-port, --password and --ssh-user need --host."));

    StartOptionsResult result;
    StartChoice& choice = result.choice;
    if (demo) {
        choice.kind = StartChoice::Kind::Demo;
        return result;
    }
    if (usb) {
        choice.kind = StartChoice::Kind::Usb;
        choice.usbSerial = parser.value(o.usb);
        return result;
    }
    // Nothing is lost here: Ethernet details without --host were refused above, so no option was
    // given at all.
    if (!host)
        return result;

    // Refuses none as well as several, which lets the last branch below take SSH for granted.
    if (protocols != 1)
        return failure(QStringLiteral("--host needs exactly one of --http, --telnet and --ssh."));
    if (parser.isSet(o.http) && parser.isSet(o.httpPort))
        return failure(QStringLiteral("--http already gives the HTTP port; --http-port is for Telnet and SSH."));
    choice.kind = StartChoice::Kind::Ethernet;
    choice.host = parser.value(o.host);
    // Empty when --http-port is absent. For Telnet and SSH it stands beside their own port:
    // --telnet 23 --http-port 8080 gives telnetPort 23 and httpPort 8080.
    choice.httpPort = parser.value(o.httpPort);
    if (parser.isSet(o.http)) {
        choice.protocol = ProtocolHttp;
        choice.httpPort = parser.value(o.http);
    } else if (parser.isSet(o.telnet)) {
        choice.protocol = ProtocolTelnet;
        choice.telnetPort = parser.value(o.telnet);
    } else {
        choice.protocol = ProtocolSsh;
        choice.sshPort = parser.value(o.ssh);
    }
    choice.password = parser.value(o.password);
    // An unset option has an empty value, which would wipe out the default name in StartChoice.
    if (parser.isSet(o.sshUser))
        choice.sshUser = parser.value(o.sshUser);
    return result;
}

// helpText() takes the program name from the application object, so that must exist before this is
// called.
QString usage()
{
    const Options o;
    QCommandLineParser parser;
    o.addTo(parser);
    return parser.helpText();
}

}
