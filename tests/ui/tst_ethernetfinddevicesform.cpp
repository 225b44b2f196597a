/*
 * Runs the network search window against a responder on loopback that plays the chassis, so
 * queries and replies travel over real sockets without any hardware. Each test builds its own
 * fixture, which agrees on free ports between the two sides before a window opens. Replies arrive
 * through the event loop, so tests wait for list entries before they select one, then check the
 * connection settings or the start window's fields. Where the start window opens the search
 * modally, a queued timer callback operates the dialog from inside its own event loop.
 */
#include "engine/ChassisSearch.h"
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/LoopbackDiscoveryResponder.h"
#include "ui/start/EthernetFindDevicesForm.h"
#include "ui/start/StartForm1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A core, the discovery on free ports and a responder playing two chassis on loopback.
struct SearchFixture {
    // The body runs once all members exist, so the responder already has its query port and both
    // replies are filled.
    SearchFixture()
    {
        qputenv("KVX2_DISCOVERY_ADDR", "127.0.0.1");
        qputenv("KVX2_PUBLIC_DIR", publicDir.path().toLocal8Bit());
        // A free reply port, fixed before any window binds it, so replies never miss the receiver.
        discovery.setPorts(responder.queryPort(), 0);
        // Port 0 lets the system choose a free port. It can be read only while the socket is
        // bound, and the socket is then closed so that the search window can bind the same number
        // itself.
        discovery.bindReceiver();
        const quint16 replyPort = discovery.receiverPort();
        discovery.closeReceiver();
        discovery.setPorts(responder.queryPort(), replyPort);
        // Both sides must agree on the number, or the replies would go to a port where nobody
        // listens.
        responder.setReplyPort(replyPort);
        responder.setReplies({first, second});
    }

    QTemporaryDir publicDir;
    CoreFixture f;
    // Takes references into the core, so it must be declared after the fixture that holds it:
    // members are built in this order and destroyed in reverse.
    ChassisSearch discovery{f.core.conn, f.core.prompt};
    LoopbackDiscoveryResponder responder;
    const QByteArray first = LoopbackDiscoveryResponder::chassisReply("KV-X24", "11111111", "127.0.0.1", 8080, 2323, 2222);
    // Written by hand without Telnet or SSH parts, to show what the list makes of a shorter reply:
    // Telnet falls back to 23 and SSH is left out.
    const QByteArray second = "Model Name: KV-X8\r\nSerial Number: 22222222\r\nIP Address=127.0.0.2  HTTP: 80\r\n";
};

// Closes a modal window left open by a failed check, so a failing test cannot hang.
void closeModalLater()
{
    // The timer also fires inside a dialog's nested event loop, which is what lets it end a
    // blocked call. After ten seconds with no modal window open it does nothing.
    QTimer::singleShot(10000, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
}

template <typename W>
W* child(QWidget* parent, const char* name, const std::source_location& where = std::source_location::current())
{
    // Passes the caller's location on, so the lookup is given the line in the test and not this
    // one.
    return control<W>(parent, QString::fromLatin1(name), where);
}

}

// The search window: it searches when opened, lists the chassis that answer and hands one over.
class TestEthernetFindDevicesForm : public QObject {
    Q_OBJECT
private slots:
    void listsBothChassisAndSelectsTheFirst();
    void entriesTellTheChassisApart_data();
    void entriesTellTheChassisApart();
    void firewallNoteFitsThePlatform();
    void selectWithoutEntryAsks();
    void searchAgainStartsAfresh();
    void startWindowTakesTheSelection();
    void cancelKeepsTheStartWindowFields();
};

