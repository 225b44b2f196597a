// What the three programs say about their command lines: --help and --version
// answer without a display, a bad option is refused with the usage, and the
// manual pages name exactly the options that --help names.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// An exitCode of -1 stands for a run that timed out, never started or crashed. The rows expect 0
// or 2, so such a run fails at the exit code check.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// A name other than the first two gives the simulator's path, so a new program needs a branch of
// its own here.
QString programPath(const QString& program)
{
    if (program == QLatin1String("kvx2"))
        return QStringLiteral(KVX2_BIN_DIR "/kvx2");
    if (program == QLatin1String("kvx2ctl"))
        return QStringLiteral(KVX2_BIN_DIR "/kvx2ctl");
    return QStringLiteral(KVX2_BIN_DIR "/kvx2-sim");
}

// Without a display: kvx2 must answer these before its windows' toolkit starts.
Run runWithoutDisplay(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value such as offscreen would let a window toolkit start without
    // a display and hide that kvx2 starts it too early.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(programPath(program), arguments);
    Run run;
    // False on a timeout and also when the program could not be started. The second wait lets the
    // killed process end before QProcess is destroyed; the caller gets the default Run, without
    // any output read so far.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // After a crash exitCode() means nothing, so a crash is reported as -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Collects each long option once, however often the text names it. Both sides of the manual page
// comparison pass through here, so they are read by the same rule.
QSet<QString> longOptionsIn(const QString& text)
{
    // The lookbehind keeps a match from starting inside a word or a longer run of dashes.
    // "--http-port" is taken whole, "--style=fusion" gives "--style", and a bare "--" gives
    // nothing.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z0-9-]*"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : option.globalMatch(text))
        found.insert(m.captured());
    return found;
}

// The OPTIONS section of a manual page, as plain text.
QString manPageOptions(const QString& program)
{
    QFile page(QStringLiteral(KVX2_MAN_DIR "/") + program + QStringLiteral(".1"));
    // A page that cannot be opened gives empty text, so the comparison then lists every option of
    // --help as missing from the page.
    if (!page.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(page.readAll());
    // Manual pages write a literal dash as "\-": "\-\-http\-port" has to become "--http-port"
    // before options can be found in it.
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // Font switches must go as well: in "\fB--usb\fR" the B stands right before the dashes, and
    // the lookbehind in longOptionsIn() would reject the option.
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    const qsizetype start = text.indexOf(QStringLiteral("\n.SH OPTIONS"));
    // Searching from start + 1 passes over the OPTIONS heading itself. When OPTIONS is the last
    // section, end is -1 and mid() takes the rest of the page.
    const qsizetype end = start < 0 ? -1 : text.indexOf(QStringLiteral("\n.SH "), start + 1);
    return start < 0 ? QString() : text.mid(start, end < 0 ? -1 : end - start);
}

QString manPageTitleLine(const QString& program)
{
    QFile page(QStringLiteral(KVX2_MAN_DIR "/") + program + QStringLiteral(".1"));
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readLine()) : QString();
}

}

class TestCommandLineHelp : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void manPageAgreesWithHelp_data();
    void manPageAgreesWithHelp();
};

