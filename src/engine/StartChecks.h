#pragma once

#include "engine/service/SessionView.h"
#include "link/ConnectionState.h"

#include <QString>
#include <QStringList>

// What the Ethernet part of the start window holds when "Ethernet" is clicked.
struct EthernetChoiceInput {
    QString ipText;
    QString password;
    QString sshUser;
    qint16 protocol = ProtocolTelnet;
    // The port boxes; each empty one gets its protocol's default (HTTP 80, Telnet 23, SSH 22).
    QString httpPort;
    QString telnetPort;
    QString sshPort;
};

// The checks behind the start window's choices: they tell the operator what
// is wrong and, when a choice is accepted, leave it in the connection state.
namespace StartChecks {

// Serial numbers of the attached USB chassis, listed by a USB link of its own.
QStringList availableUsbSerials(AppCore& core);
inline QStringList availableUsbSerials(SessionView core)
{
    return availableUsbSerials(core.session());
}

// The part of the reset before every choice that the core owns: demo mode,
// profile rights and the previous choice are cleared; every link to the
// previous chassis is closed and its model name, configuration, switch records
// and grids are forgotten.
void commonReset(AppCore& core);
inline void commonReset(SessionView core)
{
    commonReset(core.session());
}

// The checks of what was chosen or typed that need no chassis, for a caller that
// has no window to show them in: the start window's message, empty when there is
// nothing to refuse. acceptUsb() and acceptEthernet() make the same checks.
QString usbProblem(const QString& serialShown);
// The address and the chosen protocol's port box; an empty box of that protocol
// gets its default written in.
QString ethernetInputProblem(EthernetChoiceInput& input);

// "USB": accepted when a serial number is shown.
bool acceptUsb(AppCore& core, const QString& serialShown);
inline bool acceptUsb(SessionView core, const QString& serialShown)
{
    return acceptUsb(core.session(), serialShown);
}

// "Demo".
void acceptDemo(AppCore& core);
inline void acceptDemo(SessionView core)
{
    acceptDemo(core.session());
}

// "Ethernet": checks what was typed, configures Etr_Ctrl and proves the chassis
// answers its serial number and model name. `input` gets the default port
// written into an empty box of the chosen protocol. `refused`, when given, tells a chassis
// that could not be reached from one that was kept from a session: its password refused,
// its host key not trusted, or a password that cannot be sent to it.
bool acceptEthernet(AppCore& core, EthernetChoiceInput& input, bool* refused = nullptr);
inline bool acceptEthernet(SessionView core, EthernetChoiceInput& input)
{
    return acceptEthernet(core.session(), input);
}

// The discovery-style record of a chassis reached at a typed address.
QString manualDeviceRecord(const ConnectionState& conn, const QString& model, const QString& serialNumber);

}
