#pragma once

#include <QProcess>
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
    // `extraEnvironment` holds NAME=VALUE assignments; `input` is written to standard input, which is then closed.
    Result run(const QStringList& arguments, const QStringList& extraEnvironment = {}, const QByteArray& input = {},
               int timeoutMs = 60000) const;

    // Starts kvx2ctl in `process` without waiting for it.
    void start(QProcess& process, const QStringList& arguments, const QStringList& extraEnvironment = {}) const;

    // The application folder every run of this object uses (its log is log/kvx2ctl.log).
    QString appFolder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
