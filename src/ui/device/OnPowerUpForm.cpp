#include "ui/device/OnPowerUpForm.h"

#include "engine/service/SessionView.h"
#include "ui/common/WindowPlacement.h"
#include "ui/device/OnPowerUpAttenuatorFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

OnPowerUpForm::OnPowerUpForm(SessionView core, QWidget* parent) : QDialog(parent), core_(core), exchange_(core)
{
    setObjectName(QStringLiteral("OnPowerUpForm"));
    setWindowTitle(QStringLiteral("On Power up"));
    setModal(true);
    buildLayout(PowerUpRules::attenuatorLines(core_.chassis));
    fitToContent();
    // Held back exactly while the chassis is being read or written, not while a message is up.
    connect(&core_.activity, &ChassisActivity::busyChanged, this, &OnPowerUpForm::setBusy);
}

void OnPowerUpForm::buildLayout(const PowerUpSettings& lines)
{
    auto* layout = new QVBoxLayout(this);
    auto* switchesTitle = new QLabel(QStringLiteral("On Power Up  - Switches"), this);
    switchesTitle->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(switchesTitle);
    restoreStates_ = new QCheckBox(QStringLiteral("On Power Up - Restore last states"), this);
    restoreStates_->setObjectName(QStringLiteral("Check1"));
    layout->addWidget(restoreStates_);

    attenuatorsTitle_ = new QLabel(QStringLiteral("On Power Up -  Digital Attenuators"), this);
    attenuatorsTitle_->setObjectName(QStringLiteral("Label2"));
    attenuatorsTitle_->setVisible(!lines.attenuators.isEmpty());
    layout->addWidget(attenuatorsTitle_);

    // Every attenuator gets its frame; a chassis full of them scrolls rather than outgrow the screen.
    auto* frames = new QWidget;
    auto* frameColumn = new QVBoxLayout(frames);
    frameColumn->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < lines.attenuators.size(); ++i) {
        auto* frame = new OnPowerUpAttenuatorFrame(i, lines.attenuators.at(i).caption, frames);
        frameColumn->addWidget(frame);
        frames_.append(frame);
    }
    frameArea_ = new QScrollArea(this);
    frameArea_->setObjectName(QStringLiteral("AttenuatorFrames"));
    frameArea_->setFrameShape(QFrame::NoFrame);
    frameArea_->setWidgetResizable(true);
    frameArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the container, which was created without a parent.
    frameArea_->setWidget(frames);
    frameArea_->setVisible(!frames_.isEmpty());
    layout->addWidget(frameArea_);

    auto* stored = new QLabel(QStringLiteral("( Info stored on Controller Board ! )"), this);
    stored->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(stored);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    saveButton_ = new QPushButton(QStringLiteral("Save"), this);
    saveButton_->setObjectName(QStringLiteral("Command1"));
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in a value box could
    // press Save or Exit.
    saveButton_->setAutoDefault(false);
    exitButton_ = new QPushButton(QStringLiteral("Exit"), this);
    exitButton_->setObjectName(QStringLiteral("Command2"));
    exitButton_->setAutoDefault(false);
    buttons->addWidget(saveButton_);
    buttons->addWidget(exitButton_);
    layout->addLayout(buttons);

    connect(saveButton_, &QPushButton::clicked, this, &OnPowerUpForm::save);
    connect(exitButton_, &QPushButton::clicked, this, &OnPowerUpForm::close);
}

