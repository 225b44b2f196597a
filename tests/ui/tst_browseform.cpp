/*
 * Drives a real BrowseForm with simulated keys and clicks on a temporary folder and checks what it
 * lists, what path it returns and which messages it raises. Each test builds its own
 * ChooserFixture, which creates the files first, opens the form on them and hands it a
 * ScriptedPrompt that records messages and supplies answers. The tests reach the controls by
 * object name and read the file list through its model. A list may fill or change some time after
 * the action that causes it, so list checks poll with the QTRY macros, while results and
 * visibility are checked at once.
 */
#include "fixtures/ControlLookup.h"
#include "fixtures/ScriptedPrompt.h"
#include "ui/files/BrowseForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// A folder with a few files and a sub-folder, and a chooser shown on it.
struct ChooserFixture {
    // The files exist before the form opens. Their names overlap on purpose: "abc" matches two of
    // them, "ab" three and "q" none, and "*.seq" picks one from each prefix group.
    ChooserFixture()
    {
        for (const char* name : {"abc", "abc.seq", "abd.txt", "xyz.seq"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            f.open(QIODevice::WriteOnly);
        }
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        // The form works with the fixture's own prompt, so any message it raises can be read back
        // from `prompt` and never waits for a person.
        form = std::make_unique<BrowseForm>(prompt, nullptr, dir.path());
        form->show();
    }
    template <typename W>
    W* child(const char* name, const std::source_location& where = std::source_location::current()) const
    {
        return control<W>(form.get(), QString::fromLatin1(name), where);
    }
    // The names the file list shows, in its order.
    QStringList listed() const
    {
        // Rows are read below the view's root index, so the result is what the view shows and not
        // everything its model may hold. Before the folder has been read the list can be empty,
        // which is why callers poll.
        QTreeView* list = child<QTreeView>("File1");
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            names << list->model()->index(row, 0, list->rootIndex()).data().toString();
        return names;
    }
    // Finds the row by its shown name and gives an invalid index when it is not listed. Tests use
    // that both to wait for a file to appear and to see it disappear. Look the index up again
    // after the list changes.
    QModelIndex entry(const QString& name) const
    {
        QTreeView* list = child<QTreeView>("File1");
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
            if (index.data().toString() == name)
                return index;
        }
        return {};
    }
    // Only builds the path; the file need not exist, so this also serves to check that a file was
    // not made.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void typeName(const QString& text) const { QTest::keyClicks(child<QLineEdit>("Text2"), text); }
    void clickOk() const { QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton); }

    // Members are destroyed in reverse order: the form goes first, then the prompt it was given,
    // then the folder with its files. Keep `form` last.
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    std::unique_ptr<BrowseForm> form;
};

// The comparisons are of ordered lists, so this also fixes the order of the names in the view.
const QStringList AllFiles{QStringLiteral("abc"), QStringLiteral("abc.seq"), QStringLiteral("abd.txt"),
                           QStringLiteral("xyz.seq")};

}

