#include "engine/ConnectionOptions.h"

#include "base/PortNumber.h"
#include "base/SecretHolding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace ConnectionOptions {

namespace {

// The values index both Specs and the `given` array in parse, so the order here must match the
// rows of Specs. OptionCount has to stay last, since it gives both arrays their size.
enum Option { Demo, Usb, Host, Http, Telnet, Ssh, HttpPort, Password, SshUser, Help, Version, OptionCount };

struct OptionSpec {
    const char* name;
    const char* value;  // the value's name in the usage text; nullptr for an option without one
    const char* help;
};

constexpr std::array<OptionSpec, OptionCount> Specs{{
    {"--demo", nullptr, "Start with the demo chassis."},
    {"--usb", "SN", "Start with the USB chassis of serial number SN."},
    {"--host", "ADDR", "Start with the chassis at ADDR on the network."},
    {"--http", "PORT", "Reach it over HTTP on PORT."},
    {"--telnet", "PORT", "Reach it over Telnet on PORT."},
    {"--ssh", "PORT", "Reach it over SSH on PORT."},
    {"--http-port", "PORT", "HTTP port for the status queries of a Telnet or SSH connection (80)."},
    {"--password", "PW", "The chassis password."},
    {"--ssh-user", "NAME", "SSH login name (ssh_user)."},
    {"--help", nullptr, "Print this help and exit (also -h)."},
    {"--version", nullptr, "Print the version and exit (also -V)."},
}};

std::optional<Option> optionNamed(const QString& name)
{
    if (name == QLatin1String("-h"))
        return Help;
    if (name == QLatin1String("-V"))
        return Version;
    for (int i = 0; i < OptionCount; ++i) {
        if (name == QLatin1String(Specs[i].name))
            return Option(i);
    }
    return std::nullopt;
}
}

Result parse(const QStringList& arguments, Words words, const QList<ExtraOption>& extras)
{
    std::array<std::optional<QString>, OptionCount> given;
    QList<SecretPlace> secrets;
    QList<QPair<QString, QString>> extrasGiven;
    // A failure still names the secrets read before it: the program hides them before it ends.
    const auto failure = [&secrets](const QString& error) {
        Result result;
        result.error = error;
        result.secrets = secrets;
        return result;
    };
    qsizetype i = 0;
    for (; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--")) {
            ++i;
            break;
        }
        // A lone "-" is a word, like any text that does not start with "-".
        if (arg.size() < 2 || !arg.startsWith(QLatin1Char('-')))
            break;
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? arg : arg.left(equals);
        const std::optional<Option> option = optionNamed(name);
        const auto extra =
            std::find_if(extras.begin(), extras.end(), [&name](const ExtraOption& e) { return e.name == name; });
        if (!option && extra != extras.end()) {
            const bool repeated = std::any_of(extrasGiven.begin(), extrasGiven.end(),
                                              [&name](const auto& given) { return given.first == name; });
            if (repeated && !extra->repeatable)
                return failure(QStringLiteral("option ") + name + QStringLiteral(" is repeated"));
            if (extra->valueName.isEmpty()) {
                if (equals >= 0)
                    return failure(QStringLiteral("option ") + name + QStringLiteral(" takes no value"));
                extrasGiven.append({name, QString()});
            } else if (equals >= 0) {
                extrasGiven.append({name, arg.mid(equals + 1)});
            } else if (i + 1 < arguments.size()) {
                extrasGiven.append({name, arguments.at(++i)});
            } else {
                return failure(QStringLiteral("option ") + name + QStringLiteral(" lacks its value"));
            }
            continue;
        }
        if (!option)
            return failure(QStringLiteral("unknown option ") + name);
        // A request for the help or the version is answered whatever else the line holds.
        if (*option == Help || *option == Version) {
            Result request;
            request.secrets = secrets;
            request.help = *option == Help;
            request.version = *option == Version;
            return request;
        }
        std::optional<QString>& value = given[*option];
        if (value) {
            // The repeated value is a secret as well, though it is not read.
            if (*option == Password && equals >= 0)
                secrets.append({i, equals + 1});
            else if (*option == Password && i + 1 < arguments.size())
                secrets.append({i + 1, 0});
            return failure(QStringLiteral("option ") + name + QStringLiteral(" is repeated"));
        }
        if (!Specs[*option].value) {
            if (equals >= 0)
                return failure(QStringLiteral("option ") + name + QStringLiteral(" takes no value"));
            value = QString();
        } else if (equals >= 0) {
            value = arg.mid(equals + 1);
            if (*option == Password)
                secrets.append({i, equals + 1});
        } else if (i + 1 < arguments.size()) {
            value = arguments.at(++i);
            if (*option == Password)
                secrets.append({i, 0});
        } else {
            return failure(QStringLiteral("option ") + name + QStringLiteral(" lacks its value"));
        }
    }

    const auto isSet = [&given](Option o) { return given[o].has_value(); };
    const bool host = isSet(Host);
    const int protocols = int(isSet(Http)) + int(isSet(Telnet)) + int(isSet(Ssh));
    if (int(isSet(Demo)) + int(isSet(Usb)) + int(host) > 1)
        return failure(QStringLiteral("choose one of --demo, --usb and --host"));
    if (host && protocols != 1)
        return failure(QStringLiteral("--host needs exactly one of --http, --telnet and --ssh"));
    if (!host && (protocols > 0 || isSet(HttpPort) || isSet(Password) || isSet(SshUser)))
        return failure(QStringLiteral("--http, --telnet, --ssh, --http-port, --password and --ssh-user need --host"));
    if (isSet(Http) && isSet(HttpPort))
        return failure(QStringLiteral("--http already sets the HTTP port; leave out --http-port"));
    // The start window checks only the chosen protocol's port box, so a bad --http-port
    // beside Telnet or SSH would go unnoticed until the status queries fail.
    if (isSet(HttpPort) && !given[HttpPort]->isEmpty() && !PortNumber::read(*given[HttpPort]))
        return failure(QStringLiteral("Illegal Http Port"));

    Result result;
    result.secrets = secrets;
    result.extras = extrasGiven;
    result.words = arguments.mid(i);
    if (words == Words::Refused && !result.words.isEmpty())
        return failure(QStringLiteral("unexpected argument ") + result.words.first());

    StartChoice& choice = result.choice;
    if (isSet(Demo)) {
        choice.kind = StartChoice::Kind::Demo;
    } else if (isSet(Usb)) {
        choice.kind = StartChoice::Kind::Usb;
        choice.usbSerial = *given[Usb];
    } else if (host) {
        choice.kind = StartChoice::Kind::Ethernet;
        choice.host = *given[Host];
        choice.httpPort = given[HttpPort].value_or(QString());
        if (isSet(Http)) {
            choice.protocol = ProtocolHttp;
            choice.httpPort = *given[Http];
        } else if (isSet(Telnet)) {
            choice.protocol = ProtocolTelnet;
            choice.telnetPort = *given[Telnet];
        } else {
            choice.protocol = ProtocolSsh;
            choice.sshPort = *given[Ssh];
        }
        choice.password = given[Password].value_or(QString());
        if (isSet(SshUser))
            choice.sshUser = *given[SshUser];
    }
    return result;
}

