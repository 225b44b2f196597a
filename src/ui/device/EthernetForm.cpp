/*
 * Shows the network settings of a chassis, lets the operator edit them and hands them back to be
 * stored in the device. An EthernetConfigSession does the talking to the chassis, while the form
 * just mirrors its state. The first show schedules a load, the session's signals fill the widgets,
 * and "Store..." collects the widgets into one EthernetFormValues for the session. While the
 * session is busy the content is disabled and the window refuses to close. The help panel floats
 * above the content, outside its layout.
 */
#include "ui/device/EthernetForm.h"

#include "base/ApplicationRestart.h"
#include "base/SecretHolding.h"
#include "engine/device/EthernetChassis.h"
#include "engine/service/SessionView.h"
#include "ui/common/WindowPlacement.h"
#include "ui/device/BlankKeyFilter.h"
#include "ui/device/EthernetHelpText.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr auto Caption = "Ethernet Device - Configuration ( USB Connection is Required  !)";
// The password caption has two forms, and showSshFields picks one by whether the device supports
// SSH.
constexpr auto PasswordCaption = "Password:";
constexpr auto SshPasswordCaption = "Password ( must use for SSH ):";

// The help panel's place and size, in twips.
constexpr int HelpLeft = 360, HelpTop = 120, HelpWidth = 10695, HelpHeight = 7455;

// The order fixes the numbering of the octet boxes: 0 to 3 are the address, 4 to 7 the mask and 8
// to 11 the gateway.
const char* const GroupNames[3] = {"IP Address", "Subnet Mask", "Network Gateway"};

// Makes a field that shows a value but cannot be edited. Its text can be selected with the mouse
// for copying, and the minimum width keeps the frame in place while it is empty.
QLabel* valueLabel(const QString& name, const QString& accessibleName)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setAccessibleName(accessibleName);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(130);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// maxLength limits what can be typed, while widthChars just sets the width. A box of 20 characters
// that is 16 wide scrolls. With a digit 8 pixels wide, a three-character box is 3 * 8 + 16 = 40
// pixels, the 16 leaving room for frame and margins.
QLineEdit* box(const QString& name, const QString& accessibleName, int maxLength, int widthChars)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    edit->setMaxLength(maxLength);
    const int charWidth = edit->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    edit->setFixedWidth(charWidth * widthChars + 16);
    return edit;
}

// These lines are fixed sample text and do not follow the settings of the connected device. The
// first four go without a port, the last three show a port and the password suffix.
QStringList exampleLines()
{
    const QString address = QStringLiteral("http://192.168.1.100");
    const QString withPort = address + QStringLiteral(":800");
    const QString suffix = QStringLiteral(";PWD=123;");
    return {address + QStringLiteral("/:SPDT:1:STATE:2"),     address + QStringLiteral("/:SP4T:2:STATE:3"),
            address + QStringLiteral("/:SP6T:3:STATE:5"),     address + QStringLiteral("/:SP8T:4:STATE:8"),
            withPort + QStringLiteral("/:SN?") + suffix,      withPort + QStringLiteral("/:SP4T:2:STATE:1") + suffix,
            withPort + QStringLiteral("/:FIRMWARE?") + suffix};
}
}

// For normal use: the form creates and owns the chassis access and the restart helper, and the
// session runs with default timings. They must exist before the session, which is given references
// to them.
EthernetForm::EthernetForm(SessionView core, QWidget* parent)
    : QDialog(parent), core_(core), ownChassis_(std::make_unique<LinkEthernetChassis>(core)),
      ownRestart_(std::make_unique<DetachedProcessRestart>())
{
    session_ = new EthernetConfigSession(*ownChassis_, core_.prompt, core_.exit, *ownRestart_, {}, this);
    buildLayout();
    connectSignals();
}

