/*
 * Turns the simulator's command line into one filled SimOptions, or into an error text. The
 * options are registered first, then the arguments are parsed, then each value is checked and
 * stored, and last come the checks that span several options. Fields whose option is absent keep
 * the struct's initial value or get a default here, and some defaults build on fields stored
 * earlier, so the order of the steps matters. A false result can leave the struct partly filled.
 */
#include "Options.h"

#include <QCommandLineParser>
#include <QCoreApplication>

// Every type code once, then the common ones; short enough that the
// configuration reply fits one USB report.
QList<int> defaultSlotCodes()
{
    // These are 24 entries, the same number --config is limited to. The first ten are all
    // different and the other fourteen repeat some of them.
    return {1, 4, 44, 5, 55, 8, 11, 13, 12, 20, 1, 4, 5, 11, 12, 8, 1, 4, 4, 5, 5, 1, 12, 20};
}

// Text given with --firmware wins, so --no-id101 only matters when that text is absent or empty.
QString SimOptions::firmwareText() const
{
    if (!firmware.isEmpty())
        return firmware;
    return id101 ? QStringLiteral("A7-ID101") : QStringLiteral("A7-ID64");
}

namespace {

// Writes port only when the text is accepted, so a refused value leaves the target as it was.
bool toPort(const QString& text, bool allowZero, int& port)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // With allowZero the range is 0 to 65535, otherwise 1 to 65535. Empty text and text that is
    // not a whole number already fail in toInt.
    if (!ok || value < (allowZero ? 0 : 1) || value > 65535)
        return false;
    port = value;
    return true;
}

// Leaves count alone on failure. As negative numbers are refused, the -1 that silentAfter starts
// with can't be typed, only kept by leaving the option out.
bool toCount(const QString& text, int& count)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        return false;
    count = value;
    return true;
}

}  // namespace

