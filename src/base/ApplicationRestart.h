#pragma once

#include <QStringList>

// How the core starts the application's own executable again (a chassis whose processor
// restarts after a settings store is best met by a fresh start); tests record the request.
// Ending this instance afterwards is the caller's job, through ApplicationExit.
class ApplicationRestart {
public:
    virtual ~ApplicationRestart() = default;
    // Starts a new, detached instance of this executable with the same arguments; false when it could not be started.
    virtual bool startNewInstance() = 0;
};

// Starts the running executable again as a detached process.
class DetachedProcessRestart final : public ApplicationRestart {
public:
    bool startNewInstance() override;

    // The arguments this instance was started with, as they stood before the secrets
    // among them were hidden from process listings; without them the new instance
    // gets QCoreApplication::arguments().
    static void setStartArguments(const QStringList& arguments);
};