// Here the caller supplies the chassis, the restart and the timings and keeps ownership of them.
// ownChassis_ and ownRestart_ stay empty, so both objects have to live as long as the form uses
// them.
EthernetForm::EthernetForm(SessionView core, EthernetChassis& chassis, ApplicationRestart& restart,
                           EthernetStoreTimings timings, QWidget* parent)
    : QDialog(parent), core_(core)
{
    session_ = new EthernetConfigSession(chassis, core_.prompt, core_.exit, restart, timings, this);
    buildLayout();
    connectSignals();
}

// Defined here, where the types behind the owning pointers are complete, as deleting them
// requires.
EthernetForm::~EthernetForm() = default;

void EthernetForm::buildLayout()
{
    setObjectName(QStringLiteral("EthernetForm"));
    setWindowTitle(QString::fromLatin1(Caption));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    // Everything but the help panel lives in this one widget, so setBusy can disable it in a
    // single call while the help stays usable.
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("EthernetContent"));
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildCurrentFrame());
    left->addWidget(buildStaticFrame());
    left->addWidget(buildPortsFrame());
    left->addStretch(1);
    columns->addLayout(left);
    columns->addWidget(buildExamplesFrame(), 1);

    auto* main = new QVBoxLayout(content_);
    main->addWidget(buildIdentityRow());
    main->addLayout(columns);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content_);

    buildHelpPanel();
    // Needs the widgets of all the frames above, so it cannot run before they are built.
    setTabOrderChain();
    // The help panel is placed at fixed twips: the window is never smaller than the panel needs.
    setMinimumSize(WindowPlacement::pixelsFromTwips(HelpLeft + HelpWidth + HelpLeft),
                   WindowPlacement::pixelsFromTwips(HelpTop + HelpHeight + HelpTop));
    // Until a load has told whether the device supports SSH, its fields stay hidden. showLoaded
    // decides again.
    showSshFields(false);
}

// The model and serial number are empty at first and are filled by showLoaded.
QWidget* EthernetForm::buildIdentityRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* modelCaption = new QLabel(QStringLiteral("Model Name:"));
    model_ = valueLabel(QStringLiteral("ModelNameLabel"), QStringLiteral("Model Name"));
    auto* serialCaption = new QLabel(QStringLiteral("Serial Number:"));
    serial_ = valueLabel(QStringLiteral("SerialNumberLabel"), QStringLiteral("Serial Number"));
    help_ = new QPushButton(QStringLiteral("Help"));
    help_->setObjectName(QStringLiteral("HelpButton"));
    layout->addWidget(modelCaption);
    layout->addWidget(model_);
    layout->addSpacing(20);
    layout->addWidget(serialCaption);
    layout->addWidget(serial_);
    layout->addStretch(1);
    layout->addWidget(help_);
    return row;
}

QWidget* EthernetForm::buildCurrentFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Current Configuration:"));
    frame->setObjectName(QStringLiteral("CurrentFrame"));
    auto* grid = new QGridLayout(frame);
    currentIp_ = valueLabel(QStringLiteral("CurrentIPLabel"), QStringLiteral("Current IP Address"));
    currentMask_ = valueLabel(QStringLiteral("CurrentMaskLabel"), QStringLiteral("Current Subnet Mask"));
    currentGateway_ = valueLabel(QStringLiteral("CurrentGatewayLabel"), QStringLiteral("Current Network Gateway"));
    mac_ = valueLabel(QStringLiteral("MacAddressLabel"), QStringLiteral("MAC Address"));
    // These four values are set by showCurrentConfig and are kept apart from the editable boxes,
    // so the operator can compare both.
    const std::pair<const char*, QLabel*> rows[] = {{"IP Address:", currentIp_},
                                                    {"Subnet Mask:", currentMask_},
                                                    {"Network Gateway:", currentGateway_},
                                                    {"MAC Address:", mac_}};
    int r = 0;
    for (const auto& [caption, label] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption)), r, 0);
        grid->addWidget(label, r, 1);
        ++r;
    }
    refresh_ = new QPushButton(QStringLiteral("Refresh"));
    refresh_->setObjectName(QStringLiteral("RefreshButton"));
    dhcp_ = new QCheckBox(QStringLiteral("Use DHCP ( Dynamic IP)"));
    dhcp_->setObjectName(QStringLiteral("DhcpCheck"));
    copy_ = new QPushButton(QStringLiteral(">>"));
    copy_->setObjectName(QStringLiteral("CopyButton"));
    // Read aloud, ">>" says nothing, so the button gets a spoken name, which also serves as its
    // tooltip.
    copy_->setAccessibleName(QStringLiteral("Copy the current configuration into the static configuration"));
    copy_->setToolTip(copy_->accessibleName());
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(refresh_);
    buttons->addWidget(copy_);
    buttons->addStretch(1);
    // The buttons span the four value rows, so the span has to grow with the rows table.
    grid->addLayout(buttons, 0, 2, 4, 1);
    // After the loop r is 4, the first free row, so the check box lands below the values and runs
    // across all three columns.
    grid->addWidget(dhcp_, r, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return frame;
}

