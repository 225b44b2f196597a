#include "base/ApplicationRestart.h"

#include <QCoreApplication>
#include <QProcess>
#include <optional>

namespace {
std::optional<QStringList>& startArguments()
{
    static std::optional<QStringList> arguments;
    return arguments;
}
}

void DetachedProcessRestart::setStartArguments(const QStringList& arguments)
{
    startArguments() = arguments;
}

bool DetachedProcessRestart::startNewInstance()
{
    const QStringList arguments = startArguments().value_or(QCoreApplication::arguments().mid(1));
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
}
