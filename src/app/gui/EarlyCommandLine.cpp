#include "EarlyCommandLine.h"

#include "QtToolkitOptions.h"
#include "base/ApplicationRestart.h"
#include "engine/ConnectionOptions.h"

#include <QStringList>
#include <cstdio>

QString kvx2Usage()
{
    return ConnectionOptions::synopsis(QStringLiteral("kvx2"))
        + QStringLiteral("Opens the start window, or the chassis that the options choose.\nOptions:\n")
        + ConnectionOptions::optionLines()
        + QStringLiteral("Qt's own options (-platform, -display, -style ...) are accepted as well.\n");
}

std::optional<int> answerCommandLineBeforeQt(int argc, char** argv, ConnectionOptions::Result& read)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    // A restart after a settings store reaches the same chassis: it gets the line as typed.
    DetachedProcessRestart::setStartArguments(arguments);
    const QList<int> kept = argumentsLeftByQt(arguments);
    QStringList ours;
    QList<int> argvIndex;
    for (const int i : kept) {
        ours += arguments.at(i);
        argvIndex += i + 1;
    }
    read = ConnectionOptions::parse(ours);
    ConnectionOptions::hideSecrets(read.secrets, argc, argv, argvIndex);
    if (read.help) {
        std::fputs(qPrintable(kvx2Usage()), stdout);
        return 0;
    }
    if (read.version) {
        std::printf("kvx2 %s\n", KVX2_VERSION);
        return 0;
    }
    if (!read.error.isEmpty()) {
        std::fprintf(stderr, "kvx2: %s\n%s", qPrintable(read.error), qPrintable(kvx2Usage()));
        return 2;
    }
    return std::nullopt;
}
