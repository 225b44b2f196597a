#pragma once

#include <QRectF>
#include <QSizeF>

// An A4 page of the manual in the document's layout units (pixels at `dotsPerInch`): the
// paper, the text area within its margins, and the footer band below the text area.
struct ManualPageGeometry {
    qreal dotsPerInch = 96;
    QSizeF paper;
    QRectF textArea;
    QRectF footer;

    static ManualPageGeometry a4(qreal dotsPerInch);
    qreal fromMillimetres(qreal mm) const { return mm * dotsPerInch / 25.4; }
};

// The resolution a QTextDocument without a paint device lays itself out at: the one its
// fonts' point sizes and its images' pixels are converted with.
qreal documentLayoutDotsPerInch();
