/*
 * Keeps SSH host keys in a text file and compares an offered key with the lines for that host.
 * check() reads the file afresh on every call and record() adds a line to it, so a recorded key
 * counts from the next check on. Both build the host name through hostField(), which is what makes
 * a written line match later. The policy for unknown hosts is process-wide state that must be set
 * before the objects meant to start with it are made.
 */
#include "link/ethernet/SshKnownHosts.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

QString SshKnownHosts::defaultPath()
{
    QString fromEnvironment = qEnvironmentVariable("KVX2_KNOWN_HOSTS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/known_hosts");
}

// Port 22 gives the bare name, any other port the bracketed form: "chassis" with port 2222 becomes
// "[chassis]:2222", so two ports of one host have separate records.
QString SshKnownHosts::hostField(const QString& host, int port)
{
    return port == 22 ? host : QStringLiteral("[%1]:%2").arg(host).arg(port);
}

namespace {
SshKnownHosts::FirstUsePolicy& processFirstUse()
{
    // Built on first use, so it is ready even for an object constructed during static
    // initialisation.
    static SshKnownHosts::FirstUsePolicy policy;
    return policy;
}
}

void SshKnownHosts::setDefaultFirstUse(FirstUsePolicy policy)
{
    processFirstUse() = std::move(policy);
}

const SshKnownHosts::FirstUsePolicy& SshKnownHosts::defaultFirstUse()
{
    return processFirstUse();
}

QString SshKnownHosts::fingerprint(const QString& keyBase64)
{
    const QByteArray blob = QByteArray::fromBase64(keyBase64.toLatin1());
    // A SHA-256 digest has 32 bytes, which makes 44 base64 characters with one "=" at the end;
    // without it 43 remain.
    const QByteArray digest =
        QCryptographicHash::hash(blob, QCryptographicHash::Sha256).toBase64(QByteArray::OmitTrailingEquals);
    return QStringLiteral("SHA256:") + QString::fromLatin1(digest);
}

SshKnownHosts::Check SshKnownHosts::check(const QString& host, int port, const QString& keyType,
                                          const QString& keyBase64) const
{
    Check result;
    result.offeredFingerprint = fingerprint(keyBase64);
    QFile file(path_);
    if (!file.exists()) {
        result.verdict = Verdict::New;
        return result;
    }
    // A file that exists but cannot be opened is an error, not an unknown host, so a changed key
    // cannot pass as a first contact.
    if (!file.open(QIODevice::ReadOnly)) {
        result.verdict = Verdict::Error;
        return result;
    }
    const QString wanted = hostField(host, port);
    bool known = false;
    bool changed = false;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The first field may list several names with commas, and one of them must equal the
        // wanted name in full.
        if (fields.size() < 3 || !fields.at(0).split(QLatin1Char(',')).contains(wanted))
            continue;
        if (fields.at(1) == keyType && fields.at(2) == keyBase64) {
            known = true;
        } else if (!changed) {
            // Any other key on record for this host, of this type or another, is a change.
            changed = true;
            result.recordedType = fields.at(1);
            result.recordedFingerprint = fingerprint(fields.at(2));
        }
    }
    // A matching line wins over differing ones: a host with an old and a current key on record is
    // Known, whatever the order of the lines.
    result.verdict = known ? Verdict::Known : changed ? Verdict::Changed : Verdict::New;
    return result;
}

bool SshKnownHosts::record(const QString& host, int port, const QString& keyType, const QString& keyBase64) const
{
    QByteArray content;
    QFile existing(path_);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        content = existing.readAll();
        existing.close();
        // Without this line end the new entry would be glued to the last one and both would be
        // lost.
        if (!content.isEmpty() && !content.endsWith('\n'))
            content += '\n';
    }
    content += (hostField(host, port) + QLatin1Char(' ') + keyType + QLatin1Char(' ') + keyBase64).toLatin1() + '\n';
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // The whole file is written anew and replaces the old one at commit(), which also returns
    // false after a failed write; a failure leaves the old records in place.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}