void hideSecrets(const QList<SecretPlace>& secrets, int argc, char** argv, const QList<int>& argvIndex)
{
    for (const SecretPlace& place : secrets) {
        const qsizetype index = argvIndex.isEmpty()
            ? place.argument + 1
            : (place.argument < argvIndex.size() ? argvIndex.at(place.argument) : -1);
        if (index <= 0 || index >= argc || argv[index] == nullptr)
            continue;
        char* value = argv[index];
        const std::size_t length = std::strlen(value);
        // The option's name is ASCII: the character offset is the byte offset.
        if (std::size_t(place.offset) > length)
            continue;
        value += place.offset;
        if (std::strcmp(value, "-") == 0)
            continue;
        std::memset(value, 'x', std::strlen(value));
        SecretHolding::holdSecret();
    }
}

QString synopsis(const QString& program, const QString& trailer)
{
    const QString head = QStringLiteral("Usage: ") + program + QStringLiteral(" [");
    return head + QStringLiteral("--demo | --usb SN | --host ADDR (--http PORT | --telnet PORT | --ssh PORT)\n")
        + QString(head.size(), QLatin1Char(' '))
        + QStringLiteral("[--http-port PORT] [--password PW] [--ssh-user NAME]]") + trailer + QLatin1Char('\n');
}

QString optionLines(const QList<ExtraOption>& extras)
{
    QList<QPair<QString, QString>> rows;  // the option as shown, what it does
    for (const OptionSpec& spec : Specs) {
        if (&spec == &Specs[Help]) {
            for (const ExtraOption& extra : extras)
                rows.append({extra.valueName.isEmpty() ? extra.name : extra.name + QLatin1Char(' ') + extra.valueName,
                             extra.help});
        }
        QString shown = QLatin1String(spec.name);
        if (spec.value)
            shown += QLatin1Char(' ') + QLatin1String(spec.value);
        rows.append({shown, QLatin1String(spec.help)});
    }
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    QString lines;
    for (const auto& row : rows)
        lines += QStringLiteral("  ") + row.first.leftJustified(width + 2) + row.second + QLatin1Char('\n');
    return lines;
}

QString checkChoice(const StartChoice& choice)
{
    switch (choice.kind) {
    case StartChoice::Kind::Usb: return StartChecks::usbProblem(choice.usbSerial.trimmed());
    case StartChoice::Kind::Ethernet: {
        EthernetChoiceInput input = ethernetInput(choice);
        return StartChecks::ethernetInputProblem(input);
    }
    case StartChoice::Kind::None:
    case StartChoice::Kind::Demo: break;
    }
    return {};
}

EthernetChoiceInput ethernetInput(const StartChoice& choice)
{
    // The three ports stay separate, whatever the protocol: "--host A --telnet 23" fills the
    // Telnet port, while the HTTP port is empty and the SSH port keeps its default.
    EthernetChoiceInput input;
    input.ipText = choice.host;
    input.password = choice.password;
    input.sshUser = choice.sshUser;
    input.protocol = choice.protocol;
    input.httpPort = choice.httpPort;
    input.telnetPort = choice.telnetPort;
    input.sshPort = choice.sshPort;
    return input;
}

}
