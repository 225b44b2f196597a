/*
 * Runs the kvx2 program as a separate process and judges it from outside, by its exit code and by
 * what it prints. Each test makes its own CoreFixture, passes that fixture's folders to the child
 * through environment variables, starts it with one option and waits up to 30 seconds for the end.
 */
#include "fixtures/CoreFixture.h"

#include <QProcess>
#include <QtTest>

// kvx2 as a whole: its command line, the start window's checks run without
// showing it, and the main window drawn with the demo chassis.
class TestKvx2Start : public QObject {
    Q_OBJECT
private:
    static QProcessEnvironment environment(const CoreFixture& fx)
    {
        // Added to a copy of the system environment, so the child still finds what it inherits,
        // such as library paths.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KVX2_APP_DIR"), fx.appFolder());
        env.insert(QStringLiteral("KVX2_PUBLIC_DIR"), fx.appFolder() + QStringLiteral("/public"));
        env.insert(QStringLiteral("KVX2_QUIT_WHEN_DRAWN"), QStringLiteral("1"));
        return env;
    }

private slots:
    void demoOptionDrawsTheMainWindow()
    {
        CoreFixture fx(false);
        QProcess app;
        app.setProcessEnvironment(environment(fx));
        app.start(QStringLiteral(KVX2_BIN_DIR "/kvx2"), {QStringLiteral("--demo")});
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        // Only the text before the number is matched, as the time varies.
        QVERIFY2(app.readAllStandardOutput().contains("KVX2_DRAWN ms="), "the main window was not drawn");
    }

    void badOptionsAreRefusedWithUsage()
    {
        CoreFixture fx(false);
        QProcess app;
        app.setProcessEnvironment(environment(fx));
        app.start(QStringLiteral(KVX2_BIN_DIR "/kvx2"), {QStringLiteral("--no-such-option")});
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitCode(), 2);
        QVERIFY(app.readAllStandardError().contains("--demo"));
    }
};

QTEST_MAIN(TestKvx2Start)
#include "tst_kvx2_start.moc"
