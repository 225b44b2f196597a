/*
 * Lays out the right column of the main window and keeps its text, captions, grid height and
 * warning in step with the session. Changes in the chassis activity end in showActivity, which
 * reads the whole activity state afresh instead of relying on which signal came. A poll goes the
 * other way round: follow hands it to the formatting object, whose signals come back to the slots
 * that show the alarm, hide the temperature heading or resize the fan grid. The fan grid's
 * original row height is kept from construction, so that restoreFanGrid can undo any later
 * resizing.
 */
#include "ui/main/StatusColumn.h"

#include "engine/service/SessionView.h"
#include "model/Palette.h"
#include "ui/main/FanGridFormatting.h"
#include "ui/main/FanGridView.h"
#include "ui/main/StatusGridView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Sizes from the formatting object come in twips, 1440 to the inch; at 96 dots per inch that makes
// 15 to a pixel.
constexpr int TwipsPerPixel = 15;

QLabel* heading(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // The font is copied, changed and set back, because font() gives read-only access to the
    // label's own.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Shown above a grid while its values are the last known ones.
QLabel* lastKnownCaption(const char* name, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(LastKnownCaption), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont italic = label->font();
    italic.setItalic(true);
    label->setFont(italic);
    QPalette grey = label->palette();
    // WindowText is the palette role a plain label draws its text with.
    grey.setColor(QPalette::WindowText, Palette::LastKnownColor);
    label->setPalette(grey);
    // Stays hidden until a signal from the grid's model finds its values to be last known ones.
    label->hide();
    return label;
}
}

// Creates the widgets first, then the layout, then the connections from the formatting object,
// whose slots use the labels and the fan grid made before. Every widget has this column as parent,
// which deletes it.
StatusColumn::StatusColumn(SessionView core, QWidget* parent)
    : QWidget(parent), core_(core), formatting_(new FanGridFormatting(core.fanGrid, this)),
      statusGrid_(new StatusGridView(core.statusGrid, this)), fanGrid_(new FanGridView(core.fanGrid, this))
{
    setObjectName(QStringLiteral("StatusColumn"));
    activity_ = new QLabel(this);
    activity_->setObjectName(QStringLiteral("LabelStatusActivity"));
    activity_->setAccessibleName(QStringLiteral("Switch status activity"));
    activity_->setWordWrap(true);
    // Two lines always: a text coming and going must not make the grids jump.
    activity_->setFixedHeight(2 * activity_->fontMetrics().lineSpacing() + 4);
    // Top alignment keeps a one-line text on the first of the two reserved lines, level with the
    // Cancel button.
    activity_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(&core.activity, &ChassisActivity::textChanged, this, &StatusColumn::showActivity);
    connect(&core.activity, &ChassisActivity::refreshProblemChanged, this, &StatusColumn::showActivity);

    // A slow chassis takes long over a whole refresh; the operator may stop it after the
    // exchange under way. The rows it did not read again are greyed.
    cancelRefresh_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelRefresh_->setObjectName(QStringLiteral("CommandCancelRefresh"));
    cancelRefresh_->setToolTip(QStringLiteral("Stop reading the switch status (Esc)"));
    cancelRefresh_->setFocusPolicy(Qt::NoFocus);  // the keyboard stays where the operator left it
    QSizePolicy keepCancelPlace = cancelRefresh_->sizePolicy();
    keepCancelPlace.setRetainSizeWhenHidden(true);  // the text beside it must not jump
    cancelRefresh_->setSizePolicy(keepCancelPlace);
    cancelRefresh_->hide();
    // The shortcut belongs to the button, so Escape is live only while the button is visible and
    // enabled. Outside a refresh, and once a cancel has been requested, the key is free for an
    // open switch panel.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), cancelRefresh_);
    escape->setContext(Qt::WindowShortcut);
    ChassisActivity* activity = &core.activity;
    // Only sets the request; the button and the text change when the activity reports it through
    // refreshCancelRequestedChanged.
    const auto cancel = [activity] { activity->requestRefreshCancel(); };
    connect(cancelRefresh_, &QPushButton::clicked, activity, cancel);
    connect(escape, &QShortcut::activated, activity, cancel);
    // An open attenuator panel has an Escape of its own; during a refresh this one wins.
    connect(escape, &QShortcut::activatedAmbiguously, activity, cancel);
    connect(activity, &ChassisActivity::refreshRunningChanged, this, &StatusColumn::showActivity);
    connect(activity, &ChassisActivity::refreshCancelRequestedChanged, this, &StatusColumn::showActivity);

    temperatureLabel_ = heading(QStringLiteral("Temperature / Fans Status"), "Label21", this);
    // Must be read before anything calls setFanGridHeight, which overwrites the grid's default row
    // height; restoreFanGrid on the next line already depends on it.
    fanRowHeight_ = fanGrid_->verticalHeader()->defaultSectionSize();
    restoreFanGrid();

    alarm_ = new QLabel(QString::fromLatin1(AlarmText), this);
    alarm_->setObjectName(QStringLiteral("LabelAlarm"));
    alarm_->setWordWrap(true);
    alarm_->setStyleSheet(
        QStringLiteral("QLabel { background-color: #FF0000; color: #FFFFFF; font-weight: bold; padding: 4px; }"));
    QSizePolicy keepPlace = alarm_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);  // blinking must not make the grids above jump
    alarm_->setSizePolicy(keepPlace);
    alarm_->hide();

    // The PELLAN status grid and its label are kept hidden: every slot shows in the status grid.
    auto* pellanLabel = new QLabel(QStringLiteral("PELLAN Status"), this);
    pellanLabel->setObjectName(QStringLiteral("PellanStatusLabel"));
    pellanLabel->hide();
    // Neither this grid nor its label enters the layout below, so they take no room in the column.
    auto* pellanGrid = new QTableWidget(this);
    pellanGrid->setObjectName(QStringLiteral("MSFlexGrid2"));
    pellanGrid->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* statusLastKnown = lastKnownCaption("LabelStatusLastKnown", this);
    auto* fansLastKnown = lastKnownCaption("LabelFansLastKnown", this);
    StatusGridModel& statusModel = core.statusGrid;
    FanGridModel& fanModel = core.fanGrid;
    // The caption is the context object of the connection, so the lambda is no longer called once
    // the caption or the model is gone. The model is asked on each redraw, which both shows and
    // hides the caption.
    connect(&statusModel, &StatusGridModel::redrawn, statusLastKnown,
            [statusLastKnown, &statusModel] { statusLastKnown->setVisible(statusModel.lastKnown()); });
    connect(&fanModel, &FanGridModel::changed, fansLastKnown,
            [fansLastKnown, &fanModel] { fansLastKnown->setVisible(fanModel.lastKnown()); });

    column->addWidget(heading(QStringLiteral("Switch Status"), "Label20", this));
    column->addWidget(statusLastKnown);
    // The only stretch in the column: the status grid takes the spare height, while the fan grid
    // keeps the fixed height set by restoreFanGrid or setFanGridHeight.
    column->addWidget(statusGrid_, 1);
    auto* activityRow = new QHBoxLayout;
    activityRow->setSpacing(6);
    activityRow->addWidget(activity_, 1);
    activityRow->addWidget(cancelRefresh_, 0, Qt::AlignTop);
    column->addLayout(activityRow);
    column->addWidget(temperatureLabel_);
    column->addWidget(fansLastKnown);
    column->addWidget(fanGrid_);
    column->addWidget(alarm_);

    connect(formatting_, &FanGridFormatting::alarmVisibilityChanged, this, &StatusColumn::setAlarmVisible);
    connect(formatting_, &FanGridFormatting::temperatureLabelVisibilityChanged, this,
            &StatusColumn::setTemperatureLabelVisible);
    connect(formatting_, &FanGridFormatting::gridHeightRequested, this, &StatusColumn::setFanGridHeight);
    connect(formatting_, &FanGridFormatting::fanGridRestored, this, &StatusColumn::restoreFanGrid);
}

