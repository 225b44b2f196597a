// kvx2-docgen: the build's writer of the documents installed with the application.
//   kvx2-docgen manual <manual.md> <output.pdf> [version text]
//   kvx2-docgen block-diagram <output.pdf>
#include "BlockDiagramPainter.h"
#include "ChassisDiagram.h"
#include "ManualDocument.h"
#include "ManualPdfWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Gives back the exit status 1, so a caller can report and leave in one return statement.
int fail(const QString& message)
{
    std::fprintf(stderr, "kvx2-docgen: %s\n", qPrintable(message));
    return 1;
}

// True also when the folder is already there. A bare file name resolves to the current directory,
// so it needs no special case.
bool prepareFolderOf(const QString& path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

int writeManual(const QString& sourcePath, const QString& outputPath, const QString& versionText)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1: %2").arg(sourcePath, source.errorString()));
    // Images are looked up beside the source, whatever directory the tool is started from.
    ManualDocument manual(QString::fromUtf8(source.readAll()), QFileInfo(sourcePath).absolutePath(), versionText);
    // A manual with a hole where a picture should be is not one to ship.
    if (!manual.missingImages().isEmpty())
        return fail(QStringLiteral("%1: cannot load the images %2")
                        .arg(sourcePath, manual.missingImages().join(QStringLiteral(", "))));
    // The folder comes first: the PDF writer creates no directories, and || skips the writing once
    // mkpath has failed.
    if (!prepareFolderOf(outputPath) || !writeManualPdf(manual, outputPath, QStringLiteral("KVX2 Manual")))
        return fail(QStringLiteral("cannot write %1").arg(outputPath));
    return 0;
}

int writeBlockDiagram(const QString& outputPath)
{
    if (!prepareFolderOf(outputPath) || !writeBlockDiagramPdf(twoGroupSp6tChassis(), outputPath))
        return fail(QStringLiteral("cannot write %1").arg(outputPath));
    return 0;
}

}

int main(int argc, char* argv[])
{
    // Must exist before a ManualDocument is built: text layout needs Qt's fonts, and the layout
    // resolution comes from the primary screen.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // The count includes the mode word, so "manual in.md out.pdf" makes 3; value(3) then yields a
    // null string where at(3) would be out of range.
    if (args.size() >= 3 && args.size() <= 4 && args.at(0) == QLatin1String("manual"))
        return writeManual(args.at(1), args.at(2), args.value(3));
    if (args.size() == 2 && args.at(0) == QLatin1String("block-diagram"))
        return writeBlockDiagram(args.at(1));
    return fail(QStringLiteral("usage: kvx2-docgen manual <manual.md> <output.pdf> [version text] | "
                               "kvx2-docgen block-diagram <output.pdf>"));
}
