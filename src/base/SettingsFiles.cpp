/*
 * Loads configuration text and reads numbers that may carry a decimal comma. Failure is reported
 * only through the log, so callers pass in an empty string and test whether it is still empty.
 */
#include "base/SettingsFiles.h"

#include "base/LogFile.h"

#include <QFile>
#include "base/NumericText.h"

void ReadWholeFile(LogFile& log, const QString& path, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log.WriteLog(QStringLiteral("Error: Configuration file:") + path + QStringLiteral(" Not found!"), true);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        log.WriteLog(QStringLiteral("Error: Configuration file:") + path + QStringLiteral(" Not found!"), true);
        return;
    }
    text = QString::fromLatin1(bytes);
    log.WriteLog(QStringLiteral("Configurations loaded from file: ") + path, true);
}

double TextToNumber(const QString& text)
{
    QString normalised = text;
    // Later commas stay and end the number: "1,234,5" becomes "1.234,5" and gives 1.234.
    const qsizetype comma = normalised.indexOf(QLatin1Char(','));
    if (comma >= 0)
        normalised[comma] = QLatin1Char('.');
    return NumericText::leadingNumber(normalised);
}