// Nothing is drawn here; the readings reach this column as signals of the formatting object.
void StatusColumn::follow(const StatusPoll& poll)
{
    formatting_->follow(poll);
}

void StatusColumn::forgetChassis()
{
    formatting_->forgetChassis();
}

// Chooses one text by rank: a requested cancel first, then a refresh problem, then the activity's
// own text. A problem counts only while the chassis is not busy, so an old failure gives way to
// "Switching..." and returns when that ends, if it is still set.
void StatusColumn::showActivity()
{
    const ChassisActivity& activity = core_.activity;
    const bool problem = !activity.busy() && !activity.refreshProblem().isEmpty();
    QString text = problem ? activity.refreshProblem() : activity.text();
    if (activity.refreshCancelRequested())
        text = QStringLiteral("Cancelling after the exchange under way...");
    activity_->setText(text);
    // Hiding the button leaves its place empty, as its size policy retains the size.
    cancelRefresh_->setVisible(activity.refreshRunning());
    // One request is enough, so the button and its Escape shortcut stay off until the request is
    // cleared.
    cancelRefresh_->setEnabled(!activity.refreshCancelRequested());
    // The empty sheet takes the red off again when the problem is gone or hidden by other work.
    activity_->setStyleSheet(problem ? QStringLiteral("QLabel { color: #C00000; font-weight: bold; }") : QString());
}

void StatusColumn::setAlarmVisible(bool visible)
{
    alarm_->setVisible(visible);
}

void StatusColumn::setTemperatureLabelVisible(bool visible)
{
    temperatureLabel_->setVisible(visible);
}

// Gives room for four rows plus the frame at top and bottom: with rows of 30 pixels and a frame of
// 1, the height is 4 * 30 + 2 * 1 = 122.
void StatusColumn::restoreFanGrid()
{
    fanGrid_->verticalHeader()->setDefaultSectionSize(fanRowHeight_);
    fanGrid_->setFixedHeight(4 * fanRowHeight_ + 2 * fanGrid_->frameWidth());
}

// Both sizes are in twips, and the division drops any remainder. A grid height of 1500 gives 100
// pixels, to which the frame is added, as setFixedHeight counts it in.
void StatusColumn::setFanGridHeight(int gridTwips, int firstRowTwips)
{
    fanGrid_->setFixedHeight(gridTwips / TwipsPerPixel + 2 * fanGrid_->frameWidth());
    // The first row's height becomes the default for the grid's rows, not a size for that row
    // alone.
    fanGrid_->verticalHeader()->setDefaultSectionSize(firstRowTwips / TwipsPerPixel);
}
