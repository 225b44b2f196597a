#pragma once

#include <QString>
#include <QStringList>

// How the external firmware updater is started: a program of its own that outlives this one.
class ExternalProgramStart {
public:
    virtual ~ExternalProgramStart() = default;
    // Starts `program` with `arguments`, detached; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // The program this one needs to start others and cannot find; empty when nothing is missing.
    virtual QString missingHelper() const { return {}; }
};

// Starts the program with administrator rights: through the elevation command, which gets the
// program and its arguments. The command comes from KVX2_ELEVATE when that is set (set but empty:
// no elevation, the program runs directly), else "pkexec".
class ElevatedProgramStart final : public ExternalProgramStart {
public:
    ElevatedProgramStart();
    explicit ElevatedProgramStart(QString elevationCommand);

    static QString elevationCommandFromEnvironment();
    const QString& elevationCommand() const { return elevationCommand_; }

    bool startDetached(const QString& program, const QStringList& arguments) override;
    // The elevation command when it cannot be found.
    QString missingHelper() const override;

private:
    QString elevationCommand_;
};
