#include "ManualPageGeometry.h"

#include <QGuiApplication>
#include <QScreen>

ManualPageGeometry ManualPageGeometry::a4(qreal dotsPerInch)
{
    ManualPageGeometry g;
    g.dotsPerInch = dotsPerInch;
    g.paper = QSizeF(g.fromMillimetres(210), g.fromMillimetres(297));
    const qreal side = g.fromMillimetres(20);
    const qreal top = g.fromMillimetres(20);
    const qreal bottom = g.fromMillimetres(25);
    g.textArea = QRectF(side, top, g.paper.width() - 2 * side, g.paper.height() - top - bottom);
    g.footer = QRectF(side, g.textArea.bottom() + g.fromMillimetres(8), g.textArea.width(), g.fromMillimetres(8));
    return g;
}

qreal documentLayoutDotsPerInch()
{
    // A document without a paint device converts with the primary screen's logical
    // resolution (96 on the offscreen platform), rounded as Qt does.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 96;
}
