#include "ui/sequences/SequenceForm1.h"

#include "engine/ChassisRights.h"
#include "engine/CommandEngine.h"
#include "engine/ConnectionSteps.h"
#include "engine/StatusPoll.h"
#include "engine/service/SessionView.h"
#include "model/sequences/CycleCheck.h"
#include "model/sequences/DeviceSequenceSeries.h"
#include "model/sequences/SequenceCellRules.h"
#include "model/sequences/SequenceCheck.h"
#include "model/sequences/SequenceFile.h"
#include "ui/common/WindowPlacement.h"
#include "ui/sequences/RunOptionsBox.h"
#include "ui/sequences/SequenceCellDelegate.h"
#include "ui/sequences/SequenceTableView.h"
#include "ui/sequences/SequenceToolRow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString Caption = QStringLiteral("User Sequence");
const QString DemoSuffix = QStringLiteral("     (Demo Mode)");
constexpr qint16 MainChannel = CommandEngine::MainChannel;
}

// Counts the handlers on the stack, so nested ones add up: a Stop clicked during a run takes the
// count from 1 to 2 and back to 1, and the window may not close yet.
SequenceForm1::InUse::InUse(SequenceForm1& form) : form_(form)
{
    ++form_.inUse_;
}

SequenceForm1::InUse::~InUse()
{
    // The timer lets the handler return fully before close() runs. With the form as its context
    // object, the call is dropped if the form is destroyed first.
    if (--form_.inUse_ == 0 && form_.closeDeferred_)
        QTimer::singleShot(0, &form_, [form = &form_] { form->close(); });
}

