#pragma once

#include <QString>
#include <functional>
#include <memory>

class IntelHexFile;
class UsbLink;

// How long the in-application update waits for the chassis; tests shorten them.
struct FirmwareUpdateTimings {
    int reopenTries = 35;
    int reopenIntervalMs = 2000;
    // How long one record waits for the report that echoes it.
    int recordEchoTimeoutMs = 10000;
    // The pause before the update counts as finished.
    int finishWaitMs = 2000;
};

// Replaces the firmware of a USB chassis from an Intel HEX file, without a window: checks the
// whole file first, marks the chassis' last stored byte "Y", resets it into its boot loader,
// reopens it by its device path and sends the records one report each, reporting progress.
// The operator's messages are the caller's; this only says how the update ended.
class InApplicationUpdate {
public:
    enum class Outcome {
        Finished,     // the boot loader reported the end ("F"), or the file ended
        FileRefused,  // the file cannot be read or is not well-formed Intel HEX; nothing was sent
        Failed,       // the chassis did not come back, did not answer, or answered neither "O" nor "F"
    };

    explicit InApplicationUpdate(UsbLink& usb, FirmwareUpdateTimings timings = {});
    ~InApplicationUpdate();
    InApplicationUpdate(const InApplicationUpdate&) = delete;
    InApplicationUpdate& operator=(const InApplicationUpdate&) = delete;

    // Called as the records go out: the part of the file sent so far, 0 to 1.
    std::function<void(double fraction)> onProgress;
    // Called once the chassis has been told to reset into its boot loader.
    std::function<void()> onBootLoaderEntered;

    // Reads `hexFilePath` and updates from it.
    Outcome run(const QString& serialNumber, const QString& hexFilePath);
    // Updates from a file already read, so that it is checked where the operator chose it and
    // the records sent are the ones checked.
    Outcome run(const QString& serialNumber, const IntelHexFile& file);
    // Why the last run did not finish (for a console or a log); empty after a finished run.
    QString failureDetail() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};
