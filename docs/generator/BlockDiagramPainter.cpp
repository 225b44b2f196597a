/*
 * Draws the chassis diagram with plain QPainter calls, top down: titles, one frame per group, then
 * the legend. writeBlockDiagramPdf sets up a page measured in points and hands its painter to
 * paintBlockDiagram, which fits one row height to the whole page and passes it through drawGroup,
 * which cuts the cells for drawSwitch. The helpers share the painter and do not restore its pen,
 * brush or font, so code must not count on the pen or brush after calling another helper. The
 * diagram needs at least one group, and each group at least one switch.
 */
#include "BlockDiagramPainter.h"

#include "ChassisDiagram.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace {

// All lengths in points: the writer runs at 72 dots per inch.
const qreal Margin = 28;
const qreal HeaderHeight = 48;
const qreal GroupHeaderHeight = 24;
const qreal GroupPadding = 8;
const qreal GroupGap = 10;
const qreal LegendHeight = 58;
const qreal MaxRowHeight = 116;
const int Columns = 8;

// On A4 landscape a cell is about 96 wide; the body and a stub on either side leave about 17 at
// each edge for the terminal circle and its label.
const qreal BodyWidth = 40;
const qreal StubLength = 11;
const qreal TerminalRadius = 2.2;

const QColor Ink(0x20, 0x20, 0x20);
const QColor Muted(0x60, 0x60, 0x60);
const QColor FrameLine(0x1f, 0x3a, 0x5f);
const QColor GroupFill(0xf3, 0xf6, 0xfa);
const QColor BodyFill(0xff, 0xff, 0xff);

QFont font(qreal pointSize, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    // No ligatures: text taken from the PDF reads as written.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return f;
}

int rowsOf(const DiagramGroup& group)
{
    // Rounds up, so a part-filled row counts as a whole one: 7 switches give 14 / 8 = 1 row, 15
    // give 22 / 8 = 2.
    return int((group.switches.size() + Columns - 1) / Columns);
}

// Draws the line first and the white-filled circle over its end, so that the line stops at the rim
// and the terminal looks hollow. Leaves an Ink pen and a white brush on the painter.
void drawTerminal(QPainter& painter, const QPointF& from, const QPointF& to)
{
    painter.setPen(QPen(Ink, 0.9));
    painter.drawLine(from, to);
    painter.setBrush(Qt::white);
    painter.drawEllipse(to, TerminalRadius, TerminalRadius);
}

// One switch in its cell: the body with address, type and slot, the common port on the
// left and the switched ports on the right.
void drawSwitch(QPainter& painter, const QRectF& cell, const DiagramSwitch& sw, const ChassisDiagram& diagram)
{
    const QRectF body(cell.center().x() - BodyWidth / 2, cell.top() + 8, BodyWidth, cell.height() - 16);
    painter.setPen(QPen(FrameLine, 1.2));
    painter.setBrush(BodyFill);
    painter.drawRoundedRect(body, 3, 3);

    painter.setPen(Ink);
    painter.setFont(font(12, true));
    const QRectF addressBand(body.left(), body.top() + 6, body.width(), 18);
    painter.drawText(addressBand, Qt::AlignCenter, sw.address);
    painter.setFont(font(6.5));
    painter.setPen(Muted);
    painter.drawText(QRectF(body.left(), addressBand.bottom() + 2, body.width(), 10), Qt::AlignCenter,
                     diagram.switchType);
    painter.drawText(QRectF(body.left(), body.bottom() - 14, body.width(), 10), Qt::AlignCenter,
                     QStringLiteral("slot %1").arg(sw.slot));

    const QPointF common(body.left(), body.center().y());
    const QPointF commonEnd(common.x() - StubLength, common.y());
    drawTerminal(painter, common, commonEnd);
    painter.setPen(Ink);
    painter.setFont(font(8, true));
    // The box ends 2 points short of the circle, and right alignment keeps the letter next to it
    // whatever the cell's width.
    painter.drawText(QRectF(cell.left(), common.y() - 6, commonEnd.x() - TerminalRadius - 2 - cell.left(), 12),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("C"));

    painter.setFont(font(7));
    // Shares the body's height equally among the ports, each in the middle of its share: a body
    // 100 high with 6 ports has a pitch of 16.7 and port 1 at 8.3 below the top. The number of
    // ports must not be zero.
    const qreal pitch = body.height() / diagram.switchedPorts;
    for (int port = 1; port <= diagram.switchedPorts; ++port) {
        const QPointF start(body.right(), body.top() + (port - 0.5) * pitch);
        const QPointF end(start.x() + StubLength, start.y());
        drawTerminal(painter, start, end);
        painter.setPen(Ink);
        const qreal labelLeft = end.x() + TerminalRadius + 2;
        painter.drawText(QRectF(labelLeft, start.y() - 5, cell.right() - labelLeft, 10),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(port));
    }
}

