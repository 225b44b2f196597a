#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What the poppler utilities (pdfinfo, pdftotext) read from a PDF file.
struct PdfReading {
    QString error;                // empty when the file was read
    QMap<QString, QString> info;  // pdfinfo's fields: "Title", "Pages", "Page size", ...
    QStringList pageTexts;        // the text of each page, in order

    static PdfReading of(const QString& path);
};
