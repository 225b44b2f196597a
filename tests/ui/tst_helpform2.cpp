/*
 * Builds the help window for different model names and checks its title, its fixed frame and the
 * text it offers. Child widgets are fetched by object name through control(). Placement is checked
 * apart from the window, by handing screen and frame rectangles to the static placeOn(). The tests
 * about visibility and scroll bars show the window and wait for it first, as the layout is settled
 * only then.
 */
#include "fixtures/ControlLookup.h"
#include "ui/help/HelpForm2.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

// The command summary window: its title, its place on the screen and its text.
class TestHelpForm2 : public QObject {
    Q_OBJECT
private slots:
    // The model filter goes into the title as given, whether it is the bare "KV" or a full model
    // name.
    void titleNamesTheModel_data()
    {
        QTest::addColumn<QString>("modelFilter");
        QTest::addColumn<QString>("title");
        QTest::newRow("no model yet") << QStringLiteral("KV") << QStringLiteral("KV  Help      ( Ver. A3X11 )");
        QTest::newRow("a known model") << QStringLiteral("KV-22SP6T-90")
                                       << QStringLiteral("KV-22SP6T-90  Help      ( Ver. A3X11 )");
    }
    void titleNamesTheModel()
    {
        QFETCH(QString, modelFilter);
        QFETCH(QString, title);
        HelpForm2 form(modelFilter);
        QCOMPARE(form.windowTitle(), title);
        // The caption of the window and the label inside it must carry the same text.
        QCOMPARE(control<QLabel>(&form, QStringLiteral("Label2"))->text(), title);
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("origin");
        // 2000 twips are 133 pixels below the centred position.
        QTest::newRow("centred, then lower") << QRect(0, 0, 1024, 768) << QSize(500, 400) << QPoint(262, 184 + 133);
        // The offset of the screen is added to the centring: x is 1920 + (1280 - 480) / 2 = 2320
        // and y is 100 + (1024 - 424) / 2 + 133 = 533.
        QTest::newRow("second screen") << QRect(1920, 100, 1280, 1024) << QSize(480, 424)
                                       << QPoint(1920 + 400, 100 + 300 + 133);
        // Centred and lowered, the top would be at 50 + 133 = 183 and the bottom at 683, past 600,
        // so the window moves up to 600 - 500 = 100.
        QTest::newRow("bottom kept on a small screen") << QRect(0, 0, 800, 600) << QSize(500, 500) << QPoint(150, 100);
        // Keeping the bottom on the screen would put the top at 600 - 700 = -100; the top wins and
        // stays at 0, so the title bar can be reached.
        QTest::newRow("taller than the screen: top kept") << QRect(0, 0, 800, 600) << QSize(500, 700) << QPoint(150, 0);
    }
    void placement()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, frame);
        QFETCH(QPoint, origin);
        QCOMPARE(HelpForm2::placeOn(screen, frame), origin);
    }

    void fixedWindowWithoutMinimiseOrMaximise()
    {
        HelpForm2 form(QStringLiteral("KV"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!form.isModal());
    }

    void textIsReadOnlyAndFitsAcross()
    {
        HelpForm2 form(QStringLiteral("KV"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* help = control<QPlainTextEdit>(&form, QStringLiteral("TextHelp"));
        QVERIFY(help->isReadOnly());
        QVERIFY(help->toPlainText().startsWith(QStringLiteral("Switching commands:")));
        // Picks the lines that consist of nothing but twenty or more dashes, the fences between
        // the sections.
        const QStringList separators =
            help->toPlainText().split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^-{20,}$")));
        // A maximum of 0 on the horizontal bar, checked next, means that there is nothing to
        // scroll sideways.
        QVERIFY(separators.size() >= 5);
        // No line runs past the right edge.
        QCOMPARE(help->horizontalScrollBar()->maximum(), 0);
        // isVisible() is true only when the parents are shown too, so this check needs the form on
        // the screen.
        QVERIFY(help->verticalScrollBar()->isVisible());
    }

    // The ranges differ in where they start: SPDT and MTS begin at 1, while the SPnT types also
    // accept 0.
    void textCoversEverySwitchType_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("range");
        QTest::newRow("SPDT") << ":SPDT:X:State:Y"
                              << ":SPDT:X:State?"
                              << "1 or 2";
        QTest::newRow("MTS") << ":MTS:X:State:Y"
                             << ":MTS:X:State?"
                             << "1 or 2";
        QTest::newRow("SP8T") << ":SP8T:X:State:Y"
                              << ":SP8T:X:State?"
                              << "0 to 8";
        QTest::newRow("SP4T") << ":SP4T:X:State:Y"
                              << ":SP4T:X:State?"
                              << "0 to 4";
        QTest::newRow("SP6T") << ":SP6T:X:State:Y"
                              << ":SP6T:X:State?"
                              << "0 to 6";
    }
    void textCoversEverySwitchType()
    {
        QFETCH(QString, set);
        QFETCH(QString, query);
        QFETCH(QString, range);
        HelpForm2 form(QStringLiteral("KV"));
        // The form is never shown here, so the text has to be in place once the constructor
        // returns.
        const QString text = control<QPlainTextEdit>(&form, QStringLiteral("TextHelp"))->toPlainText();
        // The set command and its range share a line; sections are fenced by dashes.
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Finds the first line with the set command. The query cannot match by mistake, since it
        // has "?" where the command has ":Y".
        const auto setLine =
            std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(set); });
        // Has to come before the iterator is used; QVERIFY leaves the test when the command was
        // not found.
        QVERIFY(setLine != lines.end());
        QVERIFY2(setLine->contains(range), qPrintable(*setLine));
        QVERIFY(text.contains(query));
        for (const char* shortcut : {":C1=2", ":C4=0", ":CA1=3", ":CB7=2"})
            QVERIFY(text.contains(QLatin1String(shortcut)));
    }
};

QTEST_MAIN(TestHelpForm2)
#include "tst_helpform2.moc"