QWidget* EthernetForm::buildStaticFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Static Configuration:"));
    frame->setObjectName(QStringLiteral("StaticFrame"));
    auto* grid = new QGridLayout(frame);
    for (int group = 0; group < 3; ++group) {
        grid->addWidget(new QLabel(QString::fromLatin1(GroupNames[group]) + QLatin1Char(':')), group, 0);
        for (int i = 0; i < 4; ++i) {
            // The third octet of the mask is group 1, i 2: index 1 * 4 + 2 = 6, in grid column 1 +
            // 2 * 2 = 5 with its dot in column 6. Values are copied to and from these boxes by
            // index, so the numbering must match that of EthernetFormValues.
            const int index = group * 4 + i;
            QLineEdit* edit =
                box(QStringLiteral("StaticBox%1").arg(index),
                    QStringLiteral("%1 octet %2").arg(QString::fromLatin1(GroupNames[group])).arg(i + 1), 3, 3);
            edit->setAlignment(Qt::AlignCenter);
            boxes_[static_cast<size_t>(index)] = edit;
            grid->addWidget(edit, group, 1 + i * 2);
            if (i < 3)
                grid->addWidget(new QLabel(QStringLiteral(".")), group, 2 + i * 2);
        }
    }
    // Column 8 lies just past the last octet in column 7. It takes the spare width, so the boxes
    // and dots stay close together.
    grid->setColumnStretch(8, 1);
    return frame;
}

