#include "engine/device/EthernetFieldChecks.h"

#include "base/CodePage.h"
#include "base/NumericText.h"

namespace EthernetFieldChecks {

namespace {
constexpr int OctetDigits = 3;
constexpr int PortDigits = 5;

bool octetsValid(const EthernetFormValues& values, int first)
{
    for (int i = first; i < first + 4; ++i) {
        const std::optional<int> n = NumericText::plainDigits(values.boxes[static_cast<size_t>(i)], OctetDigits);
        if (!n || *n > 255)
            return false;
    }
    return true;
}

std::optional<int> port(const QString& text)
{
    const std::optional<int> n = NumericText::plainDigits(text, PortDigits);
    if (!n || *n < 1 || *n > 65535)
        return std::nullopt;
    return n;
}

// The discovery ports: a chassis listening on them would no longer answer a search.
bool isDiscoveryPort(int port)
{
    return port == 4950 || port == 4951;
}

bool servicePortValid(const QString& text)
{
    const std::optional<int> n = port(text);
    return n && !isDiscoveryPort(*n);
}

// Texts travel as ":ETHERNET:Config:PWD:" + text + ";", with the link's own ";PWD=...;" behind
// them: a ";" inside would end the text early and hand the rest to the chassis as a password.
bool endsTextEarly(const QString& text)
{
    return text.contains(QLatin1Char(';'));
}
}

std::optional<EthernetRefusal> firstRefusal(const EthernetFormValues& values, bool sshSupported)
{
    if (!octetsValid(values, 0))
        return EthernetRefusal{QStringLiteral("Ilegal IP Address"), PromptIcon::Critical};
    if (!octetsValid(values, 4))
        return EthernetRefusal{QStringLiteral("Ilegal Subnet Mask"), PromptIcon::Critical};
    if (!octetsValid(values, 8))
        return EthernetRefusal{QStringLiteral("Ilegal Network Gateway"), PromptIcon::Critical};
    const std::optional<int> http = port(values.httpPort);
    if (!http)
        return EthernetRefusal{QStringLiteral("Ilegal TCP/IP Port"), PromptIcon::Critical};
    if (!servicePortValid(values.telnetPort))
        return EthernetRefusal{QStringLiteral("Illegal Telnet Port Value"), PromptIcon::Information};
    if (isDiscoveryPort(*http))
        return EthernetRefusal{QStringLiteral("Illegal Http Port Value"), PromptIcon::Information};
    if (sshSupported && !servicePortValid(values.sshPort))
        return EthernetRefusal{QStringLiteral("Illegal SSH Port"), PromptIcon::Information};
    // Only a chassis that serves SSH is given the login name.
    if (sshSupported && values.sshLogin.isEmpty())
        return EthernetRefusal{QString::fromLatin1(EmptySshLogin), PromptIcon::Information};
    if (sshSupported && endsTextEarly(values.sshLogin))
        return EthernetRefusal{QString::fromLatin1(SemicolonInSshLogin), PromptIcon::Information};
    if (endsTextEarly(values.password))
        return EthernetRefusal{QString::fromLatin1(SemicolonInPassword), PromptIcon::Information};
    // The chassis would store "?" for a character outside the code page: another password than the one typed.
    if (QString why = CodePage::refusal(QStringLiteral("The password"), values.password); !why.isEmpty())
        return EthernetRefusal{why, PromptIcon::Critical};
    if (QString why = CodePage::refusal(QStringLiteral("The SSH login name"), values.sshLogin);
        sshSupported && !why.isEmpty())
        return EthernetRefusal{why, PromptIcon::Critical};
    return std::nullopt;
}

}
