/*
 * Shows the identity of the chassis and starts a firmware update from a chosen HEX file. The
 * identity is read once, after the first show, and the firmware text kept from it decides in
 * updateFirmware() between the external updater and the in-application update. busy_ is set while
 * either runs: it blocks a second start and makes closeEvent() refuse. A finished in-application
 * update ends in finishUpdate(), which announces the new firmware and then closes the window.
 */
#include "ui/firmware/FirmwareInfoForm.h"

#include "base/EventYield.h"
#include "engine/firmware/ChassisFirmware.h"
#include "engine/firmware/ExternalFirmwareUpdate.h"
#include "engine/firmware/FirmwareFileRules.h"
#include "engine/firmware/FirmwareIdentity.h"
#include "engine/service/SessionView.h"
#include "model/firmware/IntelHexFile.h"
#include "ui/common/WindowPlacement.h"
#include "ui/firmware/FWForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* identityLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Shows the busy cursor over the window for as long as it lives.
class BusyCursor {
public:
    explicit BusyCursor(QWidget& window) : window_(window) { window_.setCursor(Qt::WaitCursor); }
    // Runs on every way out of the scope. It drops the window's own cursor, so the inherited one
    // shows again, not one set before.
    ~BusyCursor() { window_.unsetCursor(); }
    // A copy would take the busy cursor away as soon as the first of the two was destroyed.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    QWidget& window_;
};

}

FirmwareInfoForm::FirmwareInfoForm(SessionView core, FirmwareWindowServices services, QWidget* heldWindow,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), core_(core), services_(std::move(services)), heldWindow_(heldWindow)
{
    setObjectName(QStringLiteral("FirmwareInfoForm"));
    setWindowTitle(QStringLiteral("Firmware - Info."));
    buildLayout();
    connect(updateButton_, &QPushButton::clicked, this, &FirmwareInfoForm::updateFirmware);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
}

// Defined here because the header only forward-declares FWForm, and unique_ptr needs the complete
// type to delete it.
FirmwareInfoForm::~FirmwareInfoForm() = default;

void FirmwareInfoForm::buildLayout()
{
    model_ = identityLabel(this, "LabelModel", QStringLiteral("Model: "));
    serial_ = identityLabel(this, "LabelSN", QStringLiteral("S/N: "));
    firmware_ = identityLabel(this, "LabelFirmware", QStringLiteral("Firmware: "));
    updateButton_ = button(this, "CommandUpdate", QStringLiteral("Update Firmware"));
    exitButton_ = button(this, "CommandExit", QStringLiteral("Exit"));
    auto* note = new QLabel(QStringLiteral("Note: It is strongly recommanded to update Firmware only when using a UPS "
                                           "for the PC and the Halvorn device. "),
                            this);
    note->setObjectName(QStringLiteral("LabelNote"));
    note->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(updateButton_);
    buttons->addWidget(exitButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    // As large as its contents: without a window manager nothing else sizes it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(model_);
    layout->addWidget(serial_);
    layout->addWidget(firmware_);
    layout->addSpacing(8);
    layout->addWidget(note);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    note->setMinimumWidth(460);
    setTabOrder(updateButton_, exitButton_);
}

void FirmwareInfoForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (opened_)
        return;
    // Set at once, so a later show neither reads the identity again nor moves the window.
    opened_ = true;
    WindowPlacement::centreWithThirdAbove(*this);
    // Read once the window is on the screen: a slow chassis answers while it paints.
    QTimer::singleShot(0, this, [this] {
        readIdentity();
        // The texts just read can change the width of the labels, so the window is fitted and
        // centred a second time.
        adjustSize();
        WindowPlacement::centreWithThirdAbove(*this);
        updateButton_->setFocus();
    });
}

