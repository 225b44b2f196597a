#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/DesktopViewerStandIn.h"
#include "ui/common/WindowPlacement.h"
#include "ui/help/HelpForm.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

// The help window: its captions, the read-me it shows and the manual button.
class TestHelpForm : public QObject {
    Q_OBJECT
private slots:
    void captionsNameTheModel_data()
    {
        QTest::addColumn<QString>("modelFilter");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("manual");
        // Without a model the filter is just the family prefix "KV", and the captions use it as it
        // stands.
        QTest::newRow("no model yet") << "KV"
                                      << "KV  Help      ( Ver. A3X11 )"
                                      << "KV Manual Guide";
        QTest::newRow("a known model") << "KV-22SP6T-90"
                                       << "KV-22SP6T-90  Help      ( Ver. A3X11 )"
                                       << "KV-22SP6T-90 Manual Guide";
    }
    // The window title and Label2 carry the same text, and both have to follow a change of model,
    // as does the button.
    void captionsNameTheModel()
    {
        QFETCH(QString, modelFilter);
        QFETCH(QString, title);
        QFETCH(QString, manual);
        CoreFixture fx;
        // Has to come before the form is built, which takes its first captions from here.
        fx.core.conn.ModelFilter = modelFilter;
        HelpForm form(fx.core);
        QCOMPARE(form.windowTitle(), title);
        QCOMPARE(control<QLabel>(&form, QStringLiteral("Label2"))->text(), title);
        QCOMPARE(control<QLabel>(&form, QStringLiteral("Label1"))->text(), QStringLiteral("Read Me"));
        QCOMPARE(control<QPushButton>(&form, QStringLiteral("CommandButton1"))->text(), manual);
        QVERIFY(!form.isModal());

        // A chassis model known later: the window says so when told.
        form.setModelFilter(QStringLiteral("KV-8SPX"));
        QCOMPARE(form.windowTitle(), QStringLiteral("KV-8SPX  Help      ( Ver. A3X11 )"));
        QCOMPARE(control<QLabel>(&form, QStringLiteral("Label2"))->text(), form.windowTitle());
        QCOMPARE(control<QPushButton>(&form, QStringLiteral("CommandButton1"))->text(),
                 QStringLiteral("KV-8SPX Manual Guide"));
    }

    void showsTheReadMe()
    {
        CoreFixture fx;
        // Latin-1, like every settings file: the micro sign is byte B5.
        fx.writeFile(QStringLiteral("settings/ReadMe.txt"), "Read me first\r\nDwell times in \xb5s\r\n");
        HelpForm form(fx.core);
        // The lookup is by type as well as name, so replacing the text box with another widget
        // class breaks this test.
        auto* text = control<QPlainTextEdit>(&form, QStringLiteral("TextHelp"));
        // The box holds lines, whatever ends them in the file.
        QCOMPARE(text->toPlainText(), QStringLiteral("Read me first\nDwell times in \u00b5s\n"));
        QVERIFY(text->isReadOnly());
        // The log line carries the full path from the core's paths, so it also shows which file
        // was loaded.
        QVERIFY(fx.logText().contains(QStringLiteral("Configurations loaded from file: ") + fx.core.paths.ReadMeFile));
    }

    void missingReadMeLeavesTheTextEmpty()
    {
        CoreFixture fx;
        // remove() succeeds only if the file was there, which confirms that the fixture supplies a
        // read-me and that this test really takes it away.
        QVERIFY(QFile::remove(fx.core.paths.ReadMeFile));
        HelpForm form(fx.core);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(control<QPlainTextEdit>(&form, QStringLiteral("TextHelp"))->toPlainText(), QString());
        QVERIFY(fx.logText().contains(QStringLiteral("Error: Configuration file:") + fx.core.paths.ReadMeFile
                                      + QStringLiteral(" Not found!")));
        // A missing read-me is a matter for the log alone; the operator gets no prompt.
        QCOMPARE(fx.prompt.texts(), QStringList());
    }

