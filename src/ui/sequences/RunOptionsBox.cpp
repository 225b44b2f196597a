/*
 * Builds the two groups of run options and turns them into a SequenceRunOptions and back. The
 * widgets themselves hold the state: options() reads them afresh and setOptions() writes them, so
 * no second copy has to be kept in step. Toggle signals keep the rules between the boxes, for
 * clicks and for values set from code alike.
 */
#include "ui/sequences/RunOptionsBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

RunOptionsBox::RunOptionsBox(QWidget* parent) : QWidget(parent)
{
    cyclesGroup_ = new QGroupBox(QStringLiteral("Cycles:"), this);
    cyclesGroup_->setObjectName(QStringLiteral("FrameCycles"));
    cycles_ = new QLineEdit(cyclesGroup_);
    cycles_->setObjectName(QStringLiteral("TextCycles"));
    cycles_->setMaxLength(5);
    cycles_->setAccessibleName(QStringLiteral("No. of Cycles"));
    cycles_->setFixedWidth(cycles_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 10);
    auto* cyclesLabel = new QLabel(QStringLiteral("No. of Cycles:"), cyclesGroup_);
    cyclesLabel->setBuddy(cycles_);
    auto* hint = new QLabel(QStringLiteral("( max: 65535 )"), cyclesGroup_);
    hint->setObjectName(QStringLiteral("LabelCyclesMax"));
    continuous_ = new QCheckBox(QStringLiteral("Run Continuously"), cyclesGroup_);
    continuous_->setObjectName(QStringLiteral("CheckContinuous"));
    continuous_->setChecked(true);
    // The box was ticked before the connect below, so its handler has not run and the number box
    // is switched off by hand.
    cycles_->setEnabled(false);
    connect(continuous_, &QCheckBox::toggled, cycles_, [this](bool on) { cycles_->setEnabled(!on); });

    auto* cyclesLayout = new QGridLayout(cyclesGroup_);
    cyclesLayout->addWidget(cyclesLabel, 0, 0);
    cyclesLayout->addWidget(cycles_, 0, 1);
    cyclesLayout->addWidget(hint, 0, 2);
    cyclesLayout->addWidget(continuous_, 1, 0, 1, 3);
    cyclesLayout->setColumnStretch(3, 1);

    directionGroup_ = new QGroupBox(QStringLiteral("Direction:"), this);
    directionGroup_->setObjectName(QStringLiteral("FrameDirection"));
    forward_ = new QCheckBox(QStringLiteral("Forward "), directionGroup_);
    forward_->setObjectName(QStringLiteral("CheckForward"));
    reverse_ = new QCheckBox(QStringLiteral("Reverse"), directionGroup_);
    reverse_->setObjectName(QStringLiteral("CheckReverse"));
    biDirectional_ = new QCheckBox(QStringLiteral("Bi Directional"), directionGroup_);
    biDirectional_->setObjectName(QStringLiteral("CheckBiDirectional"));
    auto* directionLayout = new QHBoxLayout(directionGroup_);
    for (QCheckBox* box : {forward_, reverse_, biDirectional_}) {
        directionLayout->addWidget(box);
        // Only a box going on is acted on. Clearing the other two raises toggled(false) in turn,
        // which the test drops, so the handler does not call itself again.
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
            if (on)
                onDirectionChecked(box);
        });
    }
    directionLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cyclesGroup_);
    layout->addWidget(directionGroup_);
}

// At most one direction: checking one clears the other two (none checked runs forward).
void RunOptionsBox::onDirectionChecked(QCheckBox* checked)
{
    for (QCheckBox* box : {forward_, reverse_, biDirectional_})
        if (box != checked)
            box->setChecked(false);
}

SequenceRunOptions RunOptionsBox::options(ControlMode mode) const
{
    SequenceRunOptions options;
    // Handed on as typed, possibly empty; no range check is made here.
    options.cycles = cycles_->text();
    options.runContinuously = continuous_->isChecked();
    options.forward = forward_->isChecked();
    options.reverse = reverse_->isChecked();
    options.biDirectional = biDirectional_->isChecked();
    options.mode = mode;
    return options;
}

void RunOptionsBox::setOptions(const SequenceRunOptions& options)
{
    cycles_->setText(options.cycles);
    continuous_->setChecked(options.runContinuously);
    // In this order, so that of several directions stored the one a run takes stays checked.
    forward_->setChecked(options.forward);
    // Each box that goes on clears the others: with reverse and biDirectional both true, Reverse
    // is ticked here, then the next line ticks Bi Directional and clears Reverse.
    reverse_->setChecked(options.reverse);
    biDirectional_->setChecked(options.biDirectional);
}

// Leaves Run Continuously alone: while that is ticked, the number shows in a disabled box.
void RunOptionsBox::setCyclesText(const QString& text)
{
    cycles_->setText(text);
}

void RunOptionsBox::setDirectionEnabled(bool enabled)
{
    // The boxes are switched one by one and not through their group, which setGroupsEnabled()
    // uses. A Qt child disabled by itself stays disabled when its parent is enabled again, so the
    // end of a run does not open a direction that the mode has closed.
    for (QCheckBox* box : {forward_, reverse_, biDirectional_})
        box->setEnabled(enabled);
}

void RunOptionsBox::setGroupsEnabled(bool enabled)
{
    cyclesGroup_->setEnabled(enabled);
    directionGroup_->setEnabled(enabled);
}
