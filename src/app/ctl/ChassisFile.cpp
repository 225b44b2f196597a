/*
 * Looks up one named section of an INI file and turns it into a connection choice plus the path of
 * a password file. The section is rewritten as command line arguments and handed to the option
 * parser, so values are checked there rather than here. Each failure returns early with the
 * problem text set, so a caller looks at that text before using the choice.
 */
#include "ChassisFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ChassisFile {

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/kvx2/chassis.conf");
}

Entry read(const QString& path, const QString& name)
{
    Entry entry;
    const QString where = QStringLiteral(" in the chassis file ") + path;
    // QSettings treats a missing file as an empty one without an error, so this is tested first to
    // give the clearer message.
    if (!QFileInfo(path).isFile()) {
        entry.problem = QStringLiteral("no chassis ") + name + where + QStringLiteral(" (there is no such file)");
        return entry;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        entry.problem = QStringLiteral("the chassis file ") + path + QStringLiteral(" cannot be read");
        return entry;
    }
    // A section name with "/" would reach into another section's keys.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !file.childGroups().contains(name)) {
        entry.problem = QStringLiteral("no chassis ") + name + where;
        return entry;
    }
    file.beginGroup(name);
    static const char* const Known[] = {"host",      "http",     "telnet", "ssh",
                                        "http-port", "ssh-user", "usb",    "password-file"};
    for (const QString& key : file.childKeys()) {
        // A misspelt key is refused by name rather than ignored, before any value is looked at.
        if (std::none_of(std::begin(Known), std::end(Known),
                         [&key](const char* k) { return key == QLatin1String(k); })) {
            entry.problem = QStringLiteral("chassis ") + name + where + QStringLiteral(": unknown key ") + key;
            return entry;
        }
    }
    // The section read as the options it stands for, so that it is held to the same rules with the same words.
    QStringList arguments;
    // The password file is left out here because it is handled below. A section with nothing but
    // that key therefore yields no arguments and is refused.
    static const char* const AsOptions[] = {"host", "http", "telnet", "ssh", "http-port", "ssh-user", "usb"};
    for (const char* key : AsOptions) {
        if (file.contains(QLatin1String(key)))
            arguments << QStringLiteral("--") + QLatin1String(key) << file.value(QLatin1String(key)).toString();
    }
    if (arguments.isEmpty()) {
        entry.problem = QStringLiteral("chassis ") + name + where + QStringLiteral(" names neither host nor usb");
        return entry;
    }
    const ConnectionOptions::Result options = ConnectionOptions::parse(arguments);
    if (!options.error.isEmpty()) {
        entry.problem = QStringLiteral("chassis ") + name + where + QStringLiteral(": ") + options.error;
        return entry;
    }
    entry.choice = options.choice;
    const QString passwordFile = file.value(QStringLiteral("password-file")).toString();
    // For /etc/kvx2/chassis.conf, the value bench1.pw becomes /etc/kvx2/bench1.pw, while an
    // absolute value is kept as it is.
    if (!passwordFile.isEmpty())
        entry.passwordFile = QFileInfo(QFileInfo(path).dir(), passwordFile).absoluteFilePath();
    return entry;
}

}
