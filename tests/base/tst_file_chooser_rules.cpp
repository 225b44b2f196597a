/*
 * Checks how a search pattern or a typed name becomes file name filters, how folder and name are
 * joined, and which names chooseFile accepts. The filter tests run the produced wildcards over one
 * fixed list of names through listed, so they compare what an operator would see and not the
 * wildcard texts. The choosing and probe tests work in temporary folders, and also check that
 * asking whether a file can be created leaves nothing behind and harms nothing already there.
 */
#include "base/FileChooserRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace FileChooserRules;

namespace {

// Which of `names` the name filters let through, as the file list applies them (case-insensitive).
QStringList listed(const QStringList& filters, const QStringList& names)
{
    QStringList out;
    for (const QString& n : names) {
        for (const QString& f : filters) {
            // The converted expression is anchored at both ends, so a filter has to cover the
            // whole name: "abc.*" does not let "xabc.seq" through.
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(f),
                                        QRegularExpression::CaseInsensitiveOption);
            if (re.match(n).hasMatch()) {
                out << n;
                // One matching filter is enough; going on would list a name twice when two filters
                // match it.
                break;
            }
        }
    }
    return out;
}

// Each kind of name tells two rules apart: "xabc.seq" a prefix from a substring, "ABCD.txt" upper
// from lower case, "readme" a name without extension, and the star and bracket names a literal
// character from a wildcard. Expected lists keep this order.
const QStringList SomeNames{QStringLiteral("abc"),      QStringLiteral("abc.seq"), QStringLiteral("ABCD.txt"),
                            QStringLiteral("xabc.seq"), QStringLiteral("readme"),  QStringLiteral("a*b.seq"),
                            QStringLiteral("a[1].seq"), QStringLiteral(".hidden")};

// Creates or overwrites the file; false if it cannot be opened or not all bytes are accepted.
bool touch(const QString& path, const QByteArray& content = "kept")
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

}

// The chooser's rules that need no window: its name filters, its paths and its usability probe.
class TestFileChooserRules : public QObject {
    Q_OBJECT
private slots:
    void searchPatternFilters_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        // Taken literally, this wildcard needs a dot and would drop "abc" and "readme".
        QTest::newRow("star dot star lists every file") << QStringLiteral("*.*") << SomeNames;
        // The pattern is two blanks, so blanks alone have to count as empty.
        QTest::newRow("empty lists every file") << QStringLiteral("  ") << SomeNames;
        QTest::newRow("one extension") << QStringLiteral("*.seq")
                                       << QStringList{QStringLiteral("abc.seq"), QStringLiteral("xabc.seq"),
                                                      QStringLiteral("a*b.seq"), QStringLiteral("a[1].seq")};
        QTest::newRow("any extension keeps names without one")
            << QStringLiteral("abc*.*")
            << QStringList{QStringLiteral("abc"), QStringLiteral("abc.seq"), QStringLiteral("ABCD.txt")};
        // "ABCD.txt" is missing here because only the extension is open, not the rest of the name.
        QTest::newRow("exact name with any extension")
            << QStringLiteral("abc.*") << QStringList{QStringLiteral("abc"), QStringLiteral("abc.seq")};
    }
    void searchPatternFilters()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        QCOMPARE(listed(namePatterns(pattern), SomeNames), expected);
    }

    void typedNameFilters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("names starting with abc, with or without extension")
            << QStringLiteral("abc")
            << QStringList{QStringLiteral("abc"), QStringLiteral("abc.seq"), QStringLiteral("ABCD.txt")};
        QTest::newRow("nothing typed lists every file") << QString() << SomeNames;
        // As a wildcard this star would also list "abc", "abc.seq", "ABCD.txt" and "a[1].seq".
        QTest::newRow("a typed star is a star") << QStringLiteral("a*") << QStringList{QStringLiteral("a*b.seq")};
        QTest::newRow("a typed bracket is a bracket")
            << QStringLiteral("a[1") << QStringList{QStringLiteral("a[1].seq")};
        // As a wildcard the question mark would stand for the "c" of "abc"; as plain text it is in
        // none of the names.
        QTest::newRow("a typed question mark is one") << QStringLiteral("ab?") << QStringList{};
    }
    void typedNameFilters()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QCOMPARE(listed(namesStartingWith(typed), SomeNames), expected);
    }

    void joining_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("separator added") << QStringLiteral("/home/op") << QStringLiteral("a.seq")
                                         << QStringLiteral("/home/op/a.seq");
        QTest::newRow("separator kept") << QStringLiteral("/home/op/") << QStringLiteral("a.seq")
                                        << QStringLiteral("/home/op/a.seq");
        QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("a.seq") << QStringLiteral("/a.seq");
    }
    void joining()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(joinFolderAndName(folder, name), path);
    }

    void choosing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("outcome");
        // The outcomes travel as int, so the nested enum needs no metatype for the test table.
        const int usable = int(Choice::Outcome::Usable);
        const int illegal = int(Choice::Outcome::Illegal);
        QTest::newRow("empty name") << QString() << int(Choice::Outcome::NoName);
        QTest::newRow("plain name") << QStringLiteral("run1.seq") << usable;
        QTest::newRow("name with spaces") << QStringLiteral("my run.seq") << usable;
        QTest::newRow("existing file") << QStringLiteral("kept.seq") << usable;
        QTest::newRow("into a sub-folder") << QStringLiteral("sub/x.seq") << illegal;
        QTest::newRow("out of the folder") << QStringLiteral("../x.seq") << illegal;
        QTest::newRow("parent folder") << QStringLiteral("..") << illegal;
        QTest::newRow("this folder") << QStringLiteral(".") << illegal;
        // choosing() creates this folder beforehand, so the name is well formed but already taken
        // by a directory.
        QTest::newRow("a folder's name") << QStringLiteral("sub") << illegal;
        QTest::newRow("NUL in the name") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << illegal;
        // 300 characters exceed the 255 bytes that common file systems allow for one name.
        QTest::newRow("name too long") << QString(300, QLatin1Char('n')) << illegal;
    }
    void choosing()
    {
        QFETCH(QString, name);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(touch(dir.filePath(QStringLiteral("kept.seq"))));
        const Choice c = chooseFile(dir.path(), name);
        QCOMPARE(int(c.outcome), outcome);
        // A path is handed out only with Usable; for each other outcome it has to be empty.
        QCOMPARE(c.path, outcome == int(Choice::Outcome::Usable) ? dir.path() + QLatin1Char('/') + name : QString());
        // The probe leaves the folder as it found it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("kept.seq"), QStringLiteral("sub")}));
    }

    void probeNeverRemovesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.seq"));
        // The file stands at the chosen path plus an underscore, "run.seq_", and its content
        // differs from touch's default so that a rewritten file would show.
        QVERIFY(touch(path + QLatin1Char('_'), "operator data"));
        // The neighbour must not make the answer negative, since "run.seq" itself is still free.
        QVERIFY(canCreateFileAt(path));
        QFile kept(path + QLatin1Char('_'));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("operator data"));
    }

    void probeNeverFollowsALink()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target"));
        const QString path = dir.filePath(QStringLiteral("run.seq"));
        // Opening this link for creation would bring the missing target into being, which is how a
        // followed link would show.
        QVERIFY(QFile::link(target, path + QLatin1Char('_')));  // dangling
        // The answer does not matter here, only what the call leaves on disk.
        canCreateFileAt(path);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFileInfo(path + QLatin1Char('_')).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestFileChooserRules)
#include "tst_file_chooser_rules.moc"