void drawGroup(QPainter& painter, const QRectF& frame, qreal rowHeight, const DiagramGroup& group,
               const ChassisDiagram& diagram)
{
    painter.setPen(QPen(FrameLine, 1));
    painter.setBrush(GroupFill);
    painter.drawRoundedRect(frame, 6, 6);

    const QRectF header(frame.left() + 10, frame.top(), frame.width() - 20, GroupHeaderHeight);
    painter.setPen(FrameLine);
    painter.setFont(font(12, true));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, group.name);
    // Measured while the bold 12-point font is still set; after the change to 9 points the width
    // would come out too small and the slot text would run into the name.
    const qreal nameWidth = QFontMetricsF(painter.font()).horizontalAdvance(group.name);
    const DiagramSwitch& first = group.switches.constFirst();
    const DiagramSwitch& last = group.switches.constLast();
    painter.setPen(Muted);
    painter.setFont(font(9));
    painter.drawText(header.adjusted(nameWidth + 12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("slots %1 \u2013 %2, addressed %3 \u2013 %4")
                         .arg(first.slot)
                         .arg(last.slot)
                         .arg(first.address, last.address));

    const qreal cellWidth = (frame.width() - 2 * GroupPadding) / Columns;
    // Fills rows from left to right: switch index 9 lands in row 1, column 1. The row offset must
    // agree with the frame height worked out in paintBlockDiagram, or the cells would leave the
    // frame.
    for (int i = 0; i < group.switches.size(); ++i) {
        const int row = i / Columns;
        const int column = i % Columns;
        const QRectF cell(frame.left() + GroupPadding + column * cellWidth,
                          frame.top() + GroupHeaderHeight + row * rowHeight, cellWidth, rowHeight);
        drawSwitch(painter, cell, group.switches.at(i), diagram);
    }
}

void drawLegend(QPainter& painter, const QRectF& frame, const ChassisDiagram& diagram)
{
    painter.setPen(QPen(Muted, 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 4, 4);
    painter.setPen(Ink);
    painter.setFont(font(9, true));
    painter.drawText(QRectF(frame.left() + 10, frame.top() + 4, 100, 14), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Legend"));

    // Only the first and last groups are described, so the sentence suits a chassis of two groups;
    // with a single group both ranges would be the same.
    const DiagramGroup& a = diagram.groups.constFirst();
    const DiagramGroup& b = diagram.groups.constLast();
    // Each arg call fills the lowest-numbered markers still left, so the calls must stay in the
    // order of the numbers. Groups A1 to A7 and B1 to B15 read "A1 – A7 are slots 1 – 7, B1 – B15
    // are slots 8 – 22".
    const QString addressing = QStringLiteral("Switch address, as commands name the switch: %1 \u2013 %2 are slots %3 "
                                              "\u2013 %4, %5 \u2013 %6 are slots %7 \u2013 %8")
                                   .arg(a.switches.constFirst().address, a.switches.constLast().address)
                                   .arg(a.switches.constFirst().slot)
                                   .arg(a.switches.constLast().slot)
                                   .arg(b.switches.constFirst().address, b.switches.constLast().address)
                                   .arg(b.switches.constFirst().slot)
                                   .arg(b.switches.constLast().slot);
    const QStringList texts{
        QStringLiteral("C: common port of a switch"),
        QStringLiteral("1 \u2013 %1: switched ports; the switch connects C to one of them").arg(diagram.switchedPorts),
        addressing};
    // One share of the row's width per text, in the same order; they add up to 1, so the last
    // entry ends at the row's right edge.
    const QList<qreal> shares{0.24, 0.33, 0.43};

    const QRectF row = frame.adjusted(10, 20, -10, -6);
    qreal x = row.left();
    for (int i = 0; i < texts.size(); ++i) {
        const QRectF entry(x, row.top(), row.width() * shares.at(i), row.height());
        x = entry.right();
        const QPointF middle(entry.left(), entry.center().y());
        QRectF text;
        // The first two entries explain ports and show a terminal on a piece of body edge; the
        // third explains addresses and shows a small switch body with a real address in it. The
        // text is inset further there because the box is wider.
        if (i < 2) {
            drawTerminal(painter, middle + QPointF(16, 0), middle + QPointF(4, 0));
            painter.setPen(QPen(FrameLine, 1.2));
            painter.drawLine(middle + QPointF(16, -8), middle + QPointF(16, 8));
            text = entry.adjusted(24, 0, -8, 0);
        } else {
            const QRectF box(middle.x(), middle.y() - 9, 28, 18);
            painter.setPen(QPen(FrameLine, 1.2));
            painter.setBrush(BodyFill);
            painter.drawRoundedRect(box, 3, 3);
            painter.setPen(Ink);
            painter.setFont(font(9, true));
            painter.drawText(box, Qt::AlignCenter, a.switches.constFirst().address);
            text = entry.adjusted(36, 0, 0, 0);
        }
        painter.setPen(Ink);
        painter.setFont(font(8));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, texts.at(i));
    }
}

}