SequenceForm1::SequenceForm1(SessionView core, StatusPoll& poll, SequenceWindowServices services, QWidget* parent)
    : QWidget(parent), core_(core), poll_(poll),
      services_(SequenceWindowServices::completed(std::move(services), core)), commands_(core), pcRun_(commands_),
      deviceRun_(commands_)
{
    setObjectName(QStringLiteral("SequenceForm1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    const bool demo = isSet(core_.conn.DemoMode);
    setWindowTitle(demo ? Caption + DemoSuffix : Caption);

    buildLayout();
    setReadingTabOrder();
    connectSignals();
    setMode(ControlMode::PcControl);
    if (demo)
        options_->setCyclesText(QStringLiteral("1"));
    adjustSize();
    setFixedSize(sizeHint());
    WindowPlacement::centreWithThirdAbove(*this);
}

SequenceForm1::~SequenceForm1()
{
    // The table view goes while the step table it shows is still there (the members go before
    // the child widgets would).
    delete view_;
}

void SequenceForm1::buildLayout()
{
    tools_ = new SequenceToolRow(this);
    view_ = new SequenceTableView(table_, this);
    view_->setMinimumWidth(560);
    auto* note = new QLabel(QStringLiteral("Notes: SCPI commands cannot exceed 60 characters per step."), this);
    note->setObjectName(QStringLiteral("LabelNote"));
    // Shown for a profile without the right to edit: a click on a cell opens no editor.
    editingRefused_ = new QLabel(QStringLiteral("This profile may recall and run sequences; editing the table needs "
                                                "the right to manual commands."),
                                 this);
    editingRefused_->setObjectName(QStringLiteral("LabelEditingRefused"));
    editingRefused_->setWordWrap(true);
    editingRefused_->setStyleSheet(QStringLiteral("QLabel { color: #C00000; }"));
    editingRefused_->setVisible(!ChassisRights::allows(core_.login, ChassisRights::Change::SequenceTable));
    view_->setEditingGate([this](bool tell) {
        if (ChassisRights::allows(core_.login, ChassisRights::Change::SequenceTable))
            return true;
        if (tell)
            ChassisRights::allowChange(core_, ChassisRights::Change::SequenceTable);
        return false;
    });

    options_ = new RunOptionsBox(this);
    run_ = new QPushButton(QStringLiteral("Run"), this);
    run_->setObjectName(QStringLiteral("CommandRun"));
    stop_ = new QPushButton(QStringLiteral("Stop"), this);
    stop_->setObjectName(QStringLiteral("CommandStop"));
    for (QPushButton* button : {run_, stop_}) {
        button->setAutoDefault(false);
        button->setMinimumHeight(36);
    }
    currentLabel_ = new QLabel(QStringLiteral("Current:"), this);
    currentLabel_->setObjectName(QStringLiteral("LabelCurrent"));
    currentValue_ = new QLabel(this);
    currentValue_->setObjectName(QStringLiteral("LabelCurrentValue"));
    currentValue_->setMinimumWidth(currentValue_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    currentLabel_->setBuddy(currentValue_);
    currentLabel_->hide();
    currentValue_->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(view_, 1);
    left->addWidget(note);
    left->addWidget(editingRefused_);

    auto* current = new QHBoxLayout;
    current->addWidget(currentLabel_);
    current->addWidget(currentValue_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(stop_);

    auto* right = new QVBoxLayout;
    right->addWidget(options_);
    right->addSpacing(8);
    right->addLayout(current);
    right->addStretch(1);
    right->addLayout(buttons);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->addWidget(tools_);
    layout->addLayout(body, 1);
}

// Tab follows the window top to bottom, left to right: the tool row, the table, the run options, Run and Stop.
void SequenceForm1::setReadingTabOrder()
{
    // RunOptionsBox offers no accessors for its direction boxes, so they are found by object name;
    // a name changed there must be changed here too, or findChild() gives nullptr and the chain
    // breaks. The loop below links neighbours, 13 links for 14 widgets.
    const QList<QWidget*> order{tools_->cycleCheckButton(),
                                tools_->dwellBox(),
                                tools_->newButton(),
                                tools_->saveButton(),
                                tools_->recallButton(),
                                tools_->helpButton(),
                                view_,
                                options_->cyclesBox(),
                                options_->runContinuouslyBox(),
                                findChild<QWidget*>(QStringLiteral("CheckForward")),
                                findChild<QWidget*>(QStringLiteral("CheckReverse")),
                                findChild<QWidget*>(QStringLiteral("CheckBiDirectional")),
                                run_,
                                stop_};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void SequenceForm1::connectSignals()
{
    connect(run_, &QPushButton::clicked, this, &SequenceForm1::onRun);
    connect(stop_, &QPushButton::clicked, this, &SequenceForm1::onStop);
    connect(tools_, &SequenceToolRow::newClicked, this, &SequenceForm1::onNew);
    connect(tools_, &SequenceToolRow::cycleCheckClicked, this, &SequenceForm1::onCycleCheck);
    connect(tools_, &SequenceToolRow::saveClicked, this, &SequenceForm1::onSave);
    connect(tools_, &SequenceToolRow::recallClicked, this, &SequenceForm1::onRecall);
    connect(tools_, &SequenceToolRow::helpClicked, this, [this] {
        if (services_.openCommandHelp)
            services_.openCommandHelp(this);
    });
    // After the double-click has been handled: the step's exchange and its message let events run,
    // and the editor that took the click may be closed and destroyed meanwhile.
    connect(view_, &SequenceTableView::stepRunRequested, this, &SequenceForm1::runSingleStep, Qt::QueuedConnection);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("EscapeCloses"));
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(&pcRun_, &PcSequenceRun::cycleStarted, this,
            [this](qint64 cycle) { currentValue_->setText(QString::number(cycle)); });
    connect(&pcRun_, &PcSequenceRun::stepStarted, view_, &SequenceTableView::highlightRunRow);
}

void SequenceForm1::setMode(ControlMode mode)
{
    mode_ = mode;
    view_->setMode(mode);
    options_->setDirectionEnabled(mode == ControlMode::PcControl);
    table_.convertUnitsFor(mode);
}

// The state of Run doubles as the sign of a run in progress: closeEvent() refuses to close while
// the button is disabled. A path that leaves it off, as a continuous chassis run does, relies on
// onStop() to enable it again.
void SequenceForm1::setRunControlsEnabled(bool enabled)
{
    run_->setEnabled(enabled);
    options_->setGroupsEnabled(enabled);
    tools_->setRunControlsEnabled(enabled);
}

void SequenceForm1::onRun()
{
    // "Stop" gives "Run" back before the stopped run has returned from its last wait.
    if (pcRun_.isRunning())
        return;
    InUse inUse(*this);
    view_->hideEditors();
    SequenceRunOptions options = options_->options(mode_);
    const auto switchRefusal = [this](const QString& command) { return core_.gate.switchRefusal(command); };
    if (ValidateSequence(table_, options, core_.prompt, switchRefusal) == 0)
        return;
    if (mode_ == ControlMode::PcControl)
        runFromPc(options);
    else
        runOnChassis(options);
}

void SequenceForm1::runFromPc(const SequenceRunOptions& options)
{
    currentLabel_->show();
    currentValue_->show();
    poll_.stop();
    setRunControlsEnabled(false);
    stop_->setFocus();
    pcRun_.run(table_, options);
    if (unloading_)
        return;
    setRunControlsEnabled(true);
    table_.appendEmptyRow();
    if (!pcRun_.failure().isEmpty()) {
        core_.history.HistoryBoxUpdate(LogFile::stampPrefix() + QLatin1Char(' ') + pcRun_.failure());
        core_.prompt.ask(pcRun_.failure(), PromptIcon::Exclamation, PromptButtons::Ok);
        // The poll finds out whether the chassis is gone, as it does when no run holds it off.
        if (!unloading_)
            poll_.start();
    }
}

void SequenceForm1::runOnChassis(const SequenceRunOptions& options)
{
    currentLabel_->hide();
    currentValue_->hide();
    // Nothing else may start while the series is being loaded.
    setRunControlsEnabled(false);
    poll_.stop();
    deviceRun_.start(table_, options);
    if (unloading_)
        return;
    // Running continuously, the chassis holds the window until "Stop".
    if (!options.runContinuously)
        setRunControlsEnabled(true);
    else
        stop_->setFocus();
    table_.appendEmptyRow();
}

void SequenceForm1::onStop()
{
    InUse inUse(*this);
    if (mode_ == ControlMode::PcControl)
        pcRun_.stop();
    else
        deviceRun_.stop();
    // In a PC run this can come before pcRun_.run() has returned; runFromPc() then enables the
    // controls once more as it unwinds.
    setRunControlsEnabled(true);
    poll_.start();
}

void SequenceForm1::onNew()
{
    view_->hideEditors();
    if (!ChassisRights::allowChange(core_, ChassisRights::Change::SequenceTable))
        return;
    table_.reset();
    view_->openEditor({1, SequenceTable::CommandColumn});
}

void SequenceForm1::onCycleCheck()
{
    view_->hideEditors();
    if (!ChassisRights::allowChange(core_, ChassisRights::Change::SequenceTable))
        return;
    BuildCycleCheck(table_, core_.chassis, tools_->cycleCheckDwell());
}

void SequenceForm1::onSave()
{
    InUse inUse(*this);
    view_->hideEditors();
    // A file holds the code page's characters, a step one line: the table is saved as it shows or not at all.
    if (CheckSequenceCommands(table_, core_.prompt) == 0) {
        run_->setFocus();
        return;
    }
    const QString path =
        services_.chooseFile ? services_.chooseFile(this, QStringLiteral("Save Sequence File")) : QString();
    if (!path.isEmpty() && !unloading_) {
        if (const auto error = SequenceFile::write(path, table_, options_->options(mode_)))
            showFileError(error->description);
    }
    run_->setFocus();
}

void SequenceForm1::onRecall()
{
    InUse inUse(*this);
    view_->hideEditors();
    const QString path =
        services_.chooseFile ? services_.chooseFile(this, QStringLiteral("Recall Sequence File")) : QString();
    if (!path.isEmpty() && !unloading_) {
        SequenceRunOptions options = options_->options(mode_);
        if (const auto error = SequenceFile::recall(path, table_, options)) {
            showFileError(error->description);
        } else {
            // setOptions() does not touch the control mode, so a changed one needs its own
            // setMode() below.
            options_->setOptions(options);
            // The recall has converted the units; the rest of a mode's look follows it here.
            if (options.mode != mode_)
                setMode(options.mode);
        }
    }
    run_->setFocus();
}

void SequenceForm1::showFileError(const QString& description)
{
    // This literal has to match, letter for letter, the description that SequenceFile reports; if
    // the two part, the prompt falls back to the Exclamation icon.
    const bool notASequence = description == QLatin1String("Ilegal File");
    core_.prompt.ask(description, notASequence ? PromptIcon::Critical : PromptIcon::Exclamation, PromptButtons::Ok);
}

// A double-click tries one step on the chassis, whatever it answers.
void SequenceForm1::runSingleStep(int stepRow)
{
    // Asked for before the window began to close: nothing is sent from a window on its way out.
    if (closing_ || closed_ || unloading_ || closeDeferred_ || stepRow < 1 || stepRow > table_.stepCount())
        return;
    InUse inUse(*this);
    core_.RunCommand(MainChannel, table_.cell(stepRow, SequenceTable::CommandColumn), false);
    if (unloading_ || closeDeferred_)
        return;
    core_.prompt.ask(QStringLiteral("Step #") + QString::number(stepRow) + QStringLiteral(" Completed"),
                     PromptIcon::None, PromptButtons::Ok);
}

bool SequenceForm1::usbChassisConnected()
{
    return ConnectionSteps::usbChassisAttached(core_);
}

// Closes without the prompt about a running sequence. The flag has to be set before close(), which
// reads it; if a handler is still on the stack, close() only hides the window and the last InUse
// closes it for good.
void SequenceForm1::unload()
{
    unloading_ = true;
    pcRun_.stop();
    close();
}

// The closing work is done once: closing_ turns away a second close that comes in while the last
// command is being sent, and closed_ accepts whatever comes after. Until then the event stays
// ignored, so each early return keeps the window from closing.
void SequenceForm1::closeEvent(QCloseEvent* event)
{
    if (closed_) {
        event->accept();
        return;
    }
    event->ignore();
    if (closing_)
        return;
    if (!unloading_ && !run_->isEnabled()) {
        InUse inUse(*this);
        core_.prompt.ask(QStringLiteral("Please stop sequence before exit"), PromptIcon::Information,
                         PromptButtons::Ok);
        return;
    }
    // Reached, for example, when Stop has been clicked and the run has not yet returned: Run is
    // enabled again but the count is still 1. The window hides, and the InUse of onRun() posts the
    // real close when the count drops to 0.
    if (inUse_ > 0) {
        // A handler of this window is still under way (the run returns within one wait slice).
        closeDeferred_ = true;
        pcRun_.stop();
        hide();
        return;
    }
    closing_ = true;
    view_->hideEditors();
    {
        // When this close was a deferred one, closeDeferred_ is still set as this scope ends, so
        // one more close() is posted. It finds closed_ set and is simply accepted.
        InUse inUse(*this);
        // The chassis is never left running its own sequence over USB when the window goes.
        if (usbChassisConnected())
            core_.RunCommand(MainChannel, QString::fromLatin1(MasterModeOff), false);
    }
    closeDeferred_ = false;
    closed_ = true;
    // The event is still being handled here, so a slot must not delete the window outright;
    // deleteLater() is the way.
    emit closed();
    event->accept();
}