void TestEthernetFindDevicesForm::listsBothChassisAndSelectsTheFirst()
{
    SearchFixture s;
    EthernetFindDevicesForm form(s.f.core, s.discovery);
    QCOMPARE(form.windowTitle(), QStringLiteral("Search Models on the Local Network"));
    QVERIFY(form.isModal());
    form.show();

    auto* list = child<QTreeWidget>(&form, "ListIP");
    // Keeps the event loop running until both replies are in; a plain comparison would look before
    // any datagram was handled.
    QTRY_COMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(s.responder.queries.size(), 1);
    QCOMPARE(s.responder.queryDestinations.value(0), QStringLiteral("127.255.255.255"));
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("127.0.0.1:8080 Telnet: 2323 SSH: 2222"));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("127.0.0.2:80 Telnet: 23"));
    // The first entry is chosen without any user action.
    QCOMPARE(list->currentItem(), list->topLevelItem(0));
    const QString results = child<QPlainTextEdit>(&form, "TextResults")->toPlainText();
    QVERIFY(results.contains(QStringLiteral("Serial Number: 11111111")));
    QVERIFY(results.contains(QStringLiteral("Serial Number: 22222222")));
    // Each reply is stored with a line break added. The second already ends in one, so a blank
    // line follows it.
    QCOMPARE(s.f.core.conn.DiscoveryText, QString::fromLatin1(s.first + "\r\n" + s.second + "\r\n"));

    // Choosing the second entry proves that Select uses the current one and not simply the first.
    // Its port 80 and the fallback 23 both reach the connection settings.
    list->setCurrentItem(list->topLevelItem(1));
    QTest::mouseClick(child<QPushButton>(&form, "CommandSelect"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(s.f.core.conn.EthIP, QStringLiteral("127.0.0.2"));
    QCOMPARE(s.f.core.conn.EthHttpPort, QStringLiteral("80"));
    QCOMPARE(s.f.core.conn.EthTelnetPort, QStringLiteral("23"));
    // Accepting the dialog must release the reply port.
    QVERIFY(!s.discovery.receiverBound());
}

// Chassis behind one address differ only in serial number and model: the list
// shows both beside each entry, and the results text points at the reply of the
// entry chosen, while Select still reads the entry as it always did.
void TestEthernetFindDevicesForm::entriesTellTheChassisApart_data()
{
    // Qt Test pairs this function with the test of the same name and runs that test once per row.
    // The row number is the position in the list after the reply without an address has been
    // dropped.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("httpPort");
    QTest::newRow("first reply") << 0 << "127.0.0.1:8080 Telnet: 2323 SSH: 2222" << "11111111" << "KV-X24" << "8080";
    QTest::newRow("second reply, same address") << 1 << "127.0.0.1:8081 Telnet: 2324 SSH: 2223" << "33333333"
                                                << "KV-X12" << "8081";
    QTest::newRow("reply without Telnet part") << 2 << "127.0.0.2:80 Telnet: 23" << "22222222" << "KV-X8" << "80";
}

void TestEthernetFindDevicesForm::entriesTellTheChassisApart()
{
    QFETCH(int, row);
    QFETCH(QString, entry);
    QFETCH(QString, serial);
    QFETCH(QString, model);
    QFETCH(QString, httpPort);
    SearchFixture s;
    const QByteArray sameAddress = LoopbackDiscoveryResponder::chassisReply("KV-X12", "33333333", "127.0.0.1", 8081, 2324, 2223);
    // A reply without an address names nothing to reach: it is dropped, neither listed nor shown.
    const QByteArray noAddress = "Model Name: KV-X4\r\nSerial Number: 44444444\r\n";
    s.responder.setReplies({s.first, noAddress, sameAddress, s.second});
    EthernetFindDevicesForm form(s.f.core, s.discovery);
    form.show();
    auto* list = child<QTreeWidget>(&form, "ListIP");
    QTRY_COMPARE(list->topLevelItemCount(), 3);
    auto* results = child<QPlainTextEdit>(&form, "TextResults");
    QVERIFY(!results->toPlainText().contains(QStringLiteral("44444444")));

    QTreeWidgetItem* item = list->topLevelItem(row);
    QCOMPARE(item->text(0), entry);
    const QStringList columns{list->headerItem()->text(0), list->headerItem()->text(1), list->headerItem()->text(2)};
    QCOMPARE(columns, QStringList({"Address", "Serial Number", "Model"}));
    QCOMPARE(item->text(1), serial);
    QCOMPARE(item->text(2), model);
    QVERIFY(!list->isColumnHidden(1));
    QVERIFY(!list->isColumnHidden(2));

    // For row 0 the entry is normally current already, so this call changes nothing and the mark
    // comes from the automatic selection.
    list->setCurrentItem(item);
    const QList<QTextEdit::ExtraSelection> marked = results->extraSelections();
    QCOMPARE(marked.size(), 1);
    // In selected text Qt puts a paragraph separator in place of each line break, so the checks
    // look only for text within one line.
    const QString markedText = marked.first().cursor.selectedText();
    QVERIFY2(markedText.contains(QStringLiteral("Serial Number: ") + serial), qPrintable(markedText));
    // Exactly one serial number means the mark covers a single reply and does not run into its
    // neighbour.
    QCOMPARE(markedText.count(QStringLiteral("Serial Number:")), 1);
    // The marked reply is the one in view.
    QVERIFY(results->cursorRect(marked.first().cursor).intersects(results->viewport()->rect()));

    QTest::mouseClick(child<QPushButton>(&form, "CommandSelect"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(s.f.core.conn.EthIP, entry.section(QLatin1Char(':'), 0, 0));
    QCOMPARE(s.f.core.conn.EthHttpPort, httpPort);
}

void TestEthernetFindDevicesForm::firewallNoteFitsThePlatform()
{
    SearchFixture s;
    s.responder.setReplies({});
    // The form is never shown here: the label has its text as soon as the form is built.
    EthernetFindDevicesForm form(s.f.core, s.discovery);
    QCOMPARE(child<QLabel>(&form, "LabelFirewall")->text(),
             QStringLiteral("Please note to allow UDP Ports 4950 & 4951 on your firewall !"));
}

void TestEthernetFindDevicesForm::selectWithoutEntryAsks()
{
    SearchFixture s;
    s.responder.setReplies({});
    EthernetFindDevicesForm form(s.f.core, s.discovery);
    form.show();
    // Waiting for the query shows that the search has started; with no replies set, the list stays
    // empty.
    QTRY_COMPARE(s.responder.queries.size(), 1);
    QTest::mouseClick(child<QPushButton>(&form, "CommandSelect"), Qt::LeftButton);
    // Select with nothing chosen asks the user through the recorded prompt and leaves the dialog
    // open.
    QCOMPARE(s.f.prompt.texts(), QStringList{QStringLiteral("Please select IP from the List")});
    QVERIFY(form.isVisible());
    QVERIFY(!form.entrySelected());
}

void TestEthernetFindDevicesForm::searchAgainStartsAfresh()
{
    SearchFixture s;
    EthernetFindDevicesForm form(s.f.core, s.discovery);
    form.show();
    auto* list = child<QTreeWidget>(&form, "ListIP");
    QTRY_COMPARE(list->topLevelItemCount(), 2);
    s.responder.setReplies({s.second});
    QTest::mouseClick(child<QPushButton>(&form, "CommandSearch"), Qt::LeftButton);
    // Checked without waiting: the click itself has to empty the list, before the new reply is
    // handled.
    QCOMPARE(list->topLevelItemCount(), 0);
    QTRY_COMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("127.0.0.2:80 Telnet: 23"));
    QCOMPARE(child<QPlainTextEdit>(&form, "TextResults")->toPlainText().count(QStringLiteral("Model Name:")), 1);
    // The replies of every search stay collected for the device list.
    QCOMPARE(s.f.core.conn.DiscoveryText.count(QStringLiteral("Model Name:")), 3);
}

void TestEthernetFindDevicesForm::startWindowTakesTheSelection()
{
    SearchFixture s;
    StartForm1 start(s.f.core, s.discovery);
    start.show();
    // A value that differs from the reply's 2222, so the later check proves it was overwritten.
    child<QLineEdit>(&start, "TextSshPort")->setText(QStringLiteral("22"));
    bool listed = false;
    closeModalLater();
    // searchNetwork() blocks until the dialog closes, so this step is queued beforehand and runs
    // in the dialog's event loop. A failed check in here leaves only the lambda, which is why the
    // flag is tested again outside.
    QTimer::singleShot(0, [&] {
        auto* search = qobject_cast<EthernetFindDevicesForm*>(QApplication::activeModalWidget());
        QVERIFY(search);
        auto* list = child<QTreeWidget>(search, "ListIP");
        QTRY_COMPARE(list->topLevelItemCount(), 2);
        listed = true;
        // The item's rectangle is in viewport coordinates, so the clicks go to the viewport and
        // not to the tree. The double click accepts the entry just as Select does.
        const QPoint first = list->visualItemRect(list->topLevelItem(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    });
    start.searchNetwork();
    QVERIFY(listed);
    QCOMPARE(child<QLineEdit>(&start, "TextIPAddress")->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(child<QLineEdit>(&start, "TextHttpPort")->text(), QStringLiteral("8080"));
    QCOMPARE(child<QLineEdit>(&start, "TextTelnetPort")->text(), QStringLiteral("2323"));
    QCOMPARE(child<QLineEdit>(&start, "TextSshPort")->text(), QStringLiteral("2222"));
    // Taking over a chassis fills in the fields but neither closes the start window nor requests
    // an exit.
    QVERIFY(start.isVisible());
    QVERIFY(!s.f.exit.requested());
    // Cleared while the start window still exists; it is destroyed at the end of the function,
    // before the fixture.
    s.f.core.conn.StartWindowOpen = False;
}

void TestEthernetFindDevicesForm::cancelKeepsTheStartWindowFields()
{
    SearchFixture s;
    StartForm1 start(s.f.core, s.discovery);
    start.show();
    // An address that neither reply carries, so any takeover from the search would show.
    child<QLineEdit>(&start, "TextIPAddress")->setText(QStringLiteral("10.0.0.5"));
    child<QLineEdit>(&start, "TextTelnetPort")->setText(QStringLiteral("2323"));
    bool cancelled = false;
    closeModalLater();
    QTimer::singleShot(0, [&] {
        auto* search = qobject_cast<EthernetFindDevicesForm*>(QApplication::activeModalWidget());
        QVERIFY(search);
        // No wait for replies: cancelling has to work at whatever point the search has reached.
        child<QPushButton>(search, "CommandCancel")->click();
        cancelled = true;
    });
    start.searchNetwork();
    // Shows that the callback found the dialog and reached its end, so the unchanged fields below
    // really follow from a cancel.
    QVERIFY(cancelled);
    QCOMPARE(child<QLineEdit>(&start, "TextIPAddress")->text(), QStringLiteral("10.0.0.5"));
    QCOMPARE(child<QLineEdit>(&start, "TextTelnetPort")->text(), QStringLiteral("2323"));
    s.f.core.conn.StartWindowOpen = False;
}

QTEST_MAIN(TestEthernetFindDevicesForm)
#include "tst_ethernetfinddevicesform.moc"
