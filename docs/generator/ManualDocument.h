#pragma once

#include "ManualPageGeometry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

// The operator's manual as a styled, paginated document, built from its Markdown source:
// "#" is the title (a page of its own), "##" a chapter (starting a new page), "###" a
// section; images are taken relative to the source's folder and scaled down to fit a page.
// Behind a title, a table of contents with page numbers lists the chapters and sections.
class ManualDocument {
public:
    ManualDocument(const QString& markdown, const QString& sourceFolder, const QString& versionText = QString());

    QTextDocument& document() { return document_; }
    const ManualPageGeometry& geometry() const { return geometry_; }

    // Pages counted from 1 in the order they are printed; pageOf() takes a block of the running
    // text (a heading, a paragraph), not one within a table.
    int pageCount() const;
    int pageOf(const QTextBlock& block) const;
    // Whether the first page is the title page (a source that starts with a "#" title).
    bool hasTitlePage() const { return hasTitlePage_; }
    // The image references that could not be loaded, as written in the source.
    const QStringList& missingImages() const { return missingImages_; }

private:
    struct Heading {
        int level;
        QTextBlock block;
    };
    struct ContentsEntry {
        QTextBlock entry;
        QTextBlock heading;
    };

    void styleHeadings();
    void styleBodyAndCode();
    void styleTables();
    void fitImages();
    void insertCaptions();
    void breakPagesBeforeChapters();
    void insertTitlePageAndContents(const QString& versionText);
    void numberContents();
    void layOutCompletely();

    ManualPageGeometry geometry_;
    QTextDocument document_;
    QList<Heading> headings_;
    QList<ContentsEntry> contentsEntries_;
    QStringList missingImages_;
    bool hasTitlePage_ = false;
};
