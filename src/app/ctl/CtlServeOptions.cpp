/*
 * Turns the words after "serve" and an optional INI file into the options of the run. The command
 * line is read first, and the options it sets are recorded in `given`; the file is read last and
 * skips the keys recorded there, so the command line wins wherever --config stands in it. Ports,
 * numbers and addresses from both sources go through apply() and share its range checks and
 * messages. The readers return an empty string on success and the text of the problem otherwise;
 * values stored before a problem stay stored, so the options count only after an empty result.
 */
#include "CtlServeOptions.h"

#include "ChassisFile.h"
#include "CtlOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>

#include <functional>

namespace CtlServeOptions {

namespace {

// Also the list of known options: read() refuses what is not here. A new option needs an entry
// here, a branch in apply() and, if the file may hold it, an entry in Keys.
const char* const ValueOptions[] = {"--listen",
                                    "--allow",
                                    "--scpi",
                                    "--telnet",
                                    "--http",
                                    "--metrics",
                                    "--poll",
                                    "--max-clients",
                                    "--config",
                                    "--client-password",
                                    "--client-password-file"};

bool takesValue(const QString& option)
{
    return std::any_of(std::begin(ValueOptions), std::end(ValueOptions),
                       [&option](const char* o) { return option == QLatin1String(o); });
}

// Leaves `port` as it was when the value is refused. Negative numbers never pass, so a port below
// 0 can stand for a face that was not asked for.
QString readPort(const QString& option, const QString& value, int& port)
{
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (!ok || number < 0 || number > 65535)
        return option + QStringLiteral(" takes a port from 0 to 65535, not ") + value;
    port = number;
    return {};
}

// One option of "serve" with its value, from the command line or the file (`option` with its dashes).
QString apply(const QString& option, const QString& value, ServeOptions& serve)
{
    // Text that is no IP address gives a null QHostAddress, so a host name such as localhost is
    // refused too.
    if (option == QLatin1String("--listen")) {
        if (QHostAddress(value.trimmed()).isNull())
            return QStringLiteral("--listen takes an IP address, not ") + value;
        serve.listen = value.trimmed();
    } else if (option == QLatin1String("--allow")) {
        // Repeated options add up. The text is not checked here but by AllowList::make() when
        // serving starts.
        serve.allow.append(value.trimmed());
    } else if (option == QLatin1String("--scpi")) {
        return readPort(option, value, serve.scpiPort);
    } else if (option == QLatin1String("--telnet")) {
        return readPort(option, value, serve.telnetPort);
    } else if (option == QLatin1String("--http")) {
        return readPort(option, value, serve.httpPort);
    } else if (option == QLatin1String("--metrics")) {
        return readPort(option, value, serve.metricsPort);
    } else if (option == QLatin1String("--poll")) {
        bool ok = false;
        const double seconds = value.trimmed().toDouble(&ok);
        if (!ok || !(seconds >= 0.1 && seconds <= 3600))
            return QStringLiteral("--poll takes seconds from 0.1 to 3600, not ") + value;
        serve.pollSeconds = seconds;
    } else if (option == QLatin1String("--max-clients")) {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > 1024)
            return QStringLiteral("--max-clients takes a whole number from 1 to 1024, not ") + value;
        serve.maxClients = n;
    } else if (option == QLatin1String("--client-password")) {
        // Not trimmed, as blanks may belong to the password.
        serve.clientPassword = value;
    } else if (option == QLatin1String("--client-password-file")) {
        serve.clientPasswordFile = value;
    }
    return {};
}

// The [serve] section of the file; `given` names the options the command line set, which it keeps.
QString readFile(const QString& path, const QStringList& given, CtlOptions& o)
{
    const QString where = QStringLiteral("the configuration file ") + path;
    if (!QFileInfo(path).isFile())
        return where + QStringLiteral(" does not exist");
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return where + QStringLiteral(" cannot be read");
    // An unknown section is refused, so that a misspelt [serve] does not silently leave its
    // options unset.
    for (const QString& group : file.childGroups())
        if (group != QLatin1String("chassis") && group != QLatin1String("serve"))
            return where + QStringLiteral(": unknown section [") + group + QLatin1Char(']');
    // The section counts only if the command line names no chassis, neither directly nor by name.
    // Even then a password file already set outweighs the section's.
    if (file.childGroups().contains(QStringLiteral("chassis")) && o.chassis.kind == StartChoice::Kind::None
        && o.namedChassis.isEmpty()) {
        const ChassisFile::Entry entry = ChassisFile::read(path, QStringLiteral("chassis"));
        if (!entry.problem.isEmpty())
            return entry.problem;
        o.chassis = entry.choice;
        if (o.passwordFile.isEmpty())
            o.passwordFile = entry.passwordFile;
    }
    file.beginGroup(QStringLiteral("serve"));
    // client-password is not among them, so the file can give a client password only by naming a
    // file that holds it.
    static const char* const Keys[] = {
        "listen", "allow", "scpi", "telnet", "http", "metrics", "poll", "max-clients", "client-password-file"};
    for (const QString& key : file.childKeys()) {
        if (std::none_of(std::begin(Keys), std::end(Keys), [&key](const char* k) { return key == QLatin1String(k); }))
            return where + QStringLiteral(": unknown key ") + key + QStringLiteral(" in [serve]");
        const QString option = QStringLiteral("--") + key;
        // Either form of the client password on the command line enters both names in `given`, so
        // the file's client-password-file is passed over here in both cases.
        if (given.contains(option))
            continue;
        // QSettings reads "a, b" as a list.
        QStringList values;
        // An unquoted a, b arrives as two entries, a quoted "a, b" as one; splitting each entry
        // again brings both to the values a and b. The blank before b is trimmed further down.
        for (const QString& part : file.value(key).toStringList())
            values += part.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (key == QLatin1String("client-password-file")) {
            // A relative name is taken from the configuration file's folder, not from the working
            // directory: client.txt in /etc/kvx2/serve.ini means /etc/kvx2/client.txt. An empty
            // name is ignored.
            const QString name = file.value(key).toString().trimmed();
            if (!name.isEmpty() && !given.contains(QStringLiteral("--client-password")))
                o.serve.clientPasswordFile = QFileInfo(QFileInfo(path).dir(), name).absoluteFilePath();
            continue;
        }
        // An empty value leaves no entry here and is refused as well; only allow may hold none or
        // several.
        if (key != QLatin1String("allow") && values.size() != 1)
            return where + QStringLiteral(": ") + key + QStringLiteral(" takes one value");
        for (const QString& value : values)
            if (const QString problem = apply(option, value.trimmed(), o.serve); !problem.isEmpty())
                return where + QStringLiteral(": ") + problem;
    }
    return {};
}

}