// True means either a full set of options or, for --help and --version, just printOnly, so the
// caller has to look at printOnly before starting anything.
bool parseSimOptions(const QStringList& arguments, SimOptions& o, QString& error)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("KVX2 chassis simulator"));
    p.addHelpOption();
    p.addVersionOption();
    const auto value = [&p](const char* name, const char* help, const char* valueName) {
        QCommandLineOption option(QString::fromLatin1(name), QString::fromLatin1(help), QString::fromLatin1(valueName));
        p.addOption(option);
    };
    const auto flag = [&p](const char* name, const char* help) {
        p.addOption(QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help)));
    };
    value("model", "model name", "NAME");
    value("serial", "serial number", "SN");
    value("firmware", "firmware text, e.g. A7-ID101", "TEXT");
    flag("no-id101", "default firmware text without ID101");
    flag("universal-firmware", "report firmware code ZX over USB");
    value("product-id", "reply to ProductID?", "TEXT");
    value("config", "slot type codes joined by ';'", "CODES");
    value("temperatures", "six sensor values joined by ','", "T1,...,T6");
    flag("no-fans", "chassis without fans (FanState? answers N)");
    value("fan-alarm", "fan alarm code", "CODE");
    value("fan-exist", "fan presence, two flags joined by ','", "F1,F2");
    flag("heat-alarm", "start with the heat alarm raised");
    value("password", "device password for HTTP and Telnet commands", "PW");
    value("ip", "IP address the chassis reports", "ADDR");
    value("mask", "subnet mask the chassis reports", "ADDR");
    value("gateway", "gateway the chassis reports", "ADDR");
    value("mac", "MAC address, six hex parts joined by '-'", "MAC");
    flag("dhcp", "DHCP setting on");
    value("http", "HTTP port on 127.0.0.1 (0: any free)", "PORT");
    value("telnet", "Telnet port on 127.0.0.1 (0: any free)", "PORT");
    value("ssh", "SSH port on 127.0.0.1 (0: any free)", "PORT");
    value("ssh-host-key", "SSH host key file (created when missing)", "FILE");
    value("ssh-user", "SSH login name", "NAME");
    value("ssh-password", "SSH password (default: --password)", "PW");
    flag("udp", "answer discovery queries");
    value("udp-port", "discovery query port (0: any free)", "PORT");
    value("udp-reply-port", "port discovery replies go to", "PORT");
    value("hid-socket", "local socket path for simulated USB HID", "PATH");
    value("usb-serials", "serial numbers of the simulated USB chassis joined by ','", "SN1,SN2");
    flag("stdio", "commands on stdin, replies on stdout");
    flag("no-greeting", "no greeting line on Telnet, SSH shell and stdio");
    value("delay-ms", "delay every reply", "N");
    value("silent-after", "stop answering after N commands", "N");
    flag("garbage", "answer random non-text bytes");
    flag("drop-mid-reply", "close the connection half-way through a reply");
    flag("reset-before-reply", "close the connection instead of replying");
    flag("one-byte-chunks", "send replies one byte per write");
    flag("oversized-reply", "pad replies to about 1 MB");
    value("hid-noise", "input reports with other opcodes before each echo", "N");
    flag("hid-no-echo", "never echo the opcode over USB");
    value("greeting-delay-ms", "send the Telnet and SSH greeting N ms after the session opens", "N");
    flag("two-line-greeting", "greet in two lines, each written on its own");
    flag("telnet-options", "send Telnet option negotiation before the greeting");
    value("extra-line", "follow every Telnet and SSH reply with the line TEXT nobody asked for", "TEXT");
    value("boot-away-ms", "time a USB chassis is gone while it resets into its boot loader (500)", "N");
    value("boot-status", "the boot loader's answer to a record instead of O", "CHAR");
    flag("boot-silent", "the boot loader never answers a record");
    flag("boot-no-return", "a USB chassis reset into its boot loader never comes back");
    value("status-reply", "answer every state, attenuation and counter query with TEXT (%XX: any byte)", "TEXT");
    value("record", "append every received command to FILE", "FILE");
    flag("exit-on-stdin-eof", "exit when stdin ends");

    // parse() only reports a problem, whereas process() would print it and end the program itself.
    // That is why help, version and the error text are handled by hand here.
    if (!p.parse(arguments)) {
        error = p.errorText();
        return false;
    }
    // Answered before the remaining checks, so --help works beside a stray argument or a bad port.
    // An unknown option has already failed above.
    if (p.isSet(QStringLiteral("help"))) {
        o.printOnly = p.helpText();
        return true;
    }
    if (p.isSet(QStringLiteral("version"))) {
        o.printOnly = QStringLiteral("kvx2-sim ") + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return true;
    }
    if (!p.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument: ") + p.positionalArguments().first();
        return false;
    }
    const auto str = [&p](const char* name) { return p.value(QString::fromLatin1(name)); };
    const auto has = [&p](const char* name) { return p.isSet(QString::fromLatin1(name)); };

    if (has("model"))
        o.model = str("model");
    if (has("serial"))
        o.serial = str("serial");
    if (has("firmware"))
        o.firmware = str("firmware");
    o.id101 = !has("no-id101");
    o.universalFirmware = has("universal-firmware");
    if (has("product-id"))
        o.productId = str("product-id");
    o.slotCodes = defaultSlotCodes();
    if (has("config")) {
        o.slotCodes.clear();
        // Empty parts are dropped, so "1;4;" gives the two codes 1 and 4, and a text without codes
        // leaves the slot list empty.
        const QStringList fields = str("config").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& f : fields) {
            bool ok = false;
            const int code = f.trimmed().toInt(&ok);
            if (!ok || code < 0 || code > 255) {
                error = QStringLiteral("bad slot code: ") + f;
                return false;
            }
            o.slotCodes << code;
        }
        if (o.slotCodes.size() > 24) {
            error = QStringLiteral("at most 24 slots");
            return false;
        }
    }
    // Filled before the option is read, because the loop below assigns by index and needs six
    // elements to be there.
    o.temperatures = {30.5, 29.0, 28.25, 27.0, 26.5, 25.0};
    if (has("temperatures")) {
        // Empty parts are kept here, unlike in --config: "30,,28,27,26,25" passes the count of six
        // and is then refused at its empty second value.
        const QStringList fields = str("temperatures").split(QLatin1Char(','));
        if (fields.size() != 6) {
            error = QStringLiteral("--temperatures needs six values");
            return false;
        }
        for (int i = 0; i < 6; ++i) {
            bool ok = false;
            o.temperatures[i] = fields[i].trimmed().toDouble(&ok);
            if (!ok) {
                error = QStringLiteral("bad temperature: ") + fields[i];
                return false;
            }
        }
    }
    o.noFans = has("no-fans");
    if (has("fan-alarm"))
        o.fanAlarm = str("fan-alarm");
    if (has("fan-exist")) {
        const QStringList fields = str("fan-exist").split(QLatin1Char(','));
        if (fields.size() != 2) {
            error = QStringLiteral("--fan-exist needs two flags");
            return false;
        }
        o.fanFitted[0] = fields[0].trimmed() != QLatin1String("0");
        o.fanFitted[1] = fields[1].trimmed() != QLatin1String("0");
    }
    o.heatAlarm = has("heat-alarm");
    if (has("password"))
        o.password = str("password");
    if (has("ip"))
        o.ipAddress = str("ip");
    if (has("mask"))
        o.subnetMask = str("mask");
    if (has("gateway"))
        o.gateway = str("gateway");
    if (has("mac"))
        o.mac = str("mac");
    o.dhcp = has("dhcp");

    struct PortOption {
        const char* name;
        int* target;
        bool allowZero;
    };
    // Port 0 lets the system pick a free port to listen on. The reply port is a destination, where
    // 0 names nothing to send to, so it is the one entry that refuses it.
    const PortOption ports[] = {{"http", &o.httpPort, true},
                                {"telnet", &o.telnetPort, true},
                                {"ssh", &o.sshPort, true},
                                {"udp-port", &o.udpPort, true},
                                {"udp-reply-port", &o.udpReplyPort, false}};
    for (const PortOption& po : ports) {
        if (has(po.name) && !toPort(str(po.name), po.allowZero, *po.target)) {
            error = QStringLiteral("bad port for --") + QString::fromLatin1(po.name);
            return false;
        }
    }
    if (has("ssh-host-key"))
        o.sshHostKey = str("ssh-host-key");
    if (has("ssh-user"))
        o.sshUser = str("ssh-user");
    // Has to come after --password is stored, since that is the fallback. An explicitly empty
    // --ssh-password does not fall back and is refused further down when SSH is on.
    o.sshPassword = has("ssh-password") ? str("ssh-password") : o.password;
    o.udp = has("udp");
    if (has("hid-socket"))
        o.hidSocket = str("hid-socket");
    // Without the option there is one USB chassis, with the serial number of the network chassis,
    // so --serial has to be stored before this line.
    o.usbSerials =
        has("usb-serials") ? str("usb-serials").split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList{o.serial};
    o.stdio = has("stdio");
    o.greeting = !has("no-greeting");

    struct CountOption {
        const char* name;
        int* target;
    };
    // Same scheme as the port table. Zero is valid for each of these, so --silent-after 0 differs
    // from leaving the option out, which keeps -1.
    const CountOption counts[] = {{"delay-ms", &o.delayMs},
                                  {"silent-after", &o.silentAfter},
                                  {"hid-noise", &o.hidNoise},
                                  {"greeting-delay-ms", &o.greetingDelayMs},
                                  {"boot-away-ms", &o.bootAwayMs}};
    for (const CountOption& co : counts) {
        if (has(co.name) && !toCount(str(co.name), *co.target)) {
            error = QStringLiteral("bad number for --") + QString::fromLatin1(co.name);
            return false;
        }
    }
    o.garbage = has("garbage");
    o.dropMidReply = has("drop-mid-reply");
    o.resetBeforeReply = has("reset-before-reply");
    o.oneByteChunks = has("one-byte-chunks");
    o.oversizedReply = has("oversized-reply");
    o.hidNoEcho = has("hid-no-echo");
    o.twoLineGreeting = has("two-line-greeting");
    o.telnetOptions = has("telnet-options");
    if (has("extra-line")) {
        o.extraLine = str("extra-line").toLatin1();
        if (o.extraLine.isEmpty() || o.extraLine.contains('\r') || o.extraLine.contains('\n')) {
            error = QStringLiteral("--extra-line takes one non-empty line");
            return false;
        }
    }
    if (has("boot-status")) {
        const QByteArray status = str("boot-status").toLatin1();
        // The field is a single char, so the length is tested on the Latin-1 bytes before the
        // first one is taken. Empty text fails here as well.
        if (status.size() != 1) {
            error = QStringLiteral("--boot-status takes one character");
            return false;
        }
        o.bootStatus = status[0];
    }
    o.bootSilent = has("boot-silent");
    o.bootNoReturn = has("boot-no-return");
    // Percent codes give bytes that are hard to type: "A%0D" becomes the two bytes 41 and 0D in
    // hex. An empty text still sets the optional, which differs from no --status-reply at all.
    if (has("status-reply"))
        o.statusReply = QByteArray::fromPercentEncoding(str("status-reply").toLatin1());
    if (has("record"))
        o.recordFile = str("record");
    o.exitOnStdinEof = has("exit-on-stdin-eof");

    // Port 0 is a real request for a free port, so the test is for 0 or more and just -1 means
    // off.
    if (o.sshPort >= 0 && o.sshPassword.isEmpty()) {
        error = QStringLiteral("--ssh needs --ssh-password (or --password)");
        return false;
    }
    // A port counts as on from 0 upwards, so --stdio with --http 0 fails. --stdio with --udp-port
    // 5000 passes, since only --udp turns discovery on.
    if (o.stdio && (o.httpPort >= 0 || o.telnetPort >= 0 || o.sshPort >= 0 || o.udp || !o.hidSocket.isEmpty())) {
        error = QStringLiteral("--stdio cannot be combined with other transports");
        return false;
    }
    return true;
}
