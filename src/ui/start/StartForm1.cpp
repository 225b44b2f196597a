/*
 * Offers a connection by USB, by Ethernet or in demo mode, and hands over to the program once one
 * is accepted. Each choice resets the common state, runs its StartChecks function and, on success,
 * calls handOver, which clears StartWindowOpen, announces the choice and closes the window. While
 * StartWindowOpen is still set, closing the window ends the application. choiceUnderWay_ keeps
 * further choices, searches and closing out while one is running. A choice given from outside
 * fills the same boxes and calls the same methods as the buttons.
 */
#include "ui/start/StartForm1.h"

#include "base/AppPaths.h"
#include "base/PublicFolders.h"
#include "base/SecretHolding.h"
#include "engine/ChassisSearch.h"
#include "engine/ConnectionOptions.h"
#include "engine/ConnectionSteps.h"
#include "engine/StartChecks.h"
#include "engine/service/SessionView.h"
#include "ui/common/WindowPlacement.h"
#include "ui/start/EthernetFindDevicesForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The role the IP box's completer matches and takes: the address alone.
constexpr int AddressRole = Qt::UserRole + 1;

const char* const StartCaption = "Halvorn KVX2      ( Ver. A3X11 )";

// Returns the widget with its own type, so that it can be created, named and stored in one
// expression. showPictures later finds the search buttons by these names.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Its picture comes with the window's first showing (showPictures).
QToolButton* searchButton(QWidget* parent, const char* name, const QString& tip)
{
    auto* button = named(new QToolButton(parent), name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // A tool button normally takes the focus by Tab alone; this lets a click give it the focus as
    // well.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QLineEdit* portBox(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setAccessibleName(accessibleName);
    box->setMaximumWidth(80);
    return box;
}

}

