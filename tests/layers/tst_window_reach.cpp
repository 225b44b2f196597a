#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QtTest>

// The windows reach a chassis only through the engine's operations: no window includes a link's
// header, calls one of the session's links, or sets the connection state itself, and none holds
// the whole session: a window takes the session's view and passes that on. An include against
// the layer order fails to build, but the engine's headers make the links visible to the
// windows, so this rule is read from the sources.
class TestWindowReach : public QObject {
    Q_OBJECT
private slots:
    void windowsKeepOff_data();
    void windowsKeepOff();
};

namespace {

QString windowSources()
{
    return QDir(QStringLiteral(KVX2_SETTINGS_SOURCE_DIR)).absoluteFilePath(QStringLiteral("../src/ui"));
}

// Every line of the window sources that `pattern` matches, as "file:line: text".
QStringList matchingLines(const QRegularExpression& pattern)
{
    QStringList found;
    const QDir root(windowSources());
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found << path + QStringLiteral(": cannot be read");
            continue;
        }
        QTextStream in(&file);
        int number = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++number;
            if (pattern.match(line).hasMatch())
                found << root.relativeFilePath(path) + QLatin1Char(':') + QString::number(number) + QStringLiteral(": ")
                        + line.trimmed();
        }
    }
    return found;
}

}

void TestWindowReach::windowsKeepOff_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("a link's header") << QStringLiteral(R"(^\s*#\s*include\s*[<"]link/)");
    QTest::newRow("the session's links") << QStringLiteral(R"(\bcore_?\s*\.\s*links\b)");
    QTest::newRow("the connection state set") << QStringLiteral(R"(\bconn\s*\.\s*\w+\s*([-+|&]?=(?!=)))");
    QTest::newRow("the whole session's header") << QStringLiteral(R"(^\s*#\s*include\s*[<"]engine/AppCore\.h[">])");
    QTest::newRow("the whole session") << QStringLiteral(R"(\bAppCore\b)");
    QTest::newRow("the whole session behind the view") << QStringLiteral(R"(\bcore_?\s*\.\s*session\s*\()");
}

void TestWindowReach::windowsKeepOff()
{
    QFETCH(QString, pattern);
    QVERIFY2(QDir(windowSources()).exists(), qPrintable(windowSources()));
    const QRegularExpression expression(pattern);
    QVERIFY(expression.isValid());
    const QStringList found = matchingLines(expression);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestWindowReach)
#include "tst_window_reach.moc"
