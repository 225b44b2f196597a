// The documents the build writes beside the application: the operator's manual, made from
// docs/manual.md, and the block diagram of the two-group model, read back from the PDF
// files as a viewer would read them. Nothing here builds them again.
#include "PdfReading.h"
#include "model/ChassisModel.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The directory macros have to expand to string literals, as the compiler joins them with the rest
// of the path.
const QString ManualPdf = QStringLiteral(KVX2_BIN_DIR "/settings/KVX2 Manual.pdf");
const QString BlockDiagramPdf = QStringLiteral(KVX2_BIN_DIR "/images/KV-22SP6T-90_Block_Diagram.pdf");
const QString ManualSource = QStringLiteral(KVX2_DOCS_SOURCE_DIR "/manual.md");

// What the manual's source promises: its "##" chapters as their text reads, and what adds pages.
struct ManualOutline {
    bool hasTitle = false;
    QStringList chapters;
    int sections = 0;
    int images = 0;
    // Counted in characters after decoding, not in bytes of the file.
    qsizetype length = 0;
};

// A heading's Markdown as the reader sees it: no code ticks, emphasis or link targets.
QString headingText(QString markdown)
{
    // Matches a link and captures its text. "[Status](#status) of `S1` ##" becomes "Status of S1":
    // the link shrinks to its text, then the closing marks and the ticks go.
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)"));
    // Closing marks count only after a blank, so a heading that ends in "C#" keeps its last
    // character.
    static const QRegularExpression closing(QStringLiteral("\\s+#+\\s*$"));
    markdown.replace(link, QStringLiteral("\\1"));
    markdown.remove(closing);
    markdown.remove(QLatin1Char('`'));
    markdown.remove(QLatin1Char('*'));
    return markdown.simplified();
}

ManualOutline readOutline(const QString& path)
{
    ManualOutline outline;
    QFile file(path);
    // An unreadable file gives an outline without chapters, which the callers check for before
    // they use it.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return outline;
    const QString text = QString::fromUtf8(file.readAll());
    outline.length = text.size();
    // Lines inside a fenced block are skipped, so a "## " in a code example is not taken for a
    // chapter.
    bool inCode = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("```")) || line.startsWith(QLatin1String("~~~"))) {
            inCode = !inCode;
            continue;
        }
        if (inCode)
            continue;
        // The blank is part of each prefix, so "## " never matches "# " and the order of the
        // branches does not matter.
        if (line.startsWith(QLatin1String("# ")))
            outline.hasTitle = true;
        else if (line.startsWith(QLatin1String("## ")))
            outline.chapters.append(headingText(line.mid(3)));
        else if (line.startsWith(QLatin1String("### ")))
            ++outline.sections;
        // Counts every picture on the line, not just the first.
        outline.images += int(line.count(QLatin1String("![")));
    }
    return outline;
}

bool startsLikePdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

