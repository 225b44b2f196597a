/*
 * Walks the installed folder and decides about each file from three hashes: the installed bytes,
 * the bytes now in the operator's folder and the bytes recorded at the last copy. The record is
 * read once before the walk, changed in memory and written back afterwards if anything was added.
 * A file that cannot be read or written is passed over with its record entry unchanged, so the
 * next start tries it again.
 */
#include "base/InstalledDataSeed.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace {

// What was copied from one installed file: the installed file's size and time,
// so that an unchanged installed file is not read again at every start, and the
// hash of the bytes copied.
struct CopiedFile {
    qint64 size = -1;
    qint64 modifiedMs = -1;
    QByteArray hash;
};

using SeedRecord = QHash<QString, CopiedFile>;

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Gives an empty hash when the file cannot be opened. That matches no real hash, so bringUpToDate
// takes an unreadable target for the operator's own and leaves it.
QByteArray hashOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

SeedRecord readRecord(const QString& path)
{
    SeedRecord record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    while (!file.atEnd()) {
        // relative path \t size \t modified ms \t sha-256
        const QList<QByteArray> fields = file.readLine().trimmed().split('\t');
        // A damaged line is dropped alone; its file then counts as never copied and is judged by
        // content.
        if (fields.size() != 4)
            continue;
        bool sizeOk = false;
        bool timeOk = false;
        CopiedFile copied{fields[1].toLongLong(&sizeOk), fields[2].toLongLong(&timeOk), fields[3]};
        if (sizeOk && timeOk)
            record.insert(QString::fromUtf8(fields[0]), copied);
    }
    return record;
}

void writeRecord(const QString& path, const SeedRecord& record)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // QHash has no fixed order, so sorting keeps the record's lines in the same order from run to
    // run.
    QStringList names = record.keys();
    names.sort();
    for (const QString& name : names) {
        const CopiedFile& c = record.value(name);
        file.write(name.toUtf8() + '\t' + QByteArray::number(c.size) + '\t' + QByteArray::number(c.modifiedMs) + '\t'
                   + c.hash + '\n');
    }
    file.commit();
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // After a short write commit() is not reached, and QSaveFile leaves the previous target in
    // place.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}

namespace InstalledDataSeed {

void bringUpToDate(const QString& installedFolder, const QString& ownFolder)
{
    const QDir installed(installedFolder);
    const QString recordPath = ownFolder + QLatin1Char('/') + QLatin1String(SeedRecordName);
    SeedRecord record = readRecord(recordPath);
    bool recordChanged = false;

    QDirIterator it(installedFolder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo source(it.next());
        const QString name = installed.relativeFilePath(source.filePath());
        const QString target = ownFolder + QLatin1Char('/') + name;
        const qint64 modifiedMs = source.lastModified().toMSecsSinceEpoch();
        const auto known = record.constFind(name);
        // The target must exist too: a file the operator deleted is copied again even though the
        // installed one is unchanged.
        if (known != record.cend() && known->size == source.size() && known->modifiedMs == modifiedMs
            && QFileInfo::exists(target))
            continue;  // the installed file is the one copied last time

        QFile in(source.filePath());
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = in.readAll();
        const CopiedFile now{source.size(), modifiedMs, hashOf(bytes)};
        const bool exists = QFileInfo::exists(target);
        const QByteArray present = exists ? hashOfFile(target) : QByteArray();
        // With A recorded and B installed, a target holding A is replaced and one holding C is
        // kept. Without a record, a target that differs from the installed file is kept.
        const bool operatorsOwn = exists && present != now.hash && (known == record.cend() || present != known->hash);
        if (operatorsOwn)
            continue;
        if (present != now.hash && !writeWhole(target, bytes))
            continue;
        // Reached also when the target already held the same bytes, so that a later upgrade may
        // replace it. The insert can invalidate `known`, which must not be used after it.
        record.insert(name, now);
        recordChanged = true;
    }
    if (recordChanged)
        writeRecord(recordPath, record);
}

}
