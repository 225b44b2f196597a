#pragma once

#include <QString>

#include <functional>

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

    // What meets a host seen for the first time. Record: its key is recorded and trusted (with
    // the process' notice, when one is set, told of it); Ask: the operator is shown its key type
    // and fingerprint and decides before any password is sent; Refuse: it is refused.
    enum class FirstUse { Record, Ask, Refuse };
    struct FirstUsePolicy {
        FirstUse mode = FirstUse::Record;
        std::function<void(const QString& notice)> tell;  // for Record; may be empty
    };
    // The whole program's choice (the windows ask, the command-line tool records and tells);
    // each record made afterwards starts with it.
    static void setDefaultFirstUse(FirstUsePolicy policy);
    static const FirstUsePolicy& defaultFirstUse();

    // KVX2_KNOWN_HOSTS when set, else known_hosts in the application's configuration folder.
    static QString defaultPath();

    explicit SshKnownHosts(QString path = defaultPath()) : path_(std::move(path)) {}

    FirstUsePolicy firstUse = defaultFirstUse();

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
