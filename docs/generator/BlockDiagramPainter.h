#pragma once

#include <QRectF>
#include <QString>

class QPainter;
struct ChassisDiagram;

// Draws `diagram` onto a landscape page of `page` points: the title, each group framed
// with its switches in rows (address, common port "C" and numbered ports), and a legend.
void paintBlockDiagram(QPainter& painter, const QRectF& page, const ChassisDiagram& diagram);

// The diagram as a one-page landscape A4 PDF at `path`; false when it cannot be written.
bool writeBlockDiagramPdf(const ChassisDiagram& diagram, const QString& path);