StartForm1::StartForm1(SessionView core, ChassisSearch& discovery, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      core_(core), discovery_(discovery)
{
    setObjectName(QStringLiteral("StartForm1"));
    // Set before the window can be closed, as closeEvent reads it to tell giving up from a
    // finished choice.
    ConnectionSteps::setStartWindowOpen(core_, true);
    setWindowTitle(QString::fromLatin1(StartCaption));
    setFixedSize(WindowPlacement::pixelsFromTwips(WidthTwips), WindowPlacement::pixelsFromTwips(HeightTwips));
    buildLayout();
    publicDataFolder_ = PublicFolders::preparePublicDataFolder(resolvePublicFolder());
    // Comes after buildLayout, which creates the list of serial numbers that this fills.
    searchUsb();
}

void StartForm1::buildLayout()
{
    auto* heading = named(new QLabel(QStringLiteral("Run Program:"), this), "LabelRunProgram");
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);

    // USB
    auto* usbFrame = named(new QGroupBox(QStringLiteral("USB"), this), "FrameUSB");
    auto* usbSearch = searchButton(usbFrame, "CommandSearchUSB", QStringLiteral("Search Models on USB Connection"));
    auto* snLabel = named(new QLabel(QStringLiteral("Select SN:"), usbFrame), "LabelSelectSN");
    serials_ = named(new QComboBox(usbFrame), "ComboSN");
    serials_->setEditable(false);
    serials_->setMinimumWidth(150);
    snLabel->setBuddy(serials_);
    auto* usbButton = named(new QPushButton(QStringLiteral("USB"), usbFrame), "CommandUSB");
    auto* usbLayout = new QGridLayout(usbFrame);
    usbLayout->addWidget(usbSearch, 0, 0, Qt::AlignLeft);
    usbLayout->addWidget(snLabel, 1, 0);
    usbLayout->addWidget(serials_, 2, 0);
    usbLayout->setRowStretch(3, 1);
    usbLayout->addWidget(usbButton, 4, 0);

    // Ethernet
    auto* ethFrame = named(new QGroupBox(QStringLiteral("Ethernet"), this), "FrameEthernet");
    auto* ipLabel = named(new QLabel(QStringLiteral("IP Address:"), ethFrame), "LabelIPAddress");
    ipAddress_ = named(new QLineEdit(ethFrame), "TextIPAddress");
    ipLabel->setBuddy(ipAddress_);
    recentModel_ = new QStandardItemModel(this);
    recentCompleter_ = new QCompleter(recentModel_, this);
    recentCompleter_->setObjectName(QStringLiteral("RecentChassisCompleter"));
    recentCompleter_->setCaseSensitivity(Qt::CaseInsensitive);
    // Part of an address is enough to find it, so typing just its last digits lists it too.
    recentCompleter_->setFilterMode(Qt::MatchContains);
    recentCompleter_->setCompletionRole(AddressRole);
    ipAddress_->setCompleter(recentCompleter_);
    // Picking a recent chassis fills in its ports and protocol as well as its address; the number
    // kept with the item is its position in recentEntries_.
    connect(recentCompleter_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { fillFromRecent(index.data(Qt::UserRole).toInt()); });
    listRecentChassis();
    auto* netSearch =
        searchButton(ethFrame, "CommandSearchNetwork", QStringLiteral("Search Models on the Local Network"));
    auto* passwordLabel = named(new QLabel(QStringLiteral("Password:"), ethFrame), "LabelPassword");
    password_ = named(new QLineEdit(ethFrame), "TextPassword");
    password_->setEchoMode(QLineEdit::Password);
    // A typed password is held from its first character on.
    connect(password_, &QLineEdit::textChanged, this, [](const QString& text) {
        if (!text.isEmpty())
            SecretHolding::holdSecret();
    });
    passwordLabel->setBuddy(password_);
    useHttp_ = named(new QRadioButton(QStringLiteral("Use HTTP, Port:"), ethFrame), "OptionHttp");
    useTelnet_ = named(new QRadioButton(QStringLiteral("Use Telnet, Port:"), ethFrame), "OptionTelnet");
    useSsh_ = named(new QRadioButton(QStringLiteral("Use SSH, Port:"), ethFrame), "OptionSsh");
    // The three buttons share one parent, so Qt lets just one be checked. Telnet is the starting
    // choice and also the fallback in checkEthernet.
    useTelnet_->setChecked(true);
    httpPort_ = portBox(ethFrame, "TextHttpPort", QStringLiteral("HTTP port"));
    telnetPort_ = portBox(ethFrame, "TextTelnetPort", QStringLiteral("Telnet port"));
    sshPort_ = portBox(ethFrame, "TextSshPort", QStringLiteral("SSH port"));
    auto* userLabel = named(new QLabel(QStringLiteral("SSH login Name:"), ethFrame), "LabelSshUser");
    sshUser_ = named(new QLineEdit(QStringLiteral("ssh_user"), ethFrame), "TextSshUser");
    userLabel->setBuddy(sshUser_);
    auto* ethButton = named(new QPushButton(QStringLiteral("Ethernet"), ethFrame), "CommandEthernet");

    auto* ethLayout = new QGridLayout(ethFrame);
    ethLayout->addWidget(ipLabel, 0, 0);
    ethLayout->addWidget(ipAddress_, 0, 1);
    ethLayout->addWidget(netSearch, 0, 2);
    ethLayout->addWidget(passwordLabel, 1, 0);
    ethLayout->addWidget(password_, 1, 1);
    ethLayout->addWidget(useHttp_, 2, 0);
    ethLayout->addWidget(httpPort_, 2, 1, Qt::AlignLeft);
    ethLayout->addWidget(useTelnet_, 3, 0);
    ethLayout->addWidget(telnetPort_, 3, 1, Qt::AlignLeft);
    ethLayout->addWidget(useSsh_, 4, 0);
    ethLayout->addWidget(sshPort_, 4, 1, Qt::AlignLeft);
    ethLayout->addWidget(userLabel, 5, 0);
    ethLayout->addWidget(sshUser_, 5, 1);
    ethLayout->setRowStretch(6, 1);
    ethLayout->addWidget(ethButton, 7, 0, 1, 3);
    ethLayout->setColumnStretch(1, 1);

    // Demo
    auto* demoFrame = named(new QGroupBox(QStringLiteral("Demo Mode"), this), "FrameDemo");
    auto* demoButton = named(new QPushButton(QStringLiteral("Demo"), demoFrame), "CommandDemo");
    auto* demoLayout = new QVBoxLayout(demoFrame);
    demoLayout->addStretch(1);
    demoLayout->addWidget(demoButton);

    auto* frames = new QHBoxLayout;
    frames->addWidget(usbFrame, 3);
    frames->addWidget(ethFrame, 6);
    frames->addWidget(demoFrame, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(frames, 1);

    const QList<QWidget*> tabOrder{usbSearch, serials_, usbButton, ipAddress_, netSearch,
                                   password_, useHttp_, httpPort_, useTelnet_, telnetPort_,
                                   useSsh_,   sshPort_, sshUser_,  ethButton,  demoButton};
    // Links each widget to the one before it, hence the start at 1.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    for (QLineEdit* box : {httpPort_, telnetPort_, sshPort_})
        box->installEventFilter(this);

    connect(usbSearch, &QToolButton::clicked, this, &StartForm1::searchUsb);
    connect(usbButton, &QPushButton::clicked, this, &StartForm1::chooseUsb);
    connect(netSearch, &QToolButton::clicked, this, &StartForm1::searchNetwork);
    connect(ethButton, &QPushButton::clicked, this, &StartForm1::chooseEthernet);
    connect(demoButton, &QPushButton::clicked, this, &StartForm1::chooseDemo);
}

// Entering a port box, by mouse or by Tab, checks the protocol it belongs to, so a port is not
// typed for one protocol while another stays chosen. The event still goes on to the box, which
// needs it to show its caret.
bool StartForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == httpPort_)
            useHttp_->setChecked(true);
        else if (watched == telnetPort_)
            useTelnet_->setChecked(true);
        else if (watched == sshPort_)
            useSsh_->setChecked(true);
    }
    return QWidget::eventFilter(watched, event);
}