QWidget* EthernetForm::buildPortsFrame()
{
    auto* frame = new QWidget;
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    // Five characters are enough for the highest port number, 65535.
    httpPort_ = box(QStringLiteral("HttpPortBox"), QStringLiteral("HTTP Port"), 5, 5);
    telnetPort_ = box(QStringLiteral("TelnetPortBox"), QStringLiteral("Telnet Port"), 5, 5);
    sshPort_ = box(QStringLiteral("SshPortBox"), QStringLiteral("SSH Port"), 5, 5);
    sshLogin_ = box(QStringLiteral("SshLoginBox"), QStringLiteral("SSH Login as"), 20, 16);
    password_ = box(QStringLiteral("PasswordBox"), QStringLiteral("Password"), 20, 16);
    password_->setEchoMode(QLineEdit::Password);
    // The filter is a child of the box it watches, so both go together.
    password_->installEventFilter(new BlankKeyFilter(password_));
    // A typed password is held from its first character on.
    connect(password_, &QLineEdit::textChanged, this, [](const QString& text) {
        // textChanged also fires for setText, so a password filled in by showLoaded counts as well
        // as a typed one. Emptying the box calls nothing.
        if (!text.isEmpty())
            SecretHolding::holdSecret();
    });
    // These captions are members because showSshFields hides them, or rewords the password
    // caption, after the window is built.
    sshPortLabel_ = new QLabel(QStringLiteral("SSH Port:"));
    sshLoginLabel_ = new QLabel(QStringLiteral("SSH Login as:"));
    passwordLabel_ = new QLabel(QString::fromLatin1(PasswordCaption));
    passwordLabel_->setObjectName(QStringLiteral("PasswordLabel"));
    // Room for the longer caption that SSH support brings, so the row never clips it.
    passwordLabel_->setMinimumWidth(
        passwordLabel_->fontMetrics().horizontalAdvance(QString::fromLatin1(SshPasswordCaption)) + 4);
    usePassword_ = new QCheckBox(QStringLiteral("use password for HTTP/Telnet"));
    usePassword_->setObjectName(QStringLiteral("UsePasswordCheck"));
    store_ = new QPushButton(QStringLiteral("Store..."));
    store_->setObjectName(QStringLiteral("StoreButton"));

    auto* httpLabel = new QLabel(QStringLiteral("HTTP Port:"));
    auto* telnetLabel = new QLabel(QStringLiteral("Telnet Port:"));
    httpLabel->setBuddy(httpPort_);
    telnetLabel->setBuddy(telnetPort_);
    sshPortLabel_->setBuddy(sshPort_);
    sshLoginLabel_->setBuddy(sshLogin_);
    passwordLabel_->setBuddy(password_);

    // One row per line, each as wide as its texts need: the password caption grows with SSH support.
    const auto row = [grid](int line, std::initializer_list<QWidget*> widgets) {
        // Each line gets a layout of its own with a stretch at the end. In a shared grid, the wide
        // password caption would push the boxes of the other lines to the right.
        auto* layout = new QHBoxLayout;
        for (QWidget* w : widgets)
            layout->addWidget(w);
        layout->addStretch(1);
        grid->addLayout(layout, line, 0);
    };
    // Separate rows share no columns, so the captions are given the width of "SSH Login as:" to
    // line up the boxes of the first two rows.
    httpLabel->setMinimumWidth(sshLoginLabel_->sizeHint().width());
    sshPortLabel_->setMinimumWidth(sshLoginLabel_->sizeHint().width());
    telnetLabel->setMinimumWidth(sshLoginLabel_->sizeHint().width());
    row(0, {httpLabel, httpPort_, telnetLabel, telnetPort_});
    row(1, {sshPortLabel_, sshPort_, sshLoginLabel_, sshLogin_});
    row(2, {passwordLabel_, password_, new QLabel(QStringLiteral("(max 20 characters)"))});
    row(3, {usePassword_});
    row(4, {new QLabel(QStringLiteral("Store Ethernet-Configuration in the Device Memory Now:")), store_});
    return frame;
}

QWidget* EthernetForm::buildExamplesFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Examples for  HTTP Commands:"));
    frame->setObjectName(QStringLiteral("ExamplesFrame"));
    auto* layout = new QVBoxLayout(frame);
    int n = 0;
    for (const QString& line : exampleLines()) {
        auto* label = new QLabel(line);
        label->setObjectName(QStringLiteral("ExampleLine%1").arg(n++));
        // Selectable, so that an example can be copied and adapted.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    auto* note = new QLabel(QStringLiteral("Note:  If  TCP/IP Port is 80 it may be ommited from the HTTP command."));
    note->setObjectName(QStringLiteral("ExamplesNote"));
    note->setWordWrap(true);
    layout->addSpacing(8);
    layout->addWidget(note);
    layout->addStretch(1);
    return frame;
}

