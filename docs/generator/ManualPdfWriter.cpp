#include "ManualPdfWriter.h"

#include "ManualDocument.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

void drawFooter(QPainter& painter, const ManualPageGeometry& geometry, const QString& title, int page, int pages)
{
    painter.save();
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), geometry.dotsPerInch / 72 * 0.5));
    painter.drawLine(geometry.footer.topLeft(), geometry.footer.topRight());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    painter.setFont(font);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    const QRectF text = geometry.footer.adjusted(0, geometry.fromMillimetres(1.5), 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, title);
    painter.drawText(text, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    painter.restore();
}

}

bool writeManualPdf(ManualDocument& manual, const QString& path, const QString& title)
{
    const ManualPageGeometry& geometry = manual.geometry();
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KVX2 manual generator"));
    // Painting in the document's own layout units: no scaling between layout and page.
    writer.setResolution(qRound(geometry.dotsPerInch));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QTextDocument& document = manual.document();
    const qreal pageHeight = document.pageSize().height();
    const int pages = manual.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.translate(geometry.textArea.left(), geometry.textArea.top() - page * pageHeight);
        // The clip stops a pixel short of the page's end: what starts right on the next page
        // (an image, a table border) would otherwise leave a hairline at this page's bottom.
        // Sideways it takes the margins too, so that a border on the text's edge stays whole.
        const qreal side = geometry.textArea.left();
        document.drawContents(&painter,
                              QRectF(-side, page * pageHeight, geometry.textArea.width() + 2 * side, pageHeight - 1));
        painter.restore();
        if (page > 0 || !manual.hasTitlePage())
            drawFooter(painter, geometry, title, page + 1, pages);
    }
    return painter.end();
}
