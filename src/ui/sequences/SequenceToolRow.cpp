/*
 * Builds the row of buttons above the step table and turns their clicks into signals of its own.
 * It acts on none of them itself: the owner connects to the signals, reads the dwell text when it
 * needs it, and disables the controls for the length of a run. The child widgets have this row as
 * their parent, so Qt deletes them with it.
 */
#include "ui/sequences/SequenceToolRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
// A picture button: the style's icon, with its name as tool tip and for screen readers.
QToolButton* pictureButton(QWidget* parent, const char* objectName, const QString& name, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize({24, 24});
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(false);
    // StrongFocus lets the button take the focus by a click as well as by Tab; a QToolButton takes
    // it by Tab only unless told otherwise.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}
}

SequenceToolRow::SequenceToolRow(QWidget* parent) : QWidget(parent)
{
    cycleCheck_ = new QPushButton(QStringLiteral("Cycle Check"), this);
    cycleCheck_->setObjectName(QStringLiteral("CommandCycleCheck"));
    dwell_ = new QLineEdit(QStringLiteral("750"), this);
    dwell_->setObjectName(QStringLiteral("TextCycleDwell"));
    dwell_->setAccessibleName(QStringLiteral("Cycle check dwell (msec)"));
    // Wide enough for seven digits in the current font, with 10 pixels to spare. It limits the
    // width of the box, not the length of the text.
    dwell_->setFixedWidth(dwell_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 10);
    auto* dwellLabel = new QLabel(QStringLiteral("dwell (msec):"), this);
    dwellLabel->setBuddy(dwell_);
    new_ = new QPushButton(QStringLiteral("New"), this);
    new_->setObjectName(QStringLiteral("CommandNew"));
    save_ = pictureButton(this, "PictureSave", QStringLiteral("Save"), QStyle::SP_DialogSaveButton);
    recall_ = pictureButton(this, "PictureRecall", QStringLiteral("Recall"), QStyle::SP_DialogOpenButton);
    help_ = pictureButton(this, "PictureHelp", QStringLiteral("Help"), QStyle::SP_MessageBoxQuestion);

    // Inside a dialog, a push button would otherwise become the one that Enter presses when it
    // gains the focus.
    for (QPushButton* button : {cycleCheck_, new_})
        button->setAutoDefault(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cycleCheck_);
    layout->addWidget(dwellLabel);
    layout->addWidget(dwell_);
    layout->addSpacing(16);
    layout->addWidget(new_);
    layout->addWidget(save_);
    layout->addWidget(recall_);
    // The stretch takes up the spare width and so pushes "Help" to the far end of the row.
    layout->addStretch(1);
    layout->addWidget(help_);

    connect(cycleCheck_, &QPushButton::clicked, this, &SequenceToolRow::cycleCheckClicked);
    connect(new_, &QPushButton::clicked, this, &SequenceToolRow::newClicked);
    connect(save_, &QToolButton::clicked, this, &SequenceToolRow::saveClicked);
    connect(recall_, &QToolButton::clicked, this, &SequenceToolRow::recallClicked);
    connect(help_, &QToolButton::clicked, this, &SequenceToolRow::helpClicked);
}

QString SequenceToolRow::cycleCheckDwell() const
{
    // The text as typed, which may be empty or not a number; the caller has to convert and check
    // it.
    return dwell_->text();
}

void SequenceToolRow::setRunControlsEnabled(bool enabled)
{
    // The list type is spelled out because the three kinds of widget pointer have no common type
    // the compiler could deduce.
    for (QWidget* control : std::initializer_list<QWidget*>{cycleCheck_, dwell_, new_, save_, recall_})
        control->setEnabled(enabled);
}
