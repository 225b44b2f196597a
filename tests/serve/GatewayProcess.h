#pragma once

#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// "kvx2ctl ... serve" as a separate process on an application folder of its own, with the
// ports its "listening" lines name; and the other programs a gateway's suite runs: kvx2ctl for
// one action, and the Python instrument client.
class GatewayProcess {
public:
    GatewayProcess();
    ~GatewayProcess();
    GatewayProcess(const GatewayProcess&) = delete;
    GatewayProcess& operator=(const GatewayProcess&) = delete;

    // Starts kvx2ctl with `arguments` and waits for a "listening" line of each face of `faces`.
    // False when it ends or stays silent first (its standard error is in errors()).
    bool start(const QStringList& arguments, const QStringList& faces = {QStringLiteral("scpi")});
    // Ends it with `signal` (SIGTERM by default) and returns its exit status, -1 when it crashed
    // or did not end.
    int stop(int signal = 15);

    quint16 port(const QString& face) const { return ports_.value(face); }
    qint64 processId() const { return process_.processId(); }
    // The log kvx2ctl keeps in its application folder.
    QString logPath() const { return dir_.path() + QStringLiteral("/log/kvx2ctl.log"); }
    // What it wrote to standard error and standard output so far.
    QString errors();
    QString output();
    // Waits until its standard error holds `text`; false when it does not come in `timeoutMs`.
    bool waitForError(const QString& text, int timeoutMs = 30000);

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
        QStringList lines() const;
    };
    // kvx2ctl with `arguments`, run to its end.
    Run runCtl(const QStringList& arguments) const;
    // The SCPI client script with `arguments` after the gateway's SCPI port.
    Run runClient(const QStringList& arguments) const;
    // Starts the client script without waiting for it.
    void startClient(QProcess& process, const QStringList& arguments) const;

    // The interpreter whose packages hold PyVISA-py (the distribution's, not a user's own).
    static QString python() { return QStringLiteral("/usr/bin/python3"); }
    QString scratchPath(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

private:
    QProcessEnvironment environment() const;
    void readOutput();

    QTemporaryDir dir_;
    QProcess process_;
    QHash<QString, quint16> ports_;
    QByteArray out_;
    QByteArray err_;
};
