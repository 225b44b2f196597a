/*
 * Supplies the wording of the help panel as one constant string, built without reading the chassis
 * or the form, so the captions, port numbers and command forms it quotes have to be kept in step
 * by hand with the code that defines them.
 */
#include "ui/device/EthernetHelpText.h"

namespace EthernetHelpText {

// Returns the same untranslated text on every call, since the literal does not pass through tr()
// and takes no arguments.
QString text()
{
    // Adjacent literals join into one string, so a piece without \n runs on into the next and
    // needs its trailing space, while line breaks inside a paragraph are left to the widget that
    // wraps it. The text is plain: shown as rich text, <type> and <slot> would be taken for tags
    // and disappear, and the line breaks would collapse. Four leading spaces set off the sample
    // addresses, where 800 is the HTTP port and 123 the password.
    return QStringLiteral(
        "Dynamic or static address\n"
        "With \"Use DHCP ( Dynamic IP)\" ticked the chassis asks the network's DHCP server for its IP address, "
        "subnet mask and gateway each time it starts; the static boxes are then not used. Without DHCP the chassis "
        "uses the static IP address, subnet mask and network gateway entered here. Ask your network administrator "
        "for a free address in your subnet. \">>\" copies the configuration the chassis uses now into the static "
        "boxes, a good start for a fixed address.\n"
        "\"Current Configuration\" shows the address, mask, gateway and MAC address the chassis is using now; "
        "\"Refresh\" reads them again over USB.\n"
        "\n"
        "Storing\n"
        "\"Store...\" checks every field, writes them into the chassis' memory and restarts its network interface, "
        "which then takes the new settings. A chassis that also serves SSH restarts its processor instead, after "
        "asking, and this application starts again.\n"
        "Ports 4950 and 4951 are reserved for the search of chassis on the network and cannot be used for HTTP, "
        "Telnet or SSH.\n"
        "\n"
        "HTTP commands\n"
        "Any program that can open a web address can send a command: http://, the IP address, a colon and the HTTP "
        "port, a slash and the command, for example\n"
        "    http://192.168.1.100:800/:SP4T:1:STATE:2\n"
        "The reply is the page's text. With port 80 the colon and port may be left out:\n"
        "    http://192.168.1.100/:SN?\n"
        "With \"use password for HTTP/Telnet\" ticked every command must end in ;PWD=, the password and ;\n"
        "    http://192.168.1.100:800/:SN?;PWD=123;\n"
        "\n"
        "Telnet\n"
        "Connect a Telnet client to the IP address and the Telnet port, type one command per line and end it with "
        "Enter; the chassis answers each line with one line. With the password in use, end each command in "
        ";PWD=, the password and ; as over HTTP.\n"
        "\n"
        "SSH\n"
        "Chassis with SSH support accept an SSH session on the SSH port with the SSH login name and the password; "
        "the password must be set for SSH.\n"
        "\n"
        "Commands\n"
        ":SN?  serial number            :MN?  model name\n"
        ":FIRMWARE?  firmware version\n"
        ":<type>:<slot>:STATE:<n>  set a switch (type SPDT, SP4T, SP6T, SP8T, MTS or AMP), e.g. :SP6T:3:STATE:5\n"
        ":<type>:<slot>:STATE?  read a switch state\n"
        ":<type>:<slot>:SCOUNTER?  read its operation counters\n"
        ":PELLAN:<slot>:ATT:<dB>  set an attenuator      :PELLAN:<slot>:ATT?  read it\n"
        ":CONFIG:APP?  the module in each slot\n"
        "HEATALARM?, TS0? ... TS5?, FANSTATE?  temperatures and fans\n"
        ":OPERATIONDATA:SAVE  store the operation counters\n");
}

}