// Sizes the frame area to its content or to the room on the screen, whichever is smaller, then
// fixes the window's height and places it. It runs once at construction and again after the read.
void OnPowerUpForm::fitToContent()
{
    if (!frames_.isEmpty()) {
        QWidget* frames = frameArea_->widget();
        const int wanted = frames->sizeHint().height();
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        // What the rest of the window and its title bar leave of the screen for the frames,
        // measured without the height the frames were given last time.
        frameArea_->setMinimumHeight(0);
        // With a window hint of 300, of which the frame area takes 180, rest is 300 - 180 + 80 =
        // 200. A screen with 1040 available then leaves room for 840: frames wanting 500 get 500,
        // frames wanting 1200 get 840 and scroll.
        const int rest = sizeHint().height() - frameArea_->sizeHint().height() + 80;
        const int room = screen ? screen->availableGeometry().height() - rest : wanted;
        // At least one whole frame stays visible, even when room is tiny or negative.
        frameArea_->setMinimumHeight(qMax(frames_.first()->sizeHint().height(), qMin(wanted, room)));
        // Horizontal scrolling is off, so the full width must fit, including the vertical bar when
        // it is going to appear.
        frameArea_->setMinimumWidth(frames->sizeHint().width()
                                    + (wanted > room ? frameArea_->verticalScrollBar()->sizeHint().width() : 0));
    }
    adjustSize();
    setFixedHeight(sizeHint().height());
    WindowPlacement::centreWithThirdAbove(*this);
}

void OnPowerUpForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; later shows keep what the controls hold instead of
    // reading over it.
    if (readStarted_)
        return;
    readStarted_ = true;
    // Set before the read is queued, so the window can be neither edited nor closed in between.
    setBusy(true);
    // Read once the window is on the screen, so that the operator sees what it waits for.
    QTimer::singleShot(0, this, &OnPowerUpForm::readFromChassis);
}

void OnPowerUpForm::readFromChassis()
{
    const PowerUpSettings settings = exchange_.read();
    restoreStates_->setChecked(settings.restoreLastStates);
    // Stops at the shorter list: surplus lines are ignored, and a frame without a line keeps its
    // initial state of no mode and "90".
    for (int i = 0; i < frames_.size() && i < settings.attenuators.size(); ++i)
        frames_.at(i)->setLine(settings.attenuators.at(i));
    setBusy(false);
    fitToContent();
    emit settingsShown();
}

PowerUpSettings OnPowerUpForm::shownSettings() const
{
    PowerUpSettings settings;
    settings.restoreLastStates = restoreStates_->isChecked();
    for (const OnPowerUpAttenuatorFrame* frame : frames_)
        settings.attenuators.append(frame->line());
    return settings;
}

// Hands the shown settings to the exchange and, if one attenuator line is refused, takes the
// operator to its value box. saveEnded follows every outcome, but not a call dropped because the
// form is busy.
void OnPowerUpForm::save()
{
    if (busy_)
        return;
    const PowerUpExchange::SaveResult result = exchange_.save(shownSettings());
    // The index is checked because a refusal need not point to a line that has a frame.
    if (result.outcome == PowerUpExchange::SaveOutcome::Refused && result.refusedLine >= 0
        && result.refusedLine < frames_.size()) {
        QLineEdit* box = frames_.at(result.refusedLine)->valueBox();
        // The frame may be scrolled out of view.
        frameArea_->ensureWidgetVisible(box);
        box->setFocus();
        box->selectAll();
    }
    emit saveEnded();
}

void OnPowerUpForm::setBusy(bool busy)
{
    // Both the form and the chassis activity signal call this, so a repeated value is dropped and
    // the wait cursor switches once per change.
    if (busy == busy_)
        return;
    busy_ = busy;
    for (QWidget* control : {static_cast<QWidget*>(restoreStates_), static_cast<QWidget*>(frameArea_),
                             static_cast<QWidget*>(saveButton_), static_cast<QWidget*>(exitButton_)})
        control->setEnabled(!busy);
    waitCursor_.show(busy);
}

void OnPowerUpForm::closeEvent(QCloseEvent* event)
{
    // The chassis is being read or written: the window stays until that has ended.
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape reaches a dialog through reject() without a close event, so the busy test in closeEvent()
// would not stop it.
void OnPowerUpForm::reject()
{
    if (!busy_)
        QDialog::reject();
}