// The panel is a direct child of the dialog and belongs to no layout. It covers part of the form
// when open and takes no room when closed.
void EthernetForm::buildHelpPanel()
{
    helpPanel_ = new QFrame(this);
    helpPanel_->setObjectName(QStringLiteral("HelpPanel"));
    helpPanel_->setFrameStyle(QFrame::Box | QFrame::Raised);
    // A child widget paints no background by default, and the form underneath would show through
    // the panel.
    helpPanel_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(helpPanel_);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Ethernet - Device Configuration and Settings:"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    helpClose_ = new QPushButton(QStringLiteral("X"));
    helpClose_->setObjectName(QStringLiteral("HelpCloseButton"));
    helpClose_->setAccessibleName(QStringLiteral("Close help"));
    // The width follows the button's height, which keeps the one-letter button nearly square
    // whatever the font.
    helpClose_->setFixedWidth(helpClose_->sizeHint().height() + 8);
    top->addWidget(title);
    top->addStretch(1);
    top->addWidget(helpClose_);
    auto* text = new QPlainTextEdit(EthernetHelpText::text());
    text->setObjectName(QStringLiteral("HelpText"));
    text->setAccessibleName(QStringLiteral("Help text"));
    text->setReadOnly(true);
    layout->addLayout(top);
    layout->addWidget(text);
    // Hidden explicitly, or the panel would appear together with the dialog.
    helpPanel_->hide();
}

void EthernetForm::setTabOrderChain()
{
    // The chain follows the form from top to bottom. Fields that are hidden or disabled can stay
    // in it, as Tab passes over them. The help panel is left out and handles its focus when it
    // opens and closes.
    QList<QWidget*> chain{help_, refresh_, copy_, dhcp_};
    for (QLineEdit* edit : boxes_)
        chain.append(edit);
    chain << httpPort_ << telnetPort_ << sshPort_ << sshLogin_ << password_ << usePassword_ << store_;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// The session's signals drive the display, and the buttons drive the session. Clicks on "Refresh"
// and "Store..." draw nothing themselves.
void EthernetForm::connectSignals()
{
    connect(session_, &EthernetConfigSession::busyChanged, this, &EthernetForm::setBusy);
    connect(session_, &EthernetConfigSession::loadedChanged, this, &EthernetForm::showLoaded);
    connect(session_, &EthernetConfigSession::currentConfigChanged, this, &EthernetForm::showCurrentConfig);
    connect(dhcp_, &QCheckBox::toggled, this, &EthernetForm::applyDhcpRule);
    // The current configuration is merged into the form's present values, but just the octet boxes
    // are written back. Ports, login, password and check boxes keep what the operator entered.
    connect(copy_, &QPushButton::clicked, this, [this] {
        EthernetFormValues values = fieldValues();
        EthernetConfigSession::copyCurrentInto(session_->current(), values);
        showStaticBoxes(values);
    });
    connect(refresh_, &QPushButton::clicked, session_, &EthernetConfigSession::refresh);
    // The fields are read at the moment of the click, so the session gets what is on the screen
    // and not what was loaded.
    connect(store_, &QPushButton::clicked, this, [this] { session_->store(fieldValues()); });
    connect(help_, &QPushButton::clicked, this, [this] {
        // In pixels the panel sits at 24, 8 and measures 713 by 497. Within the minimum window of
        // 761 by 513 that leaves the same margins at the right and bottom.
        helpPanel_->setGeometry(WindowPlacement::pixelsFromTwips(HelpLeft), WindowPlacement::pixelsFromTwips(HelpTop),
                                WindowPlacement::pixelsFromTwips(HelpWidth),
                                WindowPlacement::pixelsFromTwips(HelpHeight));
        helpPanel_->show();
        helpPanel_->raise();
        // Focus moves into the panel, so it can be closed from the keyboard, and goes back to
        // "Help" on closing.
        helpClose_->setFocus();
    });
    connect(helpClose_, &QPushButton::clicked, this, [this] {
        helpPanel_->hide();
        help_->setFocus();
    });
}

void EthernetForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placing and loading happen on the first show only. Showing the window again neither moves it
    // nor overwrites what the operator has typed.
    if (opened_)
        return;
    opened_ = true;
    WindowPlacement::centreWithThirdAbove(*this);
    // The window paints first; the reads then run with the window shown busy.
    QTimer::singleShot(0, session_, &EthernetConfigSession::load);
}

