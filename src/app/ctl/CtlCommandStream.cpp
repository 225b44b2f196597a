/*
 * Feeds commands to the chassis one line at a time, from standard input or from a script file.
 * Both entry points give the same loop a function that fetches the next line, and that loop sends
 * it and waits for its answer before fetching another. A failed command does not stop the run but
 * stays in the final status; a lost chassis ends it.
 */
#include "CtlCommandStream.h"

#include "ConsoleOutput.h"
#include "CtlActions.h"
#include "CtlExitStatus.h"

#include <QFile>

#include <functional>
#include <iostream>
#include <string>

namespace {

enum class Comments { Sent, Skipped };

int sendLines(ChassisService& service, const std::function<bool(QString&)>& nextLine, Comments comments,
              OutputFormat format)
{
    int status = CtlExit::Success;
    // The status is tested first, so no further line is taken from the source after the chassis is
    // lost.
    QString line;
    // Once the chassis is gone the lines still to come have nowhere to go.
    while (status != CtlExit::ChassisUnreachable && nextLine(line)) {
        const QString command = line.trimmed();
        // The line is trimmed before the test, so an indented "#" also marks a comment in a
        // script. On standard input such a line is sent as a command.
        if (command.isEmpty() || (comments == Comments::Skipped && command.startsWith(QLatin1Char('#'))))
            continue;
        status = CtlExit::worse(status, sendCommandLine(service, command, format));
    }
    return status;
}

}

int sendStandardInput(ChassisService& service, OutputFormat format)
{
    // Line by line from the stream itself: a buffered reader would wait for more than one line.
    return sendLines(
        service,
        [](QString& line) {
            std::string bytes;
            if (!std::getline(std::cin, bytes))
                return false;
            line = QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
            return true;
        },
        Comments::Sent, format);
}

QString scriptFileProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the script ") + path + QStringLiteral(": ") + file.errorString();
    return {};
}

int sendScriptFile(ChassisService& service, const QString& path, OutputFormat format)
{
    QFile file(path);
    // Text mode turns CR LF line ends into LF, so removing one character below is enough.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ConsoleOutput::error(QStringLiteral("kvx2ctl: ") + scriptFileProblem(path));
        return CtlExit::FileRefused;
    }
    return sendLines(
        service,
        [&file](QString& line) {
            if (file.atEnd())
                return false;
            QByteArray bytes = file.readLine();
            // The last line of a file may have no line end, and then nothing is cut off.
            if (bytes.endsWith('\n'))
                bytes.chop(1);
            line = QString::fromLocal8Bit(bytes);
            return true;
        },
        Comments::Skipped, format);
}
