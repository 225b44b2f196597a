/*
 * Starts a program detached, either directly or through an elevation command chosen at
 * construction; an empty command means a direct start.
 */
#include "engine/firmware/ExternalProgramStart.h"

#include <QProcess>
#include <QStandardPaths>

ElevatedProgramStart::ElevatedProgramStart() : ElevatedProgramStart(elevationCommandFromEnvironment()) {}

ElevatedProgramStart::ElevatedProgramStart(QString elevationCommand) : elevationCommand_(std::move(elevationCommand)) {}

QString ElevatedProgramStart::elevationCommandFromEnvironment()
{
    // Being set is tested apart from being empty, and trimming makes a value of blanks count as
    // empty too.
    if (qEnvironmentVariableIsSet("KVX2_ELEVATE"))
        return qEnvironmentVariable("KVX2_ELEVATE").trimmed();
    return QStringLiteral("pkexec");
}

QString ElevatedProgramStart::missingHelper() const
{
    if (elevationCommand_.isEmpty() || !QStandardPaths::findExecutable(elevationCommand_).isEmpty())
        return {};
    return elevationCommand_;
}

bool ElevatedProgramStart::startDetached(const QString& program, const QStringList& arguments)
{
    if (elevationCommand_.isEmpty())
        return QProcess::startDetached(program, arguments);
    // The program becomes the helper's first argument, ahead of its own arguments.
    return QProcess::startDetached(elevationCommand_, QStringList{program} + arguments);
}
