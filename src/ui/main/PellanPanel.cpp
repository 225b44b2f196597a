/*
 * Builds a small entry form with a caption, a line edit and two buttons on a two-column grid. The
 * form does not check the entered text: value() hands it out as typed, and okClicked and
 * cancelClicked tell the owner when to act. Neither signal hides the panel, so showing, filling,
 * focusing and hiding it are left to the owner.
 */
#include "ui/main/PellanPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PellanPanel::PellanPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PELLANFrame"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // A child widget paints no background by default, so without this the widgets beneath the
    // panel would show through its gaps.
    setAutoFillBackground(true);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("Label27"));
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("Text1"));
    value_->setMinimumWidth(90);
    caption_->setBuddy(value_);
    // Enter in the box sets the value, as "O.K" does.
    connect(value_, &QLineEdit::returnPressed, this, &PellanPanel::okClicked);
    auto* ok = new QPushButton(QStringLiteral("O.K"), this);
    ok->setObjectName(QStringLiteral("Command10"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command11"));
    connect(ok, &QPushButton::clicked, this, &PellanPanel::okClicked);
    connect(cancel, &QPushButton::clicked, this, &PellanPanel::cancelClicked);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(caption_, 0, 0, 1, 2);
    grid->addWidget(value_, 1, 0, 1, 2);
    grid->addWidget(ok, 2, 0);
    grid->addWidget(cancel, 2, 1);
    // An explicitly hidden child stays hidden when its parent window is shown, so the panel
    // appears only on request.
    hide();
}

void PellanPanel::setCaption(const QString& caption)
{
    caption_->setText(caption);
    value_->setAccessibleName(caption);
}

void PellanPanel::setAllowedRange(const QString& range)
{
    value_->setPlaceholderText(range);
    value_->setToolTip(QStringLiteral("Attenuation from ") + range);
}

QString PellanPanel::value() const
{
    return value_->text();
}

void PellanPanel::setValue(const QString& value)
{
    value_->setText(value);
}

void PellanPanel::focusValue()
{
    value_->setFocus();
    // With the old value selected, the first typed character replaces it.
    value_->selectAll();
}
