/*
 * Makes password hashes with libsodium and checks typed passwords against a stored hash or plain
 * text. Hashing and verifying both wait for sodiumReady() and keep the UTF-8 bytes in SecretBytes,
 * which wipes them when the scope ends.
 */
#include "users/PasswordHash.h"

#include <QByteArray>
#include <sodium.h>

namespace {

bool sodiumReady()
{
    // sodium_init is safe to call from any thread and more than once; a static runs it once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The typed password's bytes, wiped when they are no longer needed.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    // A copy would share the buffer, and data() in the destructor would then detach and wipe a
    // fresh duplicate instead of the original bytes.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

}

namespace PasswordHash {

QString hash(const QString& password)
{
    if (!sodiumReady())
        return {};
    const SecretBytes secret(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    // The string carries its own random salt, so hashing one password twice gives two different
    // strings; compare through matches().
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored)
{
    // The closing "$" keeps the second prefix from matching Argon2id strings.
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX)) || stored.startsWith(QLatin1String("$argon2i$"));
}

bool matches(const QString& stored, const QString& typed)
{
    if (!isHash(stored))
        return stored == typed;
    if (!sodiumReady())
        return false;
    const QByteArray hashed = stored.toLatin1();
    const SecretBytes secret(typed);
    return crypto_pwhash_str_verify(hashed.constData(), secret.data(), secret.size()) == 0;
}

}
