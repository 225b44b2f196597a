// How the manual's Markdown is laid out on pages, on a small fixture: pictures scaled down
// to fit a page with their proportions kept, every chapter on a page of its own, and a
// table of contents that gives the pages the chapters are on.
#include "ManualDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

namespace {

QString fixtureFolder()
{
    return QStringLiteral(KVX2_TEST_DATA_DIR "/manual");
}

QString readFixture(const QString& name)
{
    QFile file(fixtureFolder() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QTextBlock blockOfImage(QTextDocument& document, const QString& fileName)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()
                && it.fragment().charFormat().toImageFormat().name().endsWith(fileName))
                return block;
    return QTextBlock();
}

QList<QTextBlock> headingBlocks(QTextDocument& document, int level)
{
    QList<QTextBlock> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == level)
            blocks.append(block);
    return blocks;
}

// Where a block's first line stands, in document coordinates.
qreal firstLineTop(const QTextBlock& block)
{
    return block.layout()->position().y() + block.layout()->lineAt(0).y();
}

}

class ManualLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void pictures_fitTheText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QString>("bound");

        QTest::newRow("wider than the text: as wide as the text") << "wide.png" << QSize(1600, 100) << "width";
        QTest::newRow("taller than a page: shorter than a page") << "tall.png" << QSize(100, 1600) << "height";
        QTest::newRow("small: as it is, not enlarged") << "small.png" << QSize(120, 80) << "none";
    }

    void pictures_fitTheText()
    {
        QFETCH(QString, file);
        QFETCH(QSize, natural);
        QFETCH(QString, bound);

        ManualDocument manual(readFixture(QStringLiteral("chapters.md")), fixtureFolder());
        QVERIFY(manual.missingImages().isEmpty());
        QTextDocument& document = manual.document();
        QCOMPARE(document.pageCount(), manual.pageCount());
        const QTextBlock block = blockOfImage(document, file);
        QVERIFY(block.isValid());
        document.documentLayout()->blockBoundingRect(block);
        const QTextLine line = block.layout()->lineAt(0);
        const QSizeF shown(line.naturalTextWidth(), line.ascent());

        const qreal textWidth = manual.geometry().textArea.width();
        const qreal pageHeight = document.pageSize().height();
        QVERIFY2(shown.width() <= textWidth + 0.5, qPrintable(QStringLiteral("%1 wide").arg(shown.width())));
        QVERIFY2(shown.height() < pageHeight, qPrintable(QStringLiteral("%1 high").arg(shown.height())));
        const qreal aspect = (shown.width() / shown.height()) / (qreal(natural.width()) / natural.height());
        QVERIFY2(qAbs(aspect - 1) < 0.01, qPrintable(QStringLiteral("aspect off by %1").arg(aspect)));
        if (bound == QLatin1String("width"))
            QCOMPARE(qRound(shown.width()), qRound(textWidth));
        else if (bound == QLatin1String("none"))
            QCOMPARE(shown.toSize(), natural);
        // Every picture lies within one page: nothing of it is cut by a page's end.
        QCOMPARE(int((firstLineTop(block) + line.height() - 1) / pageHeight) + 1, manual.pageOf(block));
    }

    void chapters_startOnTheirOwnPage()
    {
        ManualDocument manual(readFixture(QStringLiteral("chapters.md")), fixtureFolder());
        QTextDocument& document = manual.document();
        const qreal pageHeight = document.pageSize().height();
        const QList<QTextBlock> chapters = headingBlocks(document, 2);
        QCOMPARE(chapters.size(), 3);
        for (const QTextBlock& chapter : chapters) {
            const QString name = chapter.text();
            QVERIFY2(manual.pageOf(chapter) > manual.pageOf(chapter.previous()), qPrintable(name));
            // At the top of its page, not below a margin carried over from the previous page.
            const qreal fromPageTop = firstLineTop(chapter) - (manual.pageOf(chapter) - 1) * pageHeight;
            QVERIFY2(qAbs(fromPageTop) < 1, qPrintable(QStringLiteral("%1: %2").arg(name).arg(fromPageTop)));
        }
        // A section does not: it follows its chapter on the same page.
        const QList<QTextBlock> sections = headingBlocks(document, 3);
        QCOMPARE(sections.size(), 1);
        QCOMPARE(manual.pageOf(sections.first()), manual.pageOf(chapters.at(1)));
        // Title page, contents, then the chapters: the first follows the contents directly.
        QVERIFY(manual.hasTitlePage());
        QCOMPARE(manual.pageOf(chapters.first()), 3);
        QCOMPARE(manual.pageCount(), manual.pageOf(chapters.last()));
    }

    void chapter_atTheVeryStart_leavesNoEmptyPage()
    {
        ManualDocument manual(QStringLiteral("## Only chapter\n\nText.\n\n## Next chapter\n\nMore.\n"), QString());
        const QList<QTextBlock> chapters = headingBlocks(manual.document(), 2);
        QCOMPARE(chapters.size(), 2);
        QCOMPARE(manual.pageOf(chapters.at(0)), 1);
        QCOMPARE(manual.pageOf(chapters.at(1)), 2);
        QCOMPARE(manual.pageCount(), 2);
    }

    void contents_giveThePagesOfTheFinalLayout_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<int>("headings");

        QTest::newRow("fixture") << readFixture(QStringLiteral("chapters.md")) << 4;
        // Long enough that the layout, after the contents are numbered, would redo only its
        // beginning and leave the rest where it stood before.
        QString paragraph;
        for (int i = 0; i < 12; ++i)
            paragraph += QStringLiteral("Every switch of the chassis shows its state in the main window. ");
        QString longManual = QStringLiteral("# Long manual\n\n");
        for (int chapter = 1; chapter <= 8; ++chapter) {
            longManual += QStringLiteral("## Chapter %1\n\n").arg(chapter);
            for (int i = 0; i < chapter * 3; ++i)
                longManual += paragraph + QStringLiteral("\n\n");
            longManual += QStringLiteral("### Section %1.1\n\n").arg(chapter) + paragraph + QStringLiteral("\n\n");
        }
        QTest::newRow("long manual") << longManual << 16;
    }

    void contents_giveThePagesOfTheFinalLayout()
    {
        QFETCH(QString, markdown);
        QFETCH(int, headings);

        ManualDocument manual(markdown, fixtureFolder());
        QTextDocument& document = manual.document();
        QStringList listed;
        QList<int> listedOn;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block.text().contains(QLatin1Char('\t'))) {
                listed.append(block.text());
                listedOn.append(manual.pageOf(block));
            }
        }
        const int pages = manual.pageCount();

        // The layout from scratch, as a viewer of the finished document would make it.
        document.markContentsDirty(0, document.characterCount());
        QCOMPARE(manual.pageCount(), pages);
        QStringList expected;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const int level = block.blockFormat().headingLevel();
            if (level == 2 || level == 3)
                expected.append(block.text() + QLatin1Char('\t') + QString::number(manual.pageOf(block)));
        }
        QCOMPARE(expected.size(), headings);
        QCOMPARE(listed, expected);
        // The contents stand on their own page, behind the title page.
        QCOMPARE(listedOn, QList<int>(headings, 2));
    }

    void missingPicture_isReported()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        ManualDocument manual(QStringLiteral("# T\n\n## C\n\n![Gone](screenshots/gone.png)\n"), folder.path());
        QCOMPARE(manual.missingImages(), QStringList{QStringLiteral("screenshots/gone.png")});
    }
};

QTEST_MAIN(ManualLayoutTest)
#include "tst_manual_layout.moc"
