#include "ManualDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QImage>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <functional>

namespace {

const QString BodyFamily = QStringLiteral("DejaVu Sans");
const QString MonoFamily = QStringLiteral("DejaVu Sans Mono");
const qreal BodyPointSize = 10;
const QColor HeadingColour(0x1f, 0x3a, 0x5f);

// Images may take at most this share of a page's height, leaving room for their caption.
const qreal ImageHeightShare = 0.8;

qreal headingPointSize(int level)
{
    switch (level) {
    case 1: return 26;
    case 2: return 17;
    case 3: return 13;
    default: return 11;
    }
}

bool isCodeBlock(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    return format.hasProperty(QTextFormat::BlockCodeFence) || format.hasProperty(QTextFormat::BlockCodeLanguage);
}

bool isMonospaced(const QTextCharFormat& format)
{
    return format.fontFixedPitch() || format.fontFamilies().toStringList().contains(QStringLiteral("monospace"));
}

// Rewrites the character format of every fragment of `block` (and of its paragraph mark).
void restyleFragments(QTextDocument& document, const QTextBlock& block,
                      const std::function<void(QTextCharFormat&)>& restyle)
{
    struct Span {
        int position;
        int length;
        QTextCharFormat format;
    };
    QList<Span> spans;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        spans.append({it.fragment().position(), it.fragment().length(), it.fragment().charFormat()});
    QTextCursor cursor(&document);
    for (Span& span : spans) {
        restyle(span.format);
        cursor.setPosition(span.position);
        cursor.setPosition(span.position + span.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(span.format);
    }
    QTextCharFormat mark = block.charFormat();
    restyle(mark);
    cursor.setPosition(block.position());
    cursor.setBlockCharFormat(mark);
}

void setPointSize(QTextCharFormat& format, qreal pointSize)
{
    // The importer sizes headings relative to the default font; an explicit size replaces that.
    format.clearProperty(QTextFormat::FontSizeAdjustment);
    format.setFontPointSize(pointSize);
}

QList<QTextBlock> blocksOf(const QTextDocument& document)
{
    QList<QTextBlock> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block);
    return blocks;
}

void collectTables(QTextFrame* frame, QList<QTextTable*>& tables)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.append(table);
        collectTables(child, tables);
    }
}

// The largest size of `natural` that fits into `bounds` with its aspect kept; never larger than `natural`.
QSizeF scaledToFit(const QSizeF& natural, const QSizeF& bounds)
{
    if (natural.isEmpty())
        return natural;
    const qreal factor = qMin(1.0, qMin(bounds.width() / natural.width(), bounds.height() / natural.height()));
    return natural * factor;
}

}

ManualDocument::ManualDocument(const QString& markdown, const QString& sourceFolder, const QString& versionText)
    : geometry_(ManualPageGeometry::a4(documentLayoutDotsPerInch()))
{
    QFont body(BodyFamily, int(BodyPointSize));
    // Any letter spacing turns ligatures off, and a tiny one changes nothing else: "fi" stays
    // two letters, so that text taken from the PDF ("profiles") reads and searches as written.
    body.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    document_.setDefaultFont(body);
    document_.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    document_.setBaseUrl(QUrl::fromLocalFile(QDir(sourceFolder).absolutePath() + QLatin1Char('/')));
    document_.setDocumentMargin(0);

    styleHeadings();
    styleBodyAndCode();
    styleTables();
    fitImages();
    insertCaptions();
    breakPagesBeforeChapters();
    insertTitlePageAndContents(versionText);
    document_.setPageSize(geometry_.textArea.size());
    numberContents();
}

void ManualDocument::layOutCompletely()
{
    // After an edit the layout redoes only part of the document and leaves the rest to a
    // timer, which needs an event loop; a complete layout leaves no block at a stale place.
    document_.markContentsDirty(0, document_.characterCount());
    document_.documentLayout()->documentSize();
}

int ManualDocument::pageCount() const
{
    return document_.pageCount();
}

int ManualDocument::pageOf(const QTextBlock& block) const
{
    // Where its first line stands: a block whose line did not fit below the previous one
    // starts (its bounding rectangle) on one page and shows on the next.
    qreal top = document_.documentLayout()->blockBoundingRect(block).top();
    if (block.layout() && block.layout()->lineCount() > 0)
        top = block.layout()->position().y() + block.layout()->lineAt(0).y();
    // Half a pixel against rounding: a line moved to a page's top starts exactly on its boundary.
    return int((top + 0.5) / document_.pageSize().height()) + 1;
}