QSizeF pageSizeOf(const PdfReading& reading)
{
    // pdfinfo prints a size such as "595.276 x 841.89 pts (A4)"; the pattern is tied to the start
    // only, so the paper name may follow or be absent.
    static const QRegularExpression size(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = size.match(reading.info.value(QStringLiteral("Page size")));
    // A default QSizeF is -1 by -1, far from the sizes the tests expect, so an unreadable page
    // size fails them.
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

}

class BuiltDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    void manual_isAPdfTitledForTheApplication()
    {
        QVERIFY2(QFile::exists(ManualPdf), qPrintable(ManualPdf));
        QVERIFY(startsLikePdf(ManualPdf));
        const PdfReading reading = PdfReading::of(ManualPdf);
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        QCOMPARE(reading.info.value(QStringLiteral("Title")), QStringLiteral("KVX2 Manual"));
        const QSizeF page = pageSizeOf(reading);
        // A4 is about 595.28 by 841.89 points; the tolerance of one point allows for rounding in
        // the writer.
        QVERIFY2(qAbs(page.width() - 595) < 1 && qAbs(page.height() - 842) < 1, "an upright A4 page");
    }

    void manual_pageCountFollowsTheSource()
    {
        const ManualOutline outline = readOutline(ManualSource);
        // Without this check an unreadable source would show up only as a puzzling page range.
        QVERIFY2(!outline.chapters.isEmpty(), qPrintable(ManualSource));
        const PdfReading reading = PdfReading::of(ManualPdf);
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        const int pages = reading.info.value(QStringLiteral("Pages")).toInt();
        // pdfinfo and pdftotext must agree on the number of pages, or the page texts could not be
        // matched to pages by their index.
        QCOMPARE(int(reading.pageTexts.size()), pages);

        // A page per chapter at least, and a title page with the contents behind it. At most:
        // a further contents page per 40 headings, a page per picture, and a page per 1000
        // characters of source, far below what a page of text holds.
        const int front = outline.hasTitle ? 2 : 0;
        // With a title, 10 chapters, 30 sections, 4 pictures and 25500 characters, the lowest
        // count is 2 + 10 = 12 and the highest 12 + 40 / 40 + 4 + 25 = 42. The divisions round
        // down.
        const int lowest = front + int(outline.chapters.size());
        const int highest = lowest + (int(outline.chapters.size()) + outline.sections) / 40 + outline.images
            + int(outline.length / 1000);
        QVERIFY2(pages >= lowest && pages <= highest,
                 qPrintable(QStringLiteral("%1 pages, expected %2 to %3").arg(pages).arg(lowest).arg(highest)));
    }

    void manual_everyChapterOpensAPage()
    {
        const ManualOutline outline = readOutline(ManualSource);
        // With no chapters the loop below would check nothing and the test would pass.
        QVERIFY2(!outline.chapters.isEmpty(), qPrintable(ManualSource));
        const PdfReading reading = PdfReading::of(ManualPdf);
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        // Line breaks and runs of blanks become single blanks, so a heading wrapped over two lines
        // still matches its one-line text.
        QStringList pageStarts;
        for (const QString& page : reading.pageTexts)
            pageStarts.append(page.simplified());
        // Starting at -1 lets the first chapter be found on page index 0.
        int lastPage = -1;
        for (const QString& chapter : outline.chapters) {
            int found = -1;
            // The search begins behind the previous chapter's page and stops at the first match.
            // The blank after the name keeps "Chapter 1" from matching "Chapter 10", and the
            // equality covers a page that holds nothing but its heading.
            for (int page = lastPage + 1; page < pageStarts.size() && found < 0; ++page)
                if (pageStarts.at(page).startsWith(chapter + QLatin1Char(' ')) || pageStarts.at(page) == chapter)
                    found = page;
            // In the source's order, each on a page of its own.
            QVERIFY2(
                found > lastPage,
                qPrintable(QStringLiteral("no page after page %1 opens with \"%2\"").arg(lastPage + 1).arg(chapter)));
            // Two chapters with the same heading therefore need two pages.
            lastPage = found;
        }
    }

    void blockDiagram_isOneLandscapeA4Page()
    {
        QVERIFY2(QFile::exists(BlockDiagramPdf), qPrintable(BlockDiagramPdf));
        QVERIFY(startsLikePdf(BlockDiagramPdf));
        const PdfReading reading = PdfReading::of(BlockDiagramPdf);
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        QCOMPARE(reading.info.value(QStringLiteral("Pages")), QStringLiteral("1"));
        const QSizeF page = pageSizeOf(reading);
        // The same A4 measures as for the manual, with width and height exchanged.
        QVERIFY2(qAbs(page.width() - 842) < 1 && qAbs(page.height() - 595) < 1,
                 qPrintable(reading.info.value(QStringLiteral("Page size"))));
    }

    void blockDiagram_namesEverySwitchAsCommandsAddressIt()
    {
        const PdfReading reading = PdfReading::of(BlockDiagramPdf);
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        QCOMPARE(int(reading.pageTexts.size()), 1);
        const QString text = reading.pageTexts.first();
        QVERIFY(text.simplified().contains(QStringLiteral("KV-22SP6T-90 Block Diagram")));
        // Whole words are compared, so an address that is merely part of a longer word does not
        // count as found.
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const QString model = QString::fromLatin1(TwoGroupModel);
        for (int slot = 1; slot <= 22; ++slot) {
            // The expected text comes from the model code, so the drawn labels have to change
            // along with SlotAddressText().
            const QString address = SlotAddressText(slot, model);
            QVERIFY2(words.contains(address), qPrintable(address));
        }
        QVERIFY2(!words.contains(SlotAddressText(23, model)), "no switch beyond slot 22");
    }
};

QTEST_MAIN(BuiltDocumentsTest)
#include "tst_built_documents.moc"
