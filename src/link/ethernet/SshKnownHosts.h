#pragma once

#include <QString>

// The application's own record of chassis SSH host keys, checked the way
// OpenSSH's "accept-new" does: a host seen for the first time is recorded,
// a host whose key (or key type) differs from the record is refused.
// Lines are OpenSSH known_hosts lines: "[host]:port type base64".
class SshKnownHosts {
public:
    enum class Verdict { Known, New, Changed, Error };

    struct Check {
        Verdict verdict = Verdict::Error;
        QString recordedType;          // Changed: the key type on record
        QString recordedFingerprint;   // Changed: its SHA256 fingerprint
        QString offeredFingerprint;    // the key the server shows now
    };

    // KVX2_KNOWN_HOSTS when set, else known_hosts in the application's configuration folder.
    static QString defaultPath();

    explicit SshKnownHosts(QString path = defaultPath()) : path_(std::move(path)) {}

    // `keyType` and `keyBase64` are the offered key as OpenSSH writes it.
    Check check(const QString& host, int port, const QString& keyType, const QString& keyBase64) const;
    // Appends the host's key; false when the file could not be written.
    bool record(const QString& host, int port, const QString& keyType, const QString& keyBase64) const;

    static QString hostField(const QString& host, int port);
    // "SHA256:..." of a base64 public key blob, as OpenSSH prints it.
    static QString fingerprint(const QString& keyBase64);

    const QString& path() const { return path_; }

private:
    QString path_;
};
