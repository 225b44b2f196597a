/*
 * Lays out one row with a bold user label and three buttons, and passes each button's click on as
 * a signal of its own. It holds no profile state: the owner supplies the label text and the two
 * conditions that decide which buttons are enabled.
 */
#include "ui/main/ProfileBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ProfileBox::ProfileBox(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ProfileBox"));
    setFrameShape(QFrame::StyledPanel);
    user_ = new QLabel(this);
    user_->setObjectName(QStringLiteral("Label30"));
    // font() gives a read-only reference, so a copy is made bold and set back; family and size
    // stay as they were.
    QFont bold = user_->font();
    bold.setBold(true);
    user_->setFont(bold);
    changeUser_ = new QPushButton(QStringLiteral("Change User Profile"), this);
    changeUser_->setObjectName(QStringLiteral("Command7"));
    management_ = new QPushButton(QStringLiteral("Profile Management"), this);
    management_->setObjectName(QStringLiteral("Command4"));
    buttonsConfig_ = new QPushButton(QStringLiteral("Buttons..."), this);
    buttonsConfig_->setObjectName(QStringLiteral("Command8"));
    buttonsConfig_->setToolTip(QStringLiteral("Custom Buttons - Config. "));
    for (QPushButton* button : {changeUser_, management_, buttonsConfig_})
        button->setEnabled(false);  // the status poll enables them once a chassis is there
    connect(changeUser_, &QPushButton::clicked, this, &ProfileBox::changeUserClicked);
    connect(management_, &QPushButton::clicked, this, &ProfileBox::profileManagementClicked);
    connect(buttonsConfig_, &QPushButton::clicked, this, &ProfileBox::buttonsConfigClicked);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    // The stretch of 1 gives the label all spare width, which keeps the buttons together at the
    // right edge.
    row->addWidget(user_, 1);
    row->addWidget(changeUser_);
    row->addWidget(management_);
    row->addWidget(buttonsConfig_);
}

void ProfileBox::setUserText(const QString& text)
{
    user_->setText(text);
}

void ProfileBox::setChassisButtonsEnabled(bool chassis, bool profileManagement)
{
    changeUser_->setEnabled(chassis);
    buttonsConfig_->setEnabled(chassis);
    // Needs both conditions: with a chassis but profileManagement false, the other two buttons are
    // enabled and this one is not.
    management_->setEnabled(chassis && profileManagement);
}
