#pragma once

#include "engine/service/SessionView.h"
#include "ui/firmware/FirmwareWindowServices.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class FWForm;
class QLabel;
class QPushButton;

// "Firmware - Info.": model, serial number and firmware of the USB chassis, and the start of a
// firmware update from a HEX file. The main window stays disabled, its poll stopped, until
// `closed` is emitted.
class FirmwareInfoForm : public QWidget {
    Q_OBJECT
public:
    // `heldWindow` (the main window) stays disabled while the chassis runs its boot loader.
    FirmwareInfoForm(SessionView core, FirmwareWindowServices services, QWidget* heldWindow = nullptr,
                     QWidget* parent = nullptr);
    ~FirmwareInfoForm() override;

    // "Update Firmware".
    void updateFirmware();
    // The progress window of an update under way; null when none runs.
    FWForm* progressWindow() const { return progress_.get(); }

signals:
    // The chassis runs its new firmware: the main window connects it anew.
    void firmwareReplaced();
    // The window has closed.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void readIdentity();
    void updateExternally(const QString& path);
    void updateInApplication(const QString& path);
    void finishUpdate();

    SessionView core_;
    FirmwareWindowServices services_;
    QPointer<QWidget> heldWindow_;
    QString firmwareText_;
    QLabel* model_ = nullptr;
    QLabel* serial_ = nullptr;
    QLabel* firmware_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    std::unique_ptr<FWForm> progress_;
    bool opened_ = false;
    bool busy_ = false;
    bool closedOnce_ = false;
};