// Copies the result of a load into the widgets, replacing what they held. fieldValues is its
// counterpart and reads the same fields back.
void EthernetForm::showLoaded()
{
    model_->setText(session_->modelName());
    serial_->setText(session_->serialNumber());
    const EthernetFormValues& v = session_->loaded();
    showStaticBoxes(v);
    httpPort_->setText(v.httpPort);
    telnetPort_->setText(v.telnetPort);
    sshPort_->setText(v.sshPort);
    sshLogin_->setText(v.sshLogin);
    password_->setText(v.password);
    usePassword_->setChecked(v.usePassword);
    dhcp_->setChecked(v.useDhcp);
    showSshFields(session_->sshSupported());
    // setChecked emits toggled only when the state changes, so the rule is applied here
    // explicitly. Otherwise a loaded value equal to the old one would leave the boxes as they
    // were.
    applyDhcpRule();
    // Refreshing is offered only when the session says it is connected over USB.
    refresh_->setEnabled(session_->overUsb());
}

// Shared by loading and by the ">>" button. Box i takes text i, so both arrays must hold the
// octets in the same order.
void EthernetForm::showStaticBoxes(const EthernetFormValues& values)
{
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setText(values.boxes[i]);
}

void EthernetForm::showCurrentConfig()
{
    const EthernetCurrentConfig& c = session_->current();
    currentIp_->setText(c.ipAddress);
    currentMask_->setText(c.subnetMask);
    currentGateway_->setText(c.gateway);
    mac_->setText(c.macAddress);
}

// Shows or hides the SSH port and login and swaps the password caption, since the password is
// required for SSH. Hidden boxes keep their text, and fieldValues still reads them for a store.
void EthernetForm::showSshFields(bool supported)
{
    sshPortLabel_->setVisible(supported);
    sshPort_->setVisible(supported);
    sshLoginLabel_->setVisible(supported);
    sshLogin_->setVisible(supported);
    sshPort_->setReadOnly(!supported);
    sshPort_->setEnabled(supported);
    passwordLabel_->setText(QString::fromLatin1(supported ? SshPasswordCaption : PasswordCaption));
}

// The session's rule decides from the DHCP check box whether the static boxes can be edited. The
// ">>" button follows them because it writes into them.
void EthernetForm::applyDhcpRule()
{
    const bool enabled = EthernetConfigSession::staticBoxesEnabled(dhcp_->isChecked());
    for (QLineEdit* edit : boxes_)
        edit->setEnabled(enabled);
    copy_->setEnabled(enabled);
}

void EthernetForm::setBusy(bool busy)
{
    // Disabling the parent leaves each child's own setting alone. When the content is enabled
    // again, boxes switched off by the DHCP rule and a disabled "Refresh" stay off.
    content_->setEnabled(!busy);
    waitCursor_.show(busy);
}

// Takes the texts exactly as they stand, without trimming or checking them.
EthernetFormValues EthernetForm::fieldValues() const
{
    EthernetFormValues v;
    for (size_t i = 0; i < boxes_.size(); ++i)
        v.boxes[i] = boxes_[i]->text();
    v.httpPort = httpPort_->text();
    v.telnetPort = telnetPort_->text();
    v.sshPort = sshPort_->text();
    v.sshLogin = sshLogin_->text();
    v.password = password_->text();
    v.usePassword = usePassword_->isChecked();
    v.useDhcp = dhcp_->isChecked();
    return v;
}

// Accepting, Escape and the frame's close button all lead here, so returning early keeps the
// window open in each case.
void EthernetForm::done(int result)
{
    // An exchange under way finishes first: the chassis is never left with half a store.
    if (session_->busy())
        return;
    // Must be read before the base class hides the window. It limits the closed signal to a window
    // that was really open.
    const bool wasOpen = isVisible();
    QDialog::done(result);
    if (wasOpen)
        emit closed();
}
