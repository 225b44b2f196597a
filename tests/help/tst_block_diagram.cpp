/*
 * Checks how a model name is turned into a document path and what happens when there is none. Each
 * row creates files beneath a fresh application folder, sets the shown model and calls
 * BlockDiagram::open with a callback that records the path in place of a viewer. The outcome is
 * either one path handed over and no prompt, or one critical prompt and no path.
 */
#include "engine/help/BlockDiagram.h"
#include "fixtures/CoreFixture.h"

#include <QtTest>

// Which block diagram document the main window's button opens.
class TestBlockDiagram : public QObject {
    Q_OBJECT
private slots:
    void documentOfTheShownModel_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("opened");
        const QString pdf = QStringLiteral("images/KV-22SP6T-90_Block_Diagram.pdf");
        const QString jpg = QStringLiteral("images/KV-22SP6T-90_Block_Diagram.jpg");
        const QString model = QStringLiteral("KV-22SP6T-90");
        QTest::newRow("pdf only") << QStringList{pdf} << model << pdf;
        QTest::newRow("jpg only") << QStringList{jpg} << model << jpg;
        // The jpg is created first, so the pdf wins by preference and not by the order of
        // creation.
        QTest::newRow("both: the pdf") << QStringList{jpg, pdf} << model << pdf;
        QTest::newRow("neither") << QStringList{} << model << QString();
        QTest::newRow("another model's only")
            << QStringList{QStringLiteral("images/KV-8SPX_Block_Diagram.pdf")} << model << QString();
        // Writing a file "inside" makes a folder that bears the pdf's name. A path that merely
        // exists is not enough: it has to be a file, or the jpg is taken.
        QTest::newRow("a folder by the pdf's name: the jpg")
            << QStringList{pdf + QStringLiteral("/inside"), jpg} << model << jpg;
        // The model name comes from the chassis: it never leads out of the images folder.
        QTest::newRow("model name climbing out") << QStringList{QStringLiteral("images/KV-8SPX_Block_Diagram.pdf"),
                                                                QStringLiteral("settings/x_Block_Diagram.pdf")}
                                                 << QStringLiteral("../settings/x") << QString();
        // An empty name would form exactly this path, and the file is there. The prompt must still
        // come, so the empty name itself is refused.
        QTest::newRow("no model shown") << QStringList{QStringLiteral("images/_Block_Diagram.pdf")} << QString()
                                        << QString();
    }
    void documentOfTheShownModel()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, model);
        QFETCH(QString, opened);
        CoreFixture fx;
        for (const QString& file : present)
            fx.writeFile(file, "diagram");
        fx.core.display.setModelName(model);

        QStringList handed;
        BlockDiagram::open(fx.core, [&](const QString& path) { handed.append(path); });

        // An empty expectation stands for the refusal, where the callback must not have run at
        // all.
        if (opened.isEmpty()) {
            QCOMPARE(handed, QStringList());
            QCOMPARE(fx.prompt.texts(), QStringList{QStringLiteral("Block Diagram file not exist")});
            QCOMPARE(fx.prompt.shown.at(0).icon, PromptIcon::Critical);
            QCOMPARE(fx.prompt.shown.at(0).buttons, PromptButtons::Ok);
        } else {
            // The path handed over is absolute, application folder included, while the rows give
            // it relative to that folder.
            QCOMPARE(handed, QStringList{fx.appFolder() + QLatin1Char('/') + opened});
            QCOMPARE(fx.prompt.texts(), QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestBlockDiagram)
#include "tst_block_diagram.moc"