void ManualDocument::styleHeadings()
{
    const qreal pt = geometry_.dotsPerInch / 72;
    for (const QTextBlock& block : blocksOf(document_)) {
        const int level = block.blockFormat().headingLevel();
        if (level <= 0)
            continue;
        headings_.append({level, block});
        QTextBlockFormat format = block.blockFormat();
        format.setTopMargin((level <= 2 ? 0 : 14) * pt);
        format.setBottomMargin((level <= 2 ? 12 : 5) * pt);
        QTextCursor(block).setBlockFormat(format);
        restyleFragments(document_, block, [level](QTextCharFormat& f) {
            setPointSize(f, headingPointSize(level));
            f.setFontWeight(QFont::Bold);
            f.setForeground(HeadingColour);
        });
    }
}

void ManualDocument::styleBodyAndCode()
{
    const qreal pt = geometry_.dotsPerInch / 72;
    for (const QTextBlock& block : blocksOf(document_)) {
        const bool code = isCodeBlock(block);
        const bool text = !code && block.blockFormat().headingLevel() == 0
            && !block.text().contains(QChar::ObjectReplacementCharacter);
        if (text) {
            // A little air between the lines of running text; an image's line keeps its own height.
            QTextBlockFormat format = block.blockFormat();
            format.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
            QTextCursor(block).setBlockFormat(format);
        }
        if (code) {
            QTextBlockFormat format = block.blockFormat();
            // Long lines wrap rather than run off the page, where nothing would show them.
            format.setNonBreakableLines(false);
            format.setBackground(QColor(0xf2, 0xf2, 0xf2));
            format.setLeftMargin(4 * pt);
            format.setRightMargin(4 * pt);
            QTextCursor(block).setBlockFormat(format);
        }
        restyleFragments(document_, block, [code](QTextCharFormat& f) {
            if (code || isMonospaced(f)) {
                f.setFontFamilies(QStringList{MonoFamily});
                f.setFontFixedPitch(true);
                setPointSize(f, BodyPointSize - 1);
            }
        });
    }
}

void ManualDocument::styleTables()
{
    const qreal pt = geometry_.dotsPerInch / 72;
    QList<QTextTable*> tables;
    collectTables(document_.rootFrame(), tables);
    for (QTextTable* table : tables) {
        QTextTableFormat format = table->format();
        format.setBorder(0.75 * pt);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor(0x80, 0x80, 0x80));
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(4 * pt);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setHeaderRowCount(1);
        format.setTopMargin(4 * pt);
        format.setBottomMargin(8 * pt);
        table->setFormat(format);
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(0, column);
            QTextCharFormat cellFormat = cell.format();
            cellFormat.setBackground(QColor(0xe4, 0xe9, 0xf0));
            cell.setFormat(cellFormat);
        }
    }
}

