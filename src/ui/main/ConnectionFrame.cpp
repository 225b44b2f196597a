/*
 * Shows the state of the connection and offers the buttons for the chassis' settings. The values
 * come from DisplayState in a single render pass, run once at construction and again on either of
 * two change signals; only the serial number is handed in from outside, through setSerialNumber.
 * The buttons do no work here: their clicks go out as signals of the frame, and other code can
 * look a button up by its object name to change its state.
 */
#include "ui/main/ConnectionFrame.h"

#include "model/DisplayState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Without a focus policy the box is skipped by Tab and by clicks, so it serves as a display only.
QLineEdit* readOnlyBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

}

ConnectionFrame::ConnectionFrame(DisplayState& display, QWidget* parent) : QGroupBox(parent), display_(display)
{
    setObjectName(QStringLiteral("FrameEthernet"));

    model_ = new QLabel(this);
    model_->setObjectName(QStringLiteral("ModelName"));
    serial_ = new QLabel(this);
    serial_->setObjectName(QStringLiteral("SN_Label"));
    for (QLabel* big : {model_, serial_}) {
        QFont font = big->font();
        font.setBold(true);
        // Scales the label's own font, so 9 points become 13.5.
        font.setPointSizeF(font.pointSizeF() * 1.5);
        big->setFont(font);
        big->setAlignment(Qt::AlignCenter);
        big->setFrameShape(QFrame::StyledPanel);
        big->setMinimumWidth(150);
    }
    address_ = readOnlyBox("TextIP", this);
    protocol_ = readOnlyBox("TexProtocol", this);
    status_ = readOnlyBox("ConnectionStatusBox", this);
    password_ = readOnlyBox("TextPsw", this);
    password_->setEchoMode(QLineEdit::Password);
    // The box is a child of the frame but is not added to the grid; render still keeps its text
    // current.
    password_->hide();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(3);
    // The two large labels take two rows each in column 0. Captions and boxes fill rows 0 and 1 of
    // columns 1 to 3, which leaves rows 2 and 3 there for the buttons.
    grid->addWidget(model_, 0, 0, 2, 1);
    grid->addWidget(serial_, 2, 0, 2, 1);
    const auto captioned = [this, grid](const QString& caption, QLineEdit* box, int column) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        box->setAccessibleName(caption);  // read-only boxes take no focus, so a screen reader needs the name itself
        grid->addWidget(label, 0, column);
        grid->addWidget(box, 1, column);
    };
    captioned(QStringLiteral("IP Address"), address_, 1);
    captioned(QStringLiteral("Protocol"), protocol_, 2);
    captioned(QStringLiteral("Connection Status"), status_, 3);
    password_->setAccessibleName(QStringLiteral("Password"));

    struct ButtonEntry {
        const char* name;
        const char* caption;
        void (ConnectionFrame::*signal)();
    };
    // Each name is the key that button() searches for, so a changed name must be changed at its
    // callers as well. The signal is connected directly to the click, with no slot between.
    const ButtonEntry buttons[] = {
        {"Command9", "Connection Options", &ConnectionFrame::connectionOptionsClicked},
        {"CommandEthConfig", "Ethernet Config", &ConnectionFrame::ethernetConfigClicked},
        {"CommandFw", "Firmware Upgrade", &ConnectionFrame::firmwareClicked},
        {"Command6", "Sequence...", &ConnectionFrame::sequenceClicked},
        {"CommandOnPowerup", "On Power Up Config", &ConnectionFrame::powerUpClicked},
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (const ButtonEntry& entry : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(entry.caption), this);
        button->setObjectName(QString::fromLatin1(entry.name));
        connect(button, &QPushButton::clicked, this, entry.signal);
        row->addWidget(button);
    }
    grid->addLayout(row, 2, 1, 2, 3);
    // These lookups work only after the loop above has created and named the buttons. "Connection
    // Options" is the one left both visible and enabled at the start.
    button("CommandOnPowerup")->hide();
    button("CommandEthConfig")->setEnabled(false);
    button("CommandFw")->setEnabled(false);
    button("Command6")->setEnabled(false);  // the status poll enables it once a chassis is there

    connect(&display_, &DisplayState::modelNameChanged, this, &ConnectionFrame::render);
    connect(&display_, &DisplayState::connectionChanged, this, &ConnectionFrame::render);
    render();
}

// Gives null for a name that no button in the frame carries, so pass a name from the constructor's
// table.
QPushButton* ConnectionFrame::button(const char* objectName) const
{
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

void ConnectionFrame::setSerialNumber(const QString& serial)
{
    serial_->setText(serial);
}

// Rewrites all values whichever signal came, so it may be called at any time and as often as
// needed.
void ConnectionFrame::render()
{
    model_->setText(display_.modelName());
    address_->setText(display_.ipAddress());
    protocol_->setText(display_.protocol());
    status_->setText(display_.connectionStatus());
    // A status without a valid colour gets the frame's normal text colour, which also clears the
    // colour of the status before it. `this->` is needed there because the local `palette` hides
    // the member function.
    QPalette palette = status_->palette();
    palette.setColor(QPalette::Text, display_.connectionStatusColor().isValid() ? display_.connectionStatusColor()
                                                                                : this->palette().color(QPalette::Text));
    status_->setPalette(palette);
    password_->setText(display_.password());
}
