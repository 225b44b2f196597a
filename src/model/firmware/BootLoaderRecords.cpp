/*
 * Cuts a firmware file's bytes into report-sized records in one pass, without checking their form.
 */
#include "model/firmware/BootLoaderRecords.h"

namespace BootLoaderRecords {

QList<BootLoaderRecord> split(const QByteArray& content)
{
    QList<BootLoaderRecord> records;
    QByteArray buffer;
    for (qsizetype i = 0; i < content.size(); ++i) {
        buffer.append(content[i]);
        if (buffer.size() > 2 && (buffer.endsWith(':') || buffer.endsWith(';'))) {
            const char nextStart = buffer.back();
            buffer.chop(1);
            // The position includes the next record's start character: ":01\n:02\n" gives ":01\n"
            // at 5 and ":02\n" at 8.
            records.append({buffer.left(MaxLength), i + 1});
            buffer = QByteArray(1, nextStart);
        }
    }
    if (!buffer.isEmpty())
        records.append({buffer.left(MaxLength), content.size()});
    return records;
}

}
