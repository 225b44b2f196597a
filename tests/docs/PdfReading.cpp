/*
 * Runs pdfinfo and then pdftotext on a file and sorts their output into fields and page texts.
 * Both runs report through the same error string: a failure of the first ends the reading, one of
 * the second leaves the fields filled but no pages, so callers check the error first.
 */
#include "PdfReading.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// The tool's standard output, or an empty string with `error` set.
QString runTool(const QString& tool, const QStringList& arguments, QString& error)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        error = tool + QStringLiteral(" not found (package poppler-utils)");
        return QString();
    }
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QStringLiteral("%1 failed: %2").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}

PdfReading PdfReading::of(const QString& path)
{
    PdfReading reading;
    const QString info = runTool(QStringLiteral("pdfinfo"), {path}, reading.error);
    if (!reading.error.isEmpty())
        return reading;
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        // Only the first colon separates, so a value such as a time of day keeps its own.
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            reading.info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    const QString text =
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}, reading.error);
    // pdftotext ends every page with a form feed.
    reading.pageTexts = text.split(QLatin1Char('\f'));
    if (!reading.pageTexts.isEmpty() && reading.pageTexts.last().trimmed().isEmpty())
        reading.pageTexts.removeLast();
    return reading;
}
