#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

struct SimOptions;

// The chassis' stored network settings and the ones in use, with the text commands and the USB
// sub-codes that read and write them. Written settings take effect at the next reset.
class NetworkSettings {
public:
    using Address = std::array<quint8, 4>;

    explicit NetworkSettings(const SimOptions& options);

    // Answers an ":ETHERNET:CONFIG:..." or ":SYSTEM:RESET_CPU" command, or nothing for other commands.
    // "upper" is the command upper-cased, "text" as received (values keep their case).
    std::optional<QByteArray> handle(const QByteArray& upper, const QByteArray& text);

    // USB settings reports: the reply bytes from byte 2 on for a read, and a write from byte 3 on.
    QByteArray readSetting(int subCode) const;
    bool writeSetting(int subCode, const QByteArray& values);
    QByteArray macBytes() const;
    QByteArray configInUseBytes() const;

    void applyStoredSettings();

    bool passwordRequired() const { return m_active.usePassword && !m_active.password.isEmpty(); }
    QByteArray activePassword() const { return m_active.password; }
    QString ipInUse() const { return dotted(m_inUse.ip); }
    QString maskInUse() const { return dotted(m_inUse.mask); }
    QString gatewayInUse() const { return dotted(m_inUse.gateway); }
    QString macText() const;

    static QString dotted(const Address& a);
    static std::optional<Address> parseAddress(const QByteArray& text);

private:
    struct Stored {
        Address ip{}, mask{}, gateway{};
        quint16 httpPort = 80, telnetPort = 23, sshPort = 22;
        QByteArray sshLogin, password;
        bool usePassword = false, dhcp = false;
    };
    struct InUse {
        Address ip{}, mask{}, gateway{};
    };

    QByteArray query(const QByteArray& key) const;
    std::optional<QByteArray> write(const QByteArray& key, const QByteArray& value);

    Stored m_stored;
    Stored m_active;
    InUse m_inUse;
    std::array<quint8, 6> m_mac{};
};