void StartForm1::showEvent(QShowEvent* event)
{
    showPictures();
    QWidget::showEvent(event);
    WindowPlacement::centreWithThirdAbove(*this);
}

// Pictures are loaded only for a window that is shown: a choice given on the
// command line is mostly accepted without showing it, and loading the
// pictures would be the dearest part of building it.
void StartForm1::showPictures()
{
    // showEvent comes with each showing, but the pictures need loading just once.
    if (picturesShown_)
        return;
    picturesShown_ = true;
    // Where the desktop has no icon theme with this name, the style's own picture is used.
    const QIcon search =
        QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // These names must match the ones given in buildLayout, since the buttons are found by them.
    for (const char* name : {"CommandSearchUSB", "CommandSearchNetwork"})
        findChild<QToolButton*>(QString::fromLatin1(name))->setIcon(search);
}

void StartForm1::closeEvent(QCloseEvent* event)
{
    // Not while a message box of a choice runs over this window: it would go with the window.
    if (choiceUnderWay_) {
        event->ignore();
        return;
    }
    event->accept();
    // Still set means that no choice was accepted, so closing the window ends the application.
    // handOver clears it before its own close, which therefore ends nothing.
    if (isSet(core_.conn.StartWindowOpen))
        core_.exit.endApplication(0);
}

void StartForm1::searchUsb()
{
    if (choiceUnderWay_)
        return;
    // Holds the window for the whole search, so that a click or a close handled meanwhile does not
    // start a choice on a half-filled list.
    ChoiceUnderWay underWay(*this);
    serials_->clear();
    serials_->addItems(StartChecks::availableUsbSerials(core_));
    // With nothing attached the box stays empty, and chooseUsb then passes an empty serial number
    // to acceptUsb.
    if (serials_->count() > 0)
        serials_->setCurrentIndex(0);
}

void StartForm1::commonReset()
{
    // Sent before the reset, so directly connected listeners run while the old connection state
    // still stands.
    emit commonResetRequested();
    StartChecks::commonReset(core_);
}

// The order matters. The flag is cleared first so that closeEvent does not end the application,
// and the window is hidden before choiceAccepted so that it does not stand beside whatever a
// listener opens. choiceUnderWay_ must be false by now, or closeEvent would refuse the final
// close.
void StartForm1::handOver()
{
    ConnectionSteps::setStartWindowOpen(core_, false);
    hide();
    emit choiceAccepted();
    close();
}

void StartForm1::chooseUsb()
{
    if (choiceUnderWay_)
        return;
    bool accepted = false;
    {
        // The inner block ends the guard before handOver runs, as the window would otherwise
        // ignore its own close. A refused choice leaves StartWindowOpen set and the window open
        // for another try.
        ChoiceUnderWay underWay(*this);
        commonReset();
        accepted = StartChecks::acceptUsb(core_, serials_->currentText());
    }
    if (accepted)
        handOver();
}

void StartForm1::chooseDemo()
{
    if (choiceUnderWay_)
        return;
    {
        ChoiceUnderWay underWay(*this);
        commonReset();
        // Gives no result to test: demo mode cannot be refused, so handOver follows in every case.
        StartChecks::acceptDemo(core_);
    }
    handOver();
}

void StartForm1::chooseEthernet()
{
    if (choiceUnderWay_)
        return;
    // The guard lives inside checkEthernet and is gone when it returns, so handOver can close the
    // window.
    if (checkEthernet())
        handOver();
}