// An empty "out" or "err" is a demand, not a gap: every text starts with an empty one, so
// answers() also checks that the stream is empty exactly when its column is.
void TestCommandLineHelp::answers_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");  // the start of standard output
    QTest::addColumn<QString>("err");  // the start of standard error

    // The line break belongs to the expected text: only the start is compared, and without it a
    // longer version string would pass.
    const QString version = QStringLiteral(KVX2_VERSION "\n");
    QTest::newRow("kvx2 --help") << "kvx2" << QStringList{"--help"} << 0 << "Usage: kvx2 [--demo" << QString();
    // Covers both ways of giving a value, as the next argument and after "=". The word "offscreen"
    // must not be refused as an argument of kvx2's own.
    QTest::newRow("kvx2 -h beside Qt's options")
        << "kvx2" << QStringList{"-platform", "offscreen", "--style=fusion", "-h"} << 0 << "Usage: kvx2 [--demo" << QString();
    QTest::newRow("kvx2 --version") << "kvx2" << QStringList{"--version"} << 0 << "kvx2 " + version << QString();
    QTest::newRow("kvx2 bad option") << "kvx2" << QStringList{"--bogus"} << 2 << QString()
                                     << "kvx2: unknown option --bogus\nUsage: kvx2 [--demo";
    // Each option is valid alone; it is the combination that is refused.
    QTest::newRow("kvx2 two chassis") << "kvx2" << QStringList{"--demo", "--usb", "1"} << 2 << QString()
                                      << "kvx2: choose one of --demo, --usb and --host\nUsage: kvx2";
    QTest::newRow("kvx2ctl --help") << "kvx2ctl" << QStringList{"--help"} << 0 << "Usage: kvx2ctl [--demo" << QString();
    QTest::newRow("kvx2ctl --version") << "kvx2ctl" << QStringList{"--version"} << 0 << "kvx2ctl " + version << QString();
    // The valid action after the bad option must not run: standard output has to stay empty.
    // Unlike kvx2, this program points to --help instead of printing its usage.
    QTest::newRow("kvx2ctl bad option") << "kvx2ctl" << QStringList{"--bogus", "status"} << 2 << QString()
                                        << "kvx2ctl: unknown option --bogus\nTry 'kvx2ctl --help'\n";
    QTest::newRow("kvx2ctl -V") << "kvx2ctl" << QStringList{"-V"} << 0 << "kvx2ctl " + version << QString();
    QTest::newRow("kvx2-sim --help") << "kvx2-sim" << QStringList{"--help"} << 0 << "Usage: " << QString();
    QTest::newRow("kvx2-sim --version") << "kvx2-sim" << QStringList{"--version"} << 0 << "kvx2-sim " + version << QString();
}

void TestCommandLineHelp::answers()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Run run = runWithoutDisplay(program, arguments);
    QVERIFY2(run.exitCode == exitCode, qPrintable(QStringLiteral("exit %1, stderr: %2").arg(run.exitCode).arg(run.err)));
    QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
    QVERIFY2(run.err.startsWith(err), qPrintable(run.err));
    // A request goes to standard output alone; a refusal to standard error alone.
    QCOMPARE(run.out.isEmpty(), out.isEmpty());
    QCOMPARE(run.err.isEmpty(), err.isEmpty());
}

void TestCommandLineHelp::manPageAgreesWithHelp_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("kvx2") << "kvx2";
    QTest::newRow("kvx2ctl") << "kvx2ctl";
    QTest::newRow("kvx2-sim") << "kvx2-sim";
}

void TestCommandLineHelp::manPageAgreesWithHelp()
{
    QFETCH(QString, program);
    const Run help = runWithoutDisplay(program, {QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    const QSet<QString> helpOptions = longOptionsIn(help.out);
    const QSet<QString> pageOptions = longOptionsIn(manPageOptions(program));
    // Guards the comparison below: two empty sets would agree, and the test would pass without
    // having compared anything.
    QVERIFY2(helpOptions.contains(QStringLiteral("--help")), qPrintable(help.out));

    // subtract() changes the set it is called on, so each difference works on a copy and the
    // originals serve both directions.
    const QStringList onlyInHelp = QSet<QString>(helpOptions).subtract(pageOptions).values();
    const QStringList onlyInPage = QSet<QString>(pageOptions).subtract(helpOptions).values();
    QVERIFY2(onlyInHelp.isEmpty(), qPrintable(QStringLiteral("not in the manual page: ") + onlyInHelp.join(u' ')));
    QVERIFY2(onlyInPage.isEmpty(), qPrintable(QStringLiteral("not in --help: ") + onlyInPage.join(u' ')));

    // The quoted text starts with "kvx2" on all three pages, whichever program the page describes,
    // so a new version means changing each title line.
    QVERIFY2(manPageTitleLine(program).contains(QStringLiteral("\"kvx2 " KVX2_VERSION "\"")),
             qPrintable(manPageTitleLine(program)));
}

// Starts a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCommandLineHelp)
#include "tst_command_line_help.moc"