// The file chooser: what its lists show, what O.K gives, and what Delete does.
class TestBrowseForm : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheFolderWithEveryFile()
    {
        ChooserFixture f;
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Browse"));
        QCOMPARE(f.child<QLineEdit>("Text1")->text(), QStringLiteral("*.*"));
        // The label's text may be shortened, so the full folder is checked through its tool tip.
        QCOMPARE(f.child<QLabel>("Label4")->toolTip(), f.dir.path());
        QTRY_COMPARE(f.listed(), AllFiles);
    }

    void longPathIsShortenedToTheLabel()
    {
        QTemporaryDir dir;
        const QString deep = dir.filePath(QStringLiteral("a folder with a rather long name/and another one below it/"
                                                         "and a third level of folders/last"));
        QVERIFY(QDir().mkpath(deep));
        ScriptedPrompt prompt;
        BrowseForm form(prompt, nullptr, deep);
        form.show();
        // The label has its final width only once the window is laid out and shown; measuring
        // earlier would compare the text with a provisional size.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* label = control<QLabel>(&form, QStringLiteral("Label4"));
        QCOMPARE(label->toolTip(), deep);
        QVERIFY(label->text().endsWith(QStringLiteral("/last")));
        // Measures the text in the label's own font against the area inside its frame and margins,
        // and prints the shortened text on failure.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(label->text()));
    }

    void typingFilters_data()
    {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("name: files starting with the text")
            << QByteArray("Text2") << QStringLiteral("abc")
            << QStringList{QStringLiteral("abc"), QStringLiteral("abc.seq")};
        QTest::newRow("name: shorter text lists more")
            << QByteArray("Text2") << QStringLiteral("ab")
            << QStringList{QStringLiteral("abc"), QStringLiteral("abc.seq"), QStringLiteral("abd.txt")};
        QTest::newRow("name: nothing starts so") << QByteArray("Text2") << QStringLiteral("q") << QStringList{};
        QTest::newRow("pattern: one extension") << QByteArray("Text1") << QStringLiteral("*.seq")
                                                << QStringList{QStringLiteral("abc.seq"), QStringLiteral("xyz.seq")};
        // Typing the pattern the box already starts with must still list everything, including
        // "abc", which has no dot.
        QTest::newRow("pattern: back to every file") << QByteArray("Text1") << QStringLiteral("*.*") << AllFiles;
    }
    void typingFilters()
    {
        QFETCH(QByteArray, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        ChooserFixture f;
        // Waiting for the full list first matters most for the row that expects no files: an
        // unread folder is empty too and would pass without filtering.
        QTRY_COMPARE(f.listed(), AllFiles);
        QLineEdit* edit = f.child<QLineEdit>(box.constData());
        // Text1 starts with "*.*", so its content is selected for the typed keys to replace it.
        // Otherwise "*.seq" would be added to the old pattern.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTRY_COMPARE(f.listed(), expected);
    }

    // Enter in "Search File:" applies the pattern there; the chooser stays open and chooses nothing,
    // whatever the name box holds.
    void enterInThePatternBoxFilters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty name box") << QString() << QStringLiteral("*.seq")
                                        << QStringList{QStringLiteral("abc.seq"), QStringLiteral("xyz.seq")};
        QTest::newRow("a name in the name box")
            << QStringLiteral("abd.txt") << QStringLiteral("*.txt") << QStringList{QStringLiteral("abd.txt")};
    }
    void enterInThePatternBoxFilters()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        ChooserFixture f;
        QTRY_COMPARE(f.listed(), AllFiles);
        // Set before Enter is pressed, so that an Enter which wrongly reached O.K would return
        // abd.txt and fail the result check below.
        f.child<QLineEdit>("Text2")->setText(name);
        QLineEdit* edit = f.child<QLineEdit>("Text1");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, pattern);
        // A QDialog passes an unhandled Enter to its default button, so the visibility and result
        // checks that follow prove that this key press stops at the pattern box.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(f.form->isVisible());
        QCOMPARE(f.form->result(), QString());
        QTRY_COMPARE(f.listed(), expected);
        QCOMPARE(f.child<QLineEdit>("Text1")->text(), pattern);
    }

    void okGivesTheFolderAndTheName()
    {
        ChooserFixture f;
        f.typeName(QStringLiteral("new run.seq"));
        f.clickOk();
        QCOMPARE(f.form->result(), f.path("new run.seq"));
        // BrowseForm has its own result() that returns the path and hides the base one, so the
        // dialog code has to be asked for with QDialog:: in front.
        QCOMPARE(f.form->QDialog::result(), int(QDialog::Accepted));
        QVERIFY(f.form->isHidden());
        QVERIFY(f.prompt.shown.isEmpty());
        // The probe is gone again and the chosen file is not made by the chooser.
        QVERIFY(!QFileInfo::exists(f.path("new run.seq_")));
        QVERIFY(!QFileInfo::exists(f.path("new run.seq")));
    }

    void clickCopiesTheNameAndDoubleClickChooses()
    {
        ChooserFixture f;
        // The row must exist before its rectangle can be taken; an invalid index would give an
        // empty rectangle and the click would miss.
        QTRY_VERIFY(f.entry(QStringLiteral("abc.seq")).isValid());
        QTreeView* list = f.child<QTreeView>("File1");
        // visualRect() is in viewport coordinates, so the mouse events below go to the viewport
        // and not to the tree view itself.
        const QPoint at = list->visualRect(f.entry(QStringLiteral("abc.seq"))).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(f.child<QLineEdit>("Text2")->text(), QStringLiteral("abc.seq"));
        QVERIFY(f.form->isVisible());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(f.form->result(), f.path("abc.seq"));
        QVERIFY(f.form->isHidden());
    }

    void unusableNameKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("name");
        // The fixture makes "sub", so this path could be written; it is refused because the name
        // leads out of the folder shown.
        QTest::newRow("into a sub-folder") << QStringLiteral("sub/x.seq");
        QTest::newRow("out of the folder") << QStringLiteral("../x.seq");
        QTest::newRow("a folder's name") << QStringLiteral("sub");
        // 300 characters exceed the 255 that common file systems allow for one name.
        QTest::newRow("too long for the file system") << QString(300, QLatin1Char('n'));
    }
    void unusableNameKeepsTheWindowOpen()
    {
        QFETCH(QString, name);
        ChooserFixture f;
        f.typeName(name);
        f.clickOk();
        // Compares the whole list of messages, so a second message would fail as well. The text is
        // matched letter for letter, spelling included.
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("File Name is Ilegal")});
        // value(0) yields a default entry when no message was shown, so the check fails instead of
        // reading past the end.
        QCOMPARE(f.prompt.shown.value(0).icon, PromptIcon::Information);
        QCOMPARE(f.form->result(), QString());
        QVERIFY(f.form->isVisible());
    }

    void emptyNameOrCancelGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("O.K without a name") << QByteArray("Command1") << QString();
        QTest::newRow("Cancel with a name") << QByteArray("Command2") << QStringLiteral("abc.seq");
    }
    void emptyNameOrCancelGivesNothing()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, name);
        ChooserFixture f;
        // An empty name sends no keys, which leaves the box as the form opened it.
        f.typeName(name);
        QTest::mouseClick(f.child<QPushButton>(button.constData()), Qt::LeftButton);
        QCOMPARE(f.form->result(), QString());
        QVERIFY(f.form->isHidden());
        QVERIFY(f.prompt.shown.isEmpty());
    }

    void deleteKeyAsksFirst_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Yes deletes") << PromptAnswer::Yes << true;
        QTest::newRow("No keeps") << PromptAnswer::No << false;
    }
    void deleteKeyAsksFirst()
    {
        QFETCH(PromptAnswer, answer);
        QFETCH(bool, deleted);
        ChooserFixture f;
        QTRY_VERIFY(f.entry(QStringLiteral("abd.txt")).isValid());
        QTreeView* list = f.child<QTreeView>("File1");
        list->setFocus();
        list->setCurrentIndex(f.entry(QStringLiteral("abd.txt")));
        // The answer must be in place before the key press, because keyClick() delivers the event
        // directly and the question comes up inside that call.
        f.prompt.answers = {answer};
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("Delete Selected File?")});
        QCOMPARE(f.prompt.shown.value(0).icon, PromptIcon::Question);
        QCOMPARE(f.prompt.shown.value(0).buttons, PromptButtons::YesNo);
        // The file itself is checked at once, but the list is given time to follow. For "No" the
        // same lines check that both the file and its row remain.
        QCOMPARE(QFileInfo::exists(f.path("abd.txt")), !deleted);
        QTRY_COMPARE(f.entry(QStringLiteral("abd.txt")).isValid(), !deleted);
        QVERIFY(QFileInfo::exists(f.path("abc.seq")));
        QVERIFY(f.form->isVisible());
    }

    void choosingAVolume_data()
    {
        QTest::addColumn<bool>("usable");
        QTest::newRow("usable: its folders are shown") << true;
        QTest::newRow("unusable: back to the volume of the folder shown") << false;
    }
    void choosingAVolume()
    {
        QFETCH(bool, usable);
        ChooserFixture f;
        QTemporaryDir other;
        // "gone" is never created, so the unusable case offers a path that does not exist inside a
        // folder that does.
        const QString root = usable ? other.path() : other.filePath(QStringLiteral("gone"));
        auto* drives = f.child<QComboBox>("Drive1");
        const QString before = drives->currentText();
        // The added entry becomes the last one, which is what lets the End key below select it
        // whatever volumes this machine has.
        drives->addItem(root, root);
        drives->setFocus();
        QTest::keyClick(drives, Qt::Key_End);  // the operator picks the last volume
        QCOMPARE(f.form->folder(), usable ? root : f.dir.path());
        if (!usable)
            QCOMPARE(drives->currentText(), before);
    }

    void keyboardOnly()
    {
        ChooserFixture f;
        QTreeView* folders = f.child<QTreeView>("Dir1");
        // The sub-folder made by the fixture has to be listed before it can become the current
        // row.
        QTRY_VERIFY(folders->model()->rowCount(folders->rootIndex()) > 0);
        // Into the sub-folder with Enter: the chooser stays open and shows it.
        const QModelIndex sub = static_cast<QFileSystemModel*>(folders->model())->index(f.path("sub"));
        folders->setFocus();
        folders->setCurrentIndex(sub);
        QTest::keyClick(folders, Qt::Key_Return);
        QCOMPARE(f.form->folder(), f.path("sub"));
        QVERIFY(f.form->isVisible());
        // A name typed and Enter in the name box chooses it there.
        QLineEdit* name = f.child<QLineEdit>("Text2");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("a.seq"));
        QTest::keyClick(name, Qt::Key_Return);
        // The name is joined to the folder entered above, not to the one the form was opened on:
        // "a.seq" gives sub/a.seq.
        QCOMPARE(f.form->result(), f.dir.filePath(QStringLiteral("sub/a.seq")));
    }
};

// The test class is declared in this source file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(TestBrowseForm)
#include "tst_browseform.moc"
