#pragma once

#include <QString>

class ManualDocument;

// Prints `manual` page by page into a PDF at `path` titled `title`, with the title and
// the page number in every page's footer but the title page's. False when the file
// cannot be written.
bool writeManualPdf(ManualDocument& manual, const QString& path, const QString& title);