void ManualDocument::fitImages()
{
    const QSizeF bounds(geometry_.textArea.width(), geometry_.textArea.height() * ImageHeightShare);
    for (const QTextBlock& block : blocksOf(document_)) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QVariant resource = document_.resource(QTextDocument::ImageResource, QUrl(format.name()));
            QImage image = resource.value<QImage>();
            if (image.isNull() && resource.typeId() == QMetaType::QByteArray)
                image = QImage::fromData(resource.toByteArray());
            if (image.isNull()) {
                missingImages_.append(format.name());
                continue;
            }
            const QSizeF size = scaledToFit(image.deviceIndependentSize(), bounds);
            format.setWidth(size.width());
            format.setHeight(size.height());
            QTextCursor cursor(&document_);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

void ManualDocument::insertCaptions()
{
    const qreal pt = geometry_.dotsPerInch / 72;
    for (const QTextBlock& block : blocksOf(document_)) {
        // Only an image that stands alone in its paragraph is a figure with a caption.
        if (block.text() != QString(QChar::ObjectReplacementCharacter))
            continue;
        const QTextCharFormat imageFormat = block.begin().fragment().charFormat();
        if (!imageFormat.isImageFormat())
            continue;
        const QString caption = imageFormat.stringProperty(QTextFormat::ImageAltText).trimmed();

        QTextBlockFormat figure = block.blockFormat();
        figure.setAlignment(Qt::AlignHCenter);
        figure.setBottomMargin(caption.isEmpty() ? 10 * pt : 2 * pt);
        QTextCursor cursor(block);
        cursor.setBlockFormat(figure);
        if (caption.isEmpty())
            continue;

        QTextBlockFormat captionBlock;
        captionBlock.setAlignment(Qt::AlignHCenter);
        captionBlock.setBottomMargin(12 * pt);
        QTextCharFormat captionText;
        captionText.setFontItalic(true);
        captionText.setFontPointSize(BodyPointSize - 1);
        captionText.setForeground(QColor(0x40, 0x40, 0x40));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertBlock(captionBlock, captionText);
        cursor.insertText(caption, captionText);
    }
}

void ManualDocument::breakPagesBeforeChapters()
{
    for (const Heading& heading : headings_) {
        if (heading.level != 2 || heading.block == document_.firstBlock())
            continue;
        QTextBlockFormat format = heading.block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(heading.block).setBlockFormat(format);
        // The layout carries the bottom margin of the block before a page break over to the
        // new page; the last block of a page needs none, and every chapter starts at the top.
        QTextBlockFormat previous = heading.block.previous().blockFormat();
        previous.setBottomMargin(0);
        QTextCursor(heading.block.previous()).setBlockFormat(previous);
    }
}

void ManualDocument::insertTitlePageAndContents(const QString& versionText)
{
    const qreal pt = geometry_.dotsPerInch / 72;
    const QTextBlock first = document_.firstBlock();
    hasTitlePage_ = first.blockFormat().headingLevel() == 1;

    if (!hasTitlePage_)
        return;

    // The first block of a page gets no top margin: an empty block above moves the title down.
    QTextCursor cursor(&document_);
    cursor.insertBlock();
    QTextBlockFormat spacer;
    spacer.setBottomMargin(geometry_.textArea.height() * 0.25);
    QTextCursor(document_.firstBlock()).setBlockFormat(spacer);
    QTextCursor(document_.firstBlock()).setBlockCharFormat(QTextCharFormat());
    QTextBlockFormat title = cursor.blockFormat();
    title.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(title);
    cursor.movePosition(QTextCursor::EndOfBlock);
    if (!versionText.isEmpty()) {
        QTextBlockFormat version;
        version.setAlignment(Qt::AlignHCenter);
        version.setTopMargin(18 * pt);
        QTextCharFormat versionFormat;
        versionFormat.setFontPointSize(12);
        versionFormat.setForeground(QColor(0x40, 0x40, 0x40));
        cursor.insertBlock(version, versionFormat);
        cursor.insertText(versionText, versionFormat);
    }

    QList<Heading> listed;
    for (const Heading& heading : headings_)
        if (heading.level == 2 || heading.level == 3)
            listed.append(heading);
    if (listed.isEmpty())
        return;

    QTextBlockFormat contentsTitle;
    contentsTitle.setBottomMargin(12 * pt);
    contentsTitle.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCharFormat contentsTitleText;
    contentsTitleText.setFontPointSize(headingPointSize(2));
    contentsTitleText.setFontWeight(QFont::Bold);
    contentsTitleText.setForeground(HeadingColour);
    cursor.insertBlock(contentsTitle, contentsTitleText);
    cursor.insertText(QStringLiteral("Contents"), contentsTitleText);

    for (const Heading& heading : listed) {
        // Tab positions count from the block's left margin.
        const qreal indent = heading.level == 3 ? 16 * pt : 0;
        QTextBlockFormat entry;
        entry.setTabPositions({QTextOption::Tab(geometry_.textArea.width() - indent, QTextOption::RightTab)});
        entry.setLeftMargin(indent);
        entry.setTopMargin(heading.level == 2 ? 5 * pt : 1 * pt);
        QTextCharFormat entryText;
        entryText.setFontWeight(heading.level == 2 ? QFont::Bold : QFont::Normal);
        cursor.insertBlock(entry, entryText);
        cursor.insertText(heading.block.text() + QLatin1Char('\t'), entryText);
        contentsEntries_.append({cursor.block(), heading.block});
    }
}

void ManualDocument::numberContents()
{
    // A page number's width can move a heading that follows; a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        layOutCompletely();
        bool changed = false;
        for (const ContentsEntry& entry : contentsEntries_) {
            const QString number = QString::number(pageOf(entry.heading));
            const QString text = entry.entry.text();
            const int tab = text.lastIndexOf(QLatin1Char('\t'));
            if (text.mid(tab + 1) == number)
                continue;
            QTextCursor cursor(&document_);
            cursor.setPosition(entry.entry.position() + tab + 1);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.insertText(number);
            changed = true;
        }
        if (!changed)
            return;
    }
    layOutCompletely();
}
