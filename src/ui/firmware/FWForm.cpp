/*
 * Carries out the in-application firmware update inside run() and shows it as a percentage bar.
 * run() gives InApplicationUpdate two callbacks: one feeds each fraction to showProgress(), the
 * other disables the held window. showProgress() lets events through once per step, so the window
 * can repaint although run() has not returned. The same yield can deliver a close request, which
 * closeEvent() ignores while running_ is set.
 */
#include "ui/firmware/FWForm.h"

#include "base/EventYield.h"
#include "engine/firmware/ChassisFirmware.h"
#include "engine/service/SessionView.h"
#include "ui/common/WindowPlacement.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Wide enough for a path of usual length; a longer one is cut in the middle.
constexpr int FilePathWidthPx = 520;

}

FWForm::FWForm(SessionView core, FirmwareUpdateTimings timings, QWidget* heldWindow, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), core_(core), timings_(timings),
      heldWindow_(heldWindow)
{
    setObjectName(QStringLiteral("FWForm"));
    setWindowTitle(QStringLiteral("Halvorn  -  Update Firmware"));

    fileLabel_ = new QLabel(QStringLiteral("Update Firmware: "), this);
    fileLabel_->setObjectName(QStringLiteral("LabelFile"));
    fileLabel_->setMinimumWidth(FilePathWidthPx);
    auto* heading = new QLabel(QStringLiteral("Update Firmware -  in progress:"), this);
    heading->setObjectName(QStringLiteral("LabelHeading"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(QStringLiteral("Firmware update progress"));
    percent_ = new QLabel(QStringLiteral("0%"), this);
    percent_->setObjectName(QStringLiteral("LabelPercent"));
    // Kept as wide as the longest text, so the bar beside it does not shrink as "0%" grows to
    // "100%".
    percent_->setMinimumWidth(percent_->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(bar_, 1);
    progressRow->addWidget(percent_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    // As large as its contents: without a window manager nothing else sizes it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(fileLabel_);
    layout->addWidget(heading);
    layout->addLayout(progressRow);
}

// Rounds to the nearest whole percent: 0.456 gives 45.6 and so "46%". It sets no bounds itself;
// showProgress() passes it a bounded fraction.
QString FWForm::percentText(double fraction)
{
    return QString::number(std::lround(fraction * 100.0)) + QLatin1Char('%');
}

void FWForm::showProgress(double fraction)
{
    // QProgressBar ignores a value outside its range, so 1.2 is cut to 1.0 and shows 100 instead
    // of leaving the bar where it was.
    const double bounded = std::clamp(fraction, 0.0, 1.0);
    bar_->setValue(static_cast<int>(std::lround(bounded * 100.0)));
    percent_->setText(percentText(bounded));
    EventYield::once();
}

InApplicationUpdate::Outcome FWForm::run(const QString& firmwareFile, const IntelHexFile& file)
{
    const QString text = QStringLiteral("Update Firmware: ") + firmwareFile;
    // The prefix counts towards the width too; the tool tip keeps the whole path.
    fileLabel_->setText(fileLabel_->fontMetrics().elidedText(text, Qt::ElideMiddle, FilePathWidthPx));
    fileLabel_->setToolTip(firmwareFile);
    showProgress(0.0);
    // Set before show(), so a close request that arrives during the yield below is already
    // refused.
    running_ = true;
    show();
    raise();
    EventYield::once();

    InApplicationUpdate update = ChassisFirmware::inApplicationUpdate(core_, timings_);
    update.onProgress = [this](double fraction) { showProgress(fraction); };
    update.onBootLoaderEntered = [this] {
        // The pointer is null when no window was given or it has since been destroyed. This class
        // does not enable the window again.
        if (heldWindow_)
            heldWindow_->setEnabled(false);
    };
    const InApplicationUpdate::Outcome outcome = update.run(core_.conn.CurrentSN.trimmed(), file);
    // Only a finished update fills the bar. Otherwise it stays at the last fraction reported, and
    // the detail, if there is one, goes to the log; telling the operator is left to the caller.
    if (outcome == InApplicationUpdate::Outcome::Finished)
        showProgress(1.0);
    else if (!update.failureDetail().isEmpty())
        core_.log.writeError(QStringLiteral("FWForm"), update.failureDetail());
    running_ = false;
    return outcome;
}

void FWForm::closeEvent(QCloseEvent* event)
{
    // A chassis left between its boot loader and its firmware cannot be reached again.
    if (running_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void FWForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (placed_)
        return;
    // Placed on the first show only, so a later one leaves the window where the operator moved it.
    placed_ = true;
    WindowPlacement::centreWithThirdAbove(*this);
}
