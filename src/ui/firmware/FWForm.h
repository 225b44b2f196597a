#pragma once

#include "engine/firmware/InApplicationUpdate.h"
#include "engine/service/SessionView.h"

#include <QPointer>
#include <QWidget>

class IntelHexFile;
class QLabel;
class QProgressBar;

// "Halvorn  -  Update Firmware": the in-application update's progress. It has no close button and
// refuses to close while the records go out.
class FWForm : public QWidget {
    Q_OBJECT
public:
    // `heldWindow` (the main window) is held disabled once the chassis has entered its boot loader.
    FWForm(SessionView core, FirmwareUpdateTimings timings, QWidget* heldWindow = nullptr, QWidget* parent = nullptr);

    // Shows the window and updates the chassis of the current serial number from `file`, read and
    // checked from `firmwareFile` before this window opened.
    InApplicationUpdate::Outcome run(const QString& firmwareFile, const IntelHexFile& file);
    bool running() const { return running_; }

    // "0%" to "100%": the part of the file sent so far.
    static QString percentText(double fraction);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showProgress(double fraction);

    SessionView core_;
    FirmwareUpdateTimings timings_;
    QPointer<QWidget> heldWindow_;
    QLabel* fileLabel_;
    QProgressBar* bar_;
    QLabel* percent_;
    bool running_ = false;
    bool placed_ = false;
};