void FirmwareInfoForm::readIdentity()
{
    const FirmwareIdentity identity = ChassisFirmware::readIdentity(core_);
    model_->setText(identity.modelLabel);
    serial_->setText(identity.serialLabel);
    firmware_->setText(identity.firmwareLabel);
    // Kept apart from the label's text because updateFirmware() chooses the kind of update by it.
    firmwareText_ = identity.firmwareText;
    QPalette palette = firmware_->palette();
    // The normal colour comes from the form, not from the label, whose own palette would still be
    // red after an earlier reading.
    palette.setColor(QPalette::WindowText,
                     identity.universalFirmware ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    firmware_->setPalette(palette);
    firmware_->setProperty("alarm", identity.universalFirmware);
}

void FirmwareInfoForm::updateFirmware()
{
    // Events are handled during an update, so a second call can arrive before the first has
    // returned.
    if (busy_ || !services_.chooseHexFile)
        return;
    const QString path = services_.chooseHexFile(this);
    // A cancelled dialog ends quietly; only a path that names no existing file, a folder for
    // example, gets a message.
    if (FirmwareFileRules::isNoChoice(path))
        return;
    if (!QFileInfo(path).isFile()) {
        core_.prompt.ask(QLatin1String(FirmwareFileRules::IllegalFileName), PromptIcon::Exclamation);
        return;
    }
    if (FirmwareFileRules::usesExternalUpdater(firmwareText_))
        updateExternally(path);
    else
        updateInApplication(path);
}

void FirmwareInfoForm::updateExternally(const QString& path)
{
    if (!services_.programStart)
        return;
    busy_ = true;
    BusyCursor cursor(*this);
    // Binds the core, so the update can call it without arguments; a missing service counts as a
    // return of 0.
    auto enterBootLoader = [this]() -> qint16 {
        return services_.enterBootLoader ? services_.enterBootLoader(core_) : qint16(0);
    };
    ExternalFirmwareUpdate update(core_.prompt, core_.exit, *services_.programStart, enterBootLoader,
                                  services_.externalTimings);
    // The window is disabled by the callback and not beforehand, so the update itself settles when
    // the operator loses it.
    const auto outcome =
        update.run(path, core_.paths.AppFolder, services_.applicationPath, [this] { setEnabled(false); });
    // Only a refusal before the chassis was touched leaves this window to the operator; once in
    // its boot loader the chassis belongs to the updater.
    if (outcome == ExternalFirmwareUpdate::Outcome::Refused
        || outcome == ExternalFirmwareUpdate::Outcome::UpdaterMissing)
        setEnabled(true);
    // Cleared for every outcome, so closeEvent() lets the window go even where it stays disabled.
    busy_ = false;
}

void FirmwareInfoForm::updateInApplication(const QString& path)
{
    // The first check needs only the path and the model name, so an unsuitable choice is refused
    // before the file is read. Both refusals return before busy_ is set and leave nothing to undo.
    QString refusal = FirmwareFileRules::refusalForInApplicationUpdate(path, core_.display.modelName());
    if (!refusal.isEmpty()) {
        core_.prompt.ask(refusal, PromptIcon::Exclamation);
        return;
    }
    // The file is judged whole before the progress window opens: a refusal is then the only
    // window the operator has to answer, and the chassis has not been touched.
    const IntelHexFile file = IntelHexFile::read(path);
    refusal = FirmwareFileRules::refusalForInApplicationContent(file);
    if (!refusal.isEmpty()) {
        core_.prompt.ask(refusal, PromptIcon::Exclamation);
        return;
    }
    busy_ = true;
    InApplicationUpdate::Outcome outcome;
    {
        // The block ends before the outcome is handled, so the busy cursor is gone when a prompt
        // opens.
        BusyCursor cursor(*this);
        setEnabled(false);
        progress_ = std::make_unique<FWForm>(core_, services_.updateTimings, heldWindow_);
        outcome = progress_->run(path, file);
    }
    // Finished returns directly, because finishUpdate() still uses progress_ and clears busy_
    // itself. The other outcomes go on to the clean-up below, which removes the progress window
    // and gives this one back to the operator.
    switch (outcome) {
    case InApplicationUpdate::Outcome::Finished: finishUpdate(); return;
    case InApplicationUpdate::Outcome::Failed:
        core_.prompt.ask(QStringLiteral("Error while trying to update firmware - Program will shut down"),
                         PromptIcon::Critical);
        core_.exit.endApplication(1);
        break;
    case InApplicationUpdate::Outcome::FileRefused:
        core_.prompt.ask(QLatin1String(FirmwareFileRules::InApplicationRefusal), PromptIcon::Exclamation);
        break;
    }
    progress_.reset();
    setEnabled(true);
    busy_ = false;
}

void FirmwareInfoForm::finishUpdate()
{
    core_.prompt.ask(QStringLiteral("The New Firmware was succesfully updated\r\nThe Program will ReStart"),
                     PromptIcon::Information);
    // The main window's unload that follows must not end the application.
    core_.FirmwareUpdating = True;
    if (core_.showDisconnect)
        core_.showDisconnect();
    hide();
    ChassisFirmware::releaseChassis(core_);
    // Accepted, since run() has already cleared its running flag. The object stays in progress_
    // until it is replaced or this form is destroyed.
    progress_->close();
    // The chassis starts its new firmware meanwhile.
    EventYield::waitMs(services_.restartWaitMs);
    // Held through the wait, so a close request in that time is refused; it must be cleared before
    // close(), which closeEvent() would otherwise ignore. firmwareReplaced goes out first, so its
    // listeners are told before those of closed.
    busy_ = false;
    emit firmwareReplaced();
    close();
}

void FirmwareInfoForm::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (!closedOnce_) {
        // A window can get more than one close event; listeners hear of the first one accepted
        // only.
        closedOnce_ = true;
        emit closed();
    }
}