bool StartForm1::checkEthernet()
{
    ChoiceUnderWay underWay(*this);
    commonReset();
    EthernetChoiceInput input;
    input.ipText = ipAddress_->text();
    input.password = password_->text();
    input.sshUser = sshUser_->text();
    // HTTP is tested first, then SSH; with neither checked the protocol is Telnet.
    input.protocol = useHttp_->isChecked() ? ProtocolHttp : useSsh_->isChecked() ? ProtocolSsh : ProtocolTelnet;
    input.httpPort = httpPort_->text();
    input.telnetPort = telnetPort_->text();
    input.sshPort = sshPort_->text();
    // Also changes input: ports left empty may come back filled in, which is why the boxes are
    // written again afterwards, even when the choice is refused.
    const bool accepted = StartChecks::acceptEthernet(core_, input);
    // A default port written into an empty box stays visible.
    httpPort_->setText(input.httpPort);
    telnetPort_->setText(input.telnetPort);
    sshPort_->setText(input.sshPort);
    if (accepted) {
        // Remembers the address as the connection state holds it after acceptance, not the text of
        // the box, along with the protocol and all three ports. The password and the SSH login
        // name are not kept.
        recent_.remember({core_.conn.EthIP, input.protocol, input.httpPort, input.telnetPort, input.sshPort});
        listRecentChassis();
    }
    return accepted;
}

// Rebuilds the entries and the completer's model together, since each item refers to its entry by
// position: the third item carries 2 and stands for recentEntries_[2]. Changing one without the
// other would fill the boxes from the wrong chassis.
void StartForm1::listRecentChassis()
{
    recentEntries_ = recent_.entries();
    recentModel_->clear();
    for (int i = 0; i < recentEntries_.size(); ++i) {
        auto* item = new QStandardItem(RecentChassis::describe(recentEntries_[i]));
        // The box takes the address alone; the list shows protocol and port beside it.
        item->setData(recentEntries_[i].address, AddressRole);
        item->setData(i, Qt::UserRole);
        recentModel_->appendRow(item);
    }
}

void StartForm1::fillFromRecent(int index)
{
    if (index < 0 || index >= recentEntries_.size())
        return;
    const RecentChassis::Entry& entry = recentEntries_[index];
    showChassisAddress(entry.address, entry.httpPort, entry.telnetPort, entry.sshPort, entry.protocol);
}

// Overwrites the address and all three ports, even with empty texts; an empty port can be filled
// with its default when the choice is checked. A protocol other than HTTP or SSH checks Telnet.
void StartForm1::showChassisAddress(const QString& address, const QString& httpPort, const QString& telnetPort,
                                    const QString& sshPort, qint16 protocol)
{
    ipAddress_->setText(address);
    httpPort_->setText(httpPort);
    telnetPort_->setText(telnetPort);
    sshPort_->setText(sshPort);
    (protocol == ProtocolHttp ? useHttp_ : protocol == ProtocolSsh ? useSsh_ : useTelnet_)->setChecked(true);
}

void StartForm1::searchNetwork()
{
    if (choiceUnderWay_)
        return;
    // Lasts while the search window is open, so no choice can start beneath it.
    ChoiceUnderWay underWay(*this);
    EthernetFindDevicesForm search(core_, discovery_, this);
    search.exec();
    if (!search.entrySelected())
        return;
    // The search window has already written the chosen entry to the connection state, and the
    // boxes are filled from there. The protocol, the password and the SSH login name stay as they
    // were; after a cancelled search nothing changes at all.
    const ConnectionState& conn = core_.conn;
    ipAddress_->setText(conn.EthIP);
    telnetPort_->setText(conn.EthTelnetPort);
    httpPort_->setText(conn.EthHttpPort);
    sshPort_->setText(conn.EthSSHPort);
}

// Carries out a choice made without the window's buttons and returns whether it was accepted. The
// window is shown if it was not, with the given values still in its boxes for the operator to
// correct; Kind::None simply shows it.
bool StartForm1::applyChoice(const StartChoice& choice)
{
    bool accepted = false;
    switch (choice.kind) {
    case StartChoice::Kind::None: break;
    case StartChoice::Kind::Demo:
        chooseDemo();
        accepted = true;
        break;
    case StartChoice::Kind::Usb:
        // Only a chassis that is attached can be chosen, as in the drop-down list.
        serials_->setCurrentIndex(serials_->findText(choice.usbSerial));
        // An unlisted serial number gives index -1, which leaves the box without a choice, so
        // acceptUsb gets an empty text instead of another chassis's number.
        chooseUsb();
        // chooseUsb returns nothing, so the flag that handOver clears tells whether the choice
        // went through.
        accepted = !isSet(core_.conn.StartWindowOpen);
        break;
    case StartChoice::Kind::Ethernet:
        password_->setText(choice.password);
        sshUser_->setText(choice.sshUser);
        // The boxes are filled first because checkEthernet takes its values from them, not from
        // the choice.
        showChassisAddress(choice.host, choice.httpPort, choice.telnetPort, choice.sshPort, choice.protocol);
        chooseEthernet();
        accepted = !isSet(core_.conn.StartWindowOpen);
        break;
    }
    if (!accepted)
        show();
    return accepted;
}