void paintBlockDiagram(QPainter& painter, const QRectF& page, const ChassisDiagram& diagram)
{
    const QRectF content = page.adjusted(Margin, Margin, -Margin, -Margin);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(Ink);
    painter.setFont(font(18, true));
    painter.drawText(QRectF(content.left(), content.top(), content.width(), 28), Qt::AlignHCenter | Qt::AlignTop,
                     diagram.model + QStringLiteral(" Block Diagram"));
    int switches = 0;
    for (const DiagramGroup& group : diagram.groups)
        switches += int(group.switches.size());
    painter.setPen(Muted);
    painter.setFont(font(10));
    painter.drawText(
        QRectF(content.left(), content.top() + 28, content.width(), 16), Qt::AlignHCenter | Qt::AlignTop,
        QStringLiteral("%1 %2 switches in %3 groups").arg(switches).arg(diagram.switchType).arg(diagram.groups.size()));

    int rows = 0;
    for (const DiagramGroup& group : diagram.groups)
        rows += rowsOf(group);
    // Height left for the group frames, with one gap kept free above the legend.
    const qreal groupsHeight = content.height() - HeaderHeight - LegendHeight - GroupGap;
    const qreal overhead =
        diagram.groups.size() * (GroupHeaderHeight + GroupPadding) + (diagram.groups.size() - 1) * GroupGap;
    // All groups share one row height, so switches look alike throughout. For 1 + 2 rows on A4
    // landscape, 423 less an overhead of 74 leaves 349, or 116.3 a row, which the limit cuts to
    // 116. More rows shrink the cells to keep everything on one page.
    const qreal rowHeight = qMin(MaxRowHeight, (groupsHeight - overhead) / rows);

    qreal y = content.top() + HeaderHeight;
    for (const DiagramGroup& group : diagram.groups) {
        const QRectF frame(content.left(), y, content.width(),
                           GroupHeaderHeight + rowsOf(group) * rowHeight + GroupPadding);
        drawGroup(painter, frame, rowHeight, group, diagram);
        y = frame.bottom() + GroupGap;
    }
    // Placed from the bottom of the page, not from y, so that any spare height falls between the
    // last group and the legend.
    drawLegend(painter, QRectF(content.left(), content.bottom() - LegendHeight, content.width(), LegendHeight),
               diagram);
}

bool writeBlockDiagramPdf(const ChassisDiagram& diagram, const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(diagram.model + QStringLiteral(" Block Diagram"));
    writer.setCreator(QStringLiteral("KVX2 manual generator"));
    writer.setResolution(72);
    // With no page margins here, the painter's origin is the corner of the sheet and Margin alone
    // sets the border.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QSizeF page = writer.pageLayout().fullRectPoints().size();
    paintBlockDiagram(painter, QRectF(QPointF(0, 0), page), diagram);
    // Ending explicitly finishes the PDF while its result can still be returned; the destructor
    // would drop it.
    return painter.end();
}
