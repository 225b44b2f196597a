#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs the built kvx2ctl on an application folder of its own (a copy of the installed settings).
class CtlProcess {
public:
    CtlProcess();

    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
        QStringList outLines() const;
    };
    Result run(const QStringList& arguments, const QStringList& extraEnvironment = {}, int timeoutMs = 60000) const;

private:
    QTemporaryDir dir_;
};