QString read(const QStringList& words, qsizetype firstIndex, CtlOptions& o)
{
    QStringList given;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString option = words.at(i);
        QString value;
        qsizetype valueIndex = -1;
        qsizetype offset = 0;
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        // The first equals sign splits the word, so the value may hold further ones.
        if (option.startsWith(QLatin1String("--")) && equals > 0) {
            value = option.mid(equals + 1);
            option = option.left(equals);
            valueIndex = i;
            offset = equals + 1;
        } else if (takesValue(option)) {
            // The next word is the value whatever it looks like, even if it begins with dashes.
            if (i + 1 >= words.size())
                return QStringLiteral("option ") + option + QStringLiteral(" lacks its value");
            valueIndex = ++i;
            value = words.at(i);
        }
        // Refuses unknown options and stray words alike; an unknown option written with an equals
        // sign has come this far unchecked.
        if (!takesValue(option))
            return QStringLiteral("serve does not know ") + option;
        // Records the argument that holds the password and where in it the password begins. With
        // firstIndex 3, --client-password=PW as the first word gives argument 3, offset 18;
        // --client-password PW gives argument 4, offset 0.
        if (option == QLatin1String("--client-password"))
            o.secrets.append({firstIndex + valueIndex, offset});
        // Only remembered here: the file must wait until `given` is complete.
        if (option == QLatin1String("--config"))
            o.serve.configFile = value;
        else if (const QString problem = apply(option, value, o.serve); !problem.isEmpty())
            return problem;
        given.append(option);
        // The two forms of the client password exclude each other on the command line as in the file.
        if (option == QLatin1String("--client-password"))
            given.append(QStringLiteral("--client-password-file"));
        else if (option == QLatin1String("--client-password-file"))
            given.append(QStringLiteral("--client-password"));
    }
    // As either form enters both names in `given`, the stored texts have to tell whether both were
    // used; an empty one does not count.
    if (given.contains(QStringLiteral("--client-password")) && !o.serve.clientPassword.isEmpty()
        && !o.serve.clientPasswordFile.isEmpty())
        return QStringLiteral("give the client password once: --client-password or --client-password-file");
    if (!o.serve.configFile.isEmpty()) {
        // --allow on the command line replaces the file's list rather than adding to it.
        if (const QString problem = readFile(o.serve.configFile, given, o); !problem.isEmpty())
            return problem;
    }
    return {};
}

QString usage()
{
    return QStringLiteral(
        "  serve [--listen ADDR] [--allow CIDR]... [--scpi PORT] [--telnet PORT] [--http PORT]\n"
        "        [--metrics PORT] [--poll SECONDS] [--max-clients N] [--client-password-file FILE]\n"
        "        [--config FILE]\n"
        "                hold the one link to the chassis and serve it to many clients at once: SCPI\n"
        "                clients over a raw socket (--scpi, 5025; PyVISA TCPIP::ADDR::5025::SOCKET),\n"
        "                and kvx2 and kvx2ctl on other machines through the chassis' own Telnet and\n"
        "                HTTP forms (--telnet, --http; off unless given). It listens on ADDR\n"
        "                (127.0.0.1) and serves only ADDR's network (on loopback ADDR alone) and\n"
        "                the networks --allow names; port 0 takes a free port. Once ready it prints\n"
        "                \"listening FACE ADDR:PORT\" per face; SIGINT or SIGTERM ends it. The chassis\n"
        "                is polled every SECONDS (10); at most N clients (16) at once. The Telnet and\n"
        "                HTTP faces ask the password of FILE's first line in the chassis' own form\n"
        "                (--client-password PW gives it on the command line, where other users' ps\n"
        "                can see it). --config FILE: an INI file with a [chassis] section (as the\n"
        "                chassis file's) and a [serve] section of these options without dashes\n"
        "                (allow separated by commas); the command line outweighs it\n");
}

}