    // The installed read-me lines its columns up with spaces: every line fits across unbroken.
    void installedReadMeFitsAcross()
    {
        CoreFixture fx;
        HelpForm form(fx.core);
        form.show();
        // Lines are laid out for the width of the text box, so they can be counted only once the
        // window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* text = control<QPlainTextEdit>(&form, QStringLiteral("TextHelp"));
        // Makes sure the real read-me was loaded. With an empty box the line check below would
        // pass without checking anything.
        QVERIFY(text->toPlainText().size() > 1000);
        // Columns made of spaces line up only in a fixed-pitch font. Either the font asks for one,
        // or the font that the system really picked is one.
        QVERIFY(text->font().fixedPitch() || QFontInfo(text->font()).fixedPitch());
        // Each text block is one line of the file. A layout of more than one line would mean that
        // it was wrapped, which breaks the columns.
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
            QVERIFY2(block.layout()->lineCount() <= 1, qPrintable(block.text()));
        // The read-me is longer than the box, so it has to scroll, and the next check asks for
        // room for at least twenty lines.
        QVERIFY(text->verticalScrollBar()->isVisible());
        QVERIFY(text->height() >= text->fontMetrics().lineSpacing() * 20);
        auto* manual = control<QPushButton>(&form, QStringLiteral("CommandButton1"));
        // The caption contains the model name, so the button must be wide enough to show it whole.
        QVERIFY(manual->width() >= manual->sizeHint().width());
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("origin");
        // Half of what is left over on each axis: (1024 - 500) / 2 = 262 and (768 - 400) / 2 =
        // 184.
        QTest::newRow("centred") << QRect(0, 0, 1024, 768) << QSize(500, 400) << QPoint(262, 184);
        // The screen's own corner is added to the offset: (1280 - 480) / 2 = 400 across and (1024
        // - 424) / 2 = 300 down, counted from 1920, 100.
        QTest::newRow("second screen") << QRect(1920, 100, 1280, 1024) << QSize(480, 424)
                                       << QPoint(1920 + 400, 100 + 300);
        // Plain centring would give (800 - 900) / 2 = -50 on both axes and push the title bar off
        // the screen, so the result stops at the screen's corner.
        QTest::newRow("larger than the screen: corner kept on it")
            << QRect(0, 0, 800, 600) << QSize(900, 700) << QPoint(0, 0);
    }
    void placement()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, frame);
        QFETCH(QPoint, origin);
        QCOMPARE(WindowPlacement::centredOn(screen, frame), origin);
    }

    // The manual goes to the desktop's viewer, present or not: a missing one is the viewer's to report.
    void manualButtonHandsTheManualToTheDesktop_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << true;
        QTest::newRow("missing") << false;
    }
    void manualButtonHandsTheManualToTheDesktop()
    {
        QFETCH(bool, installed);
        CoreFixture fx;
        if (installed)
            fx.writeFile(QStringLiteral("settings/KVX2 Manual.pdf"), "%PDF-1.4\n");
        // Guards the setup: in the "missing" row no manual may come with the fixture.
        QCOMPARE(QFile::exists(fx.core.paths.ManualFile), installed);
        HelpForm form(fx.core);
        // Must be in place before the click and live until after it, or the request would go to
        // the real desktop.
        DesktopViewerStandIn desktop;
        QTest::mouseClick(control<QPushButton>(&form, QStringLiteral("CommandButton1")), Qt::LeftButton);
        // One request with the same path in both rows: the button does not look whether the file
        // exists, and shows no prompt of its own.
        QCOMPARE(desktop.opened, QStringList{fx.appFolder() + QStringLiteral("/settings/KVX2 Manual.pdf")});
        QCOMPARE(fx.prompt.texts(), QStringList());
    }

    // No viewer on this desktop: the operator learns where the manual is, to open it by hand.
    void manualNotOpenedNamesTheFile()
    {
        CoreFixture fx;
        HelpForm form(fx.core);
        DesktopViewerStandIn desktop(DesktopViewerStandIn::Refusing);
        QTest::mouseClick(control<QPushButton>(&form, QStringLiteral("CommandButton1")), Qt::LeftButton);
        QCOMPARE(fx.prompt.shown.size(), 1);
        // The prompt shows the path with the platform's separators, so the expected path is
        // converted before the search.
        QVERIFY2(fx.prompt.shown.at(0).text.contains(QDir::toNativeSeparators(fx.core.paths.ManualFile)),
                 qPrintable(fx.prompt.shown.at(0).text));
        QCOMPARE(fx.prompt.shown.at(0).icon, PromptIcon::Exclamation);
    }
};

QTEST_MAIN(TestHelpForm)
#include "tst_helpform.moc"
