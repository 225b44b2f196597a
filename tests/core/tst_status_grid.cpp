// Status refresh: queries per slot, reply parsing, the grid rows, and the demo grids.
#include "engine/ChassisConfigReader.h"
#include "engine/ChassisLoss.h"
#include "engine/StatusRefresh.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"
#include "model/Palette.h"

#include <QtTest>

namespace {

// A chassis over Ethernet with the given slot codes and scripted replies.
struct RefreshCore : CoreFixture {
    // Stands at the far end of the links: tests script its answers in replies and otherwise, and
    // read back in sent what it was asked.
    FakeChassis chassis;

    // Takes the slot codes separated by semicolons, one per slot from slot 1: "11;1" gives an SP6T
    // in slot 1 and an SPDT in slot 2. The configuration is read here, so a test starts with known
    // slot types but has not yet run a refresh.
    explicit RefreshCore(const QString& codes, qint16 protocol = ProtocolHttp)
    {
        // The links must lead to the fake chassis before the configuration is read, because that
        // query already travels over them.
        chassis.attachTo(core.links);
        core.conn.EthernetMode = True;
        core.conn.IsConnected = True;
        chassis.replies.insert(QStringLiteral(":Config:App?"), QStringLiteral("APP=") + codes);
        ReadChassisConfig(core);
        // Set only after the configuration is read, so the protocol under test affects the refresh
        // and not the setup.
        core.links.eth().PreferedProtocol = protocol;
        // Forgets the configuration query, so that tests can compare sent with the exact queries
        // of a refresh.
        chassis.sent.clear();
    }
    // Slots count from 1 and rows from 0. The row must exist, so call this only after a refresh
    // has filled the grid.
    QStringList row(int slot) const { return core.statusGrid.rows().at(slot - 1); }
};

}

// Each refresh test scripts a chassis, runs UpdateStatusGrid and then checks up to four things:
// the queries sent, the rows shown, which rows are marked current, and the outcome or problem
// text. The order of the queries matters as much as the rows, because it shows where a refresh
// stopped. Demo tests use a plain CoreFixture, as they need no chassis.
class StatusGridTest : public QObject {
    Q_OBJECT
private slots:
    void parsesStateAndCounter_data();
    void parsesStateAndCounter();
    void stateZeroAsksNoCounter();
    void ampCounterIsAlwaysAsked();
    void unusableRepliesLeaveOnlyTheirSlot();
    void moreSlotsThanSwitchRecords();
    void rowsFillAsTheirSlotsAreRead();
    void problemNamesTheLinkThatDidNotAnswer_data();
    void problemNamesTheLinkThatDidNotAnswer();
    void emptySlotsAreNoProblem_data();
    void emptySlotsAreNoProblem();
    void unrecognizedStateFollowsTheRefreshRule_data();
    void unrecognizedStateFollowsTheRefreshRule();
    void silentChassisIsGivenUpAtOnce_data();
    void silentChassisIsGivenUpAtOnce();
    void cancelStopsAfterTheExchangeUnderWay_data();
    void cancelStopsAfterTheExchangeUnderWay();
    void telnetRefreshTravelsOverHttp_data();
    void telnetRefreshTravelsOverHttp();
    void twoGroupModelAddressing();
    void nothingWithoutAChassis();
    void chassisReadAgainAfterALossIsNoLongerLastKnown();
    void emptyConfigurationShowsHeadersOnly();
    void demoGrid();
    void demoFanGrid();
};

void StatusGridTest::parsesStateAndCounter_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stateReply");
    QTest::addColumn<QString>("counterReply");
    QTest::addColumn<QStringList>("row");
    // The counter reply has one field per port, and the state picks the field: state 3 takes the
    // third, 30.
    QTest::newRow("sp6t position 3") << "11"
                                     << "3"
                                     << "10;20;30;40;50;60"
                                     << QStringList{"01", "SP6T : 1", "SP6T", "3", "Port 3", "30"};
    // The label of this type has no space after the colon, and the comparison is exact.
    QTest::newRow("sp8t position 8") << "12"
                                     << "8"
                                     << "1;2;3;4;5;6;7;8" << QStringList{"01", "SP8T :1", "SP8T", "8", "Port 8", "8"};
    // Only the part after the colon is the state, so "STATE:2" gives port 2 and the second counter
    // field, 6.
    QTest::newRow("sp4t state after colon") << "4"
                                            << "STATE:2"
                                            << "5;6;7;8" << QStringList{"01", "SP4T : 1", "SP4T", "2", "Port 2", "6"};
    // An SPDT has one count for the whole switch, so the reply is shown as it is, whatever the
    // state.
    QTest::newRow("spdt whole counter") << "1"
                                        << "2"
                                        << "1234" << QStringList{"01", "SPDT : 1", "SPDT", "2", "Port 2", "1234"};
    // The attenuation stands in the state column with its fraction, the port stays empty and the
    // count is a dash.
    QTest::newRow("pellan attenuation") << "8"
                                        << "ATT:31.75"
                                        << "unused" << QStringList{"01", "PELLAN : 1", "PELLAN", "31.75", "", "-"};
    QTest::newRow("mts 55") << "55"
                            << "1"
                            << "77" << QStringList{"01", "MTS : 1", "MTS", "1", "1<>2 / 3<>4", "77"};
}

void StatusGridTest::parsesStateAndCounter()
{
    QFETCH(QString, code);
    QFETCH(QString, stateReply);
    QFETCH(QString, counterReply);
    QFETCH(QStringList, row);
    RefreshCore f(code);
    const QString type = f.core.chassis.typeOf(1);
    // The query is built from the type found in the configuration, so a code mapped to the wrong
    // type leaves its query unanswered and fails the row.
    f.chassis.replies.insert(QLatin1Char(':') + type + QStringLiteral(":1:STATE?"), stateReply);
    // Scripted for every type, but only a PELLAN asks it. The STATE and SCOUNTER replies set for a
    // PELLAN stay unused in turn, as the check at the end shows.
    f.chassis.replies.insert(QStringLiteral(":PELLAN:1:ATT?"), stateReply);
    f.chassis.replies.insert(QLatin1Char(':') + type + QStringLiteral(":1:SCOUNTER?"), counterReply);

    UpdateStatusGrid(f.core);
    QCOMPARE(f.row(1), row);
    // The switch record holds a whole number, so an attenuation of 31.75 is kept there as 32 while
    // the grid shows the exact value.
    QCOMPARE(f.core.chassis.Switches(1).CurrentState, qint16(qRound(row.at(3).toDouble())));
    if (type == QLatin1String("PELLAN"))
        QCOMPARE(f.chassis.sent, QStringList{":PELLAN:1:ATT?"});
}

// In state 0 no port is connected, so there is no counter field to choose. The counter query is
// left out and the count is a dash.
void StatusGridTest::stateZeroAsksNoCounter()
{
    RefreshCore f(QStringLiteral("4"));
    f.chassis.replies.insert(QStringLiteral(":SP4T:1:STATE?"), QStringLiteral("0"));
    UpdateStatusGrid(f.core);
    QCOMPARE(f.chassis.sent, QStringList{":SP4T:1:STATE?"});
    QCOMPARE(f.row(1), (QStringList{"01", "SP4T : 1", "SP4T", "0", "Disconnected", "-"}));
}

// State 0 means off for an amplifier, yet its count does not depend on a port, so the second query
// is sent and 9 is shown.
void StatusGridTest::ampCounterIsAlwaysAsked()
{
    RefreshCore f(QStringLiteral("20"));
    f.chassis.replies.insert(QStringLiteral(":AMP:1:STATE?"), QStringLiteral("0"));
    f.chassis.replies.insert(QStringLiteral(":AMP:1:SCOUNTER?"), QStringLiteral("9"));
    UpdateStatusGrid(f.core);
    QCOMPARE(f.chassis.sent, (QStringList{":AMP:1:STATE?", ":AMP:1:SCOUNTER?"}));
    QCOMPARE(f.row(1), (QStringList{"01", "AMP : 1", "AMP", "0", "OFF", "9"}));
}

// Two refreshes run on the same core. The first shows that good replies fill the row, and the
// second that a counter reply which is too short empties only the count.
void StatusGridTest::unusableRepliesLeaveOnlyTheirSlot()
{
    RefreshCore f(QStringLiteral("11;1"));
    f.chassis.replies.insert(QStringLiteral(":SP6T:1:STATE?"), QStringLiteral("2"));
    f.chassis.replies.insert(QStringLiteral(":SP6T:1:SCOUNTER?"), QStringLiteral("1;2;3;4;5;6"));
    f.chassis.replies.insert(QStringLiteral(":SPDT:2:STATE?"), QStringLiteral("1"));
    f.chassis.replies.insert(QStringLiteral(":SPDT:2:SCOUNTER?"), QStringLiteral("4"));
    UpdateStatusGrid(f.core);
    QCOMPARE(f.row(1).at(5), QStringLiteral("2"));

    // A counter reply without a field for the state: the state is shown, the count is not.
    f.chassis.replies.insert(QStringLiteral(":SP6T:1:STATE?"), QStringLiteral("6"));
    // State 6 needs the sixth field and the reply has two. Unlike a state that cannot be read,
    // this does not end the refresh: slot 2 is still read and moves to port 2.
    f.chassis.replies.insert(QStringLiteral(":SP6T:1:SCOUNTER?"), QStringLiteral("1;2"));
    f.chassis.replies.insert(QStringLiteral(":SPDT:2:STATE?"), QStringLiteral("2"));
    UpdateStatusGrid(f.core);
    QCOMPARE(f.row(1), (QStringList{"01", "SP6T : 1", "SP6T", "6", "Port 6", ""}));
    QCOMPARE(f.row(2), (QStringList{"02", "SPDT : 2", "SPDT", "2", "Port 2", "4"}));
    QCOMPARE(f.core.chassis.Switches(1).CurrentState, qint16(6));
}

void StatusGridTest::moreSlotsThanSwitchRecords()
{
    // A configuration may list more slots than the 24 a chassis holds: every listed slot is shown.
    QStringList codes;
    for (int slot = 1; slot <= 30; ++slot)
        codes << QStringLiteral("1");
    RefreshCore f(codes.join(QLatin1Char(';')));
    QCOMPARE(f.core.chassis.SwitchCount, qint16(30));
    // Answers every query that has no reply of its own, so state and count are both 2 in all 30
    // slots.
    f.chassis.otherwise = QStringLiteral("2");
    QSignalSpy redrawn(&f.core.statusGrid, &StatusGridModel::redrawn);
    UpdateStatusGrid(f.core);
    // The grid is redrawn as a whole once per refresh, not once for each of its 30 rows.
    QCOMPARE(redrawn.count(), 1);
    QCOMPARE(f.core.statusGrid.rows().size(), 30);
    QCOMPARE(f.row(24), (QStringList{"24", "SPDT : 24", "SPDT", "2", "Port 2", "2"}));
    QCOMPARE(f.row(30), (QStringList{"30", "SPDT : 30", "SPDT", "2", "Port 2", "2"}));
    // Slot 24 is the last with a switch record, so its state must be stored even though the list
    // goes on to slot 30.
    QCOMPARE(f.core.chassis.Switches(24).CurrentState, qint16(2));
}

// Watches the refresh from inside through its signals, because the finished grid cannot show in
// which order the rows were filled.
void StatusGridTest::rowsFillAsTheirSlotsAreRead()
{
    RefreshCore f(QStringLiteral("1;1;1"));
    f.chassis.otherwise = QStringLiteral("2");
    QStringList texts;
    QStringList firstStateWhenAsked;  // slot 1's state cell at the moment each text was shown
    QList<bool> busy;
    QList<int> rowsChanged;
    // Adds one entry to each list per text, so the same index in both belongs to the same moment.
    QObject::connect(&f.core.activity, &ChassisActivity::textChanged, [&](const QString& text) {
        texts.append(text);
        const auto& rows = f.core.statusGrid.rows();
        firstStateWhenAsked.append(rows.isEmpty() ? QStringLiteral("no row") : rows.at(0).at(3));
    });
    QObject::connect(&f.core.activity, &ChassisActivity::busyChanged, [&](bool on) { busy.append(on); });
    QObject::connect(&f.core.statusGrid, &StatusGridModel::rowChanged, [&](int row) { rowsChanged.append(row); });

    UpdateStatusGrid(f.core);
    QCOMPARE(texts,
             (QStringList{"Reading switch status...", "Reading switch status 1 of 3...",
                          "Reading switch status 2 of 3...", "Reading switch status 3 of 3...", ""}));
    // Slot 1 is on screen before slot 2 is asked.
    QCOMPARE(firstStateWhenAsked.at(1), QStringLiteral("no row"));
    // Index 2 is the text for slot 2. Slot 1 already shows its state then, so its row was filled
    // before the next slot was announced.
    QCOMPARE(firstStateWhenAsked.at(2), QStringLiteral("2"));
    QCOMPARE(busy, (QList<bool>{true, false}));
    // Rows count from 0 here, and each changes exactly once. A second signal for a row would mean
    // that it was written in pieces.
    QCOMPARE(rowsChanged, (QList<int>{0, 1, 2}));
    // The progress numbers keep their final values after the refresh; only the text and the busy
    // state are taken back.
    QCOMPARE(f.core.activity.refreshDone(), 3);
    QCOMPARE(f.core.activity.refreshCount(), 3);
    QVERIFY(!f.core.activity.busy());
}

void StatusGridTest::problemNamesTheLinkThatDidNotAnswer_data()
{
    QTest::addColumn<int>("protocol");
    // Empty leaves both slots silent, "1" is the answer of slot 1 alone, and "both" is a word the
    // test turns into an answer for every query.
    QTest::addColumn<QString>("firstSlotReply");
    QTest::addColumn<QString>("problem");
    // The message must name the port that was really used: a Telnet connection is refreshed over
    // HTTP, so 8080 is expected and not 2323.
    QTest::newRow("telnet: read over the HTTP port")
        << int(ProtocolTelnet) << QString() << "The switch status could not be read over HTTP port 8080.";
    QTest::newRow("http") << int(ProtocolHttp) << QString()
                          << "The switch status could not be read over HTTP port 8080.";
    QTest::newRow("ssh") << int(ProtocolSsh) << QString() << "The switch status could not be read over SSH port 2222.";
    QTest::newRow("one slot of two") << int(ProtocolHttp) << "1"
                                     << "1 of 2 slots gave no usable status over HTTP port 8080.";
    QTest::newRow("every slot read") << int(ProtocolHttp) << "both"
                                     << "";
}

void StatusGridTest::problemNamesTheLinkThatDidNotAnswer()
{
    QFETCH(int, protocol);
    QFETCH(QString, firstSlotReply);
    QFETCH(QString, problem);
    RefreshCore f(QStringLiteral("1;1"), static_cast<qint16>(protocol));
    // The three ports differ, so the number in the message tells which link it speaks of.
    f.core.links.eth().DeviceHttpPort = QStringLiteral("8080");
    f.core.links.eth().DeviceTelnetPort = QStringLiteral("2323");
    f.core.links.eth().DeviceSSHPort = 2222;
    if (firstSlotReply == QLatin1String("both")) {
        f.chassis.otherwise = QStringLiteral("1");
    } else if (!firstSlotReply.isEmpty()) {
        f.chassis.replies.insert(QStringLiteral(":SPDT:1:STATE?"), firstSlotReply);
        f.chassis.replies.insert(QStringLiteral(":SPDT:1:SCOUNTER?"), firstSlotReply);
    }
    QSignalSpy changed(&f.core.activity, &ChassisActivity::refreshProblemChanged);
    // An old problem is put in first, so the row where every slot is read also proves that a good
    // refresh clears it.
    f.core.activity.setRefreshProblem(QStringLiteral("an earlier problem"));

    const StatusRefreshOutcome outcome = UpdateStatusGrid(f.core);
    QCOMPARE(f.core.activity.refreshProblem(), problem);
    QCOMPARE(outcome.nothingRead(), firstSlotReply.isEmpty());
    // One change is the earlier problem set above and one is the refresh's own result. Clearing
    // the text first and setting it again later would make three.
    QCOMPARE(changed.count(), 2);
}

// A slot whose code has no type is asked too; that it gives no status is not a slot that failed.
void StatusGridTest::emptySlotsAreNoProblem_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QStringList>("answering");  // queries that get "1"
    QTest::addColumn<QStringList>("refusing");   // queries that get "Unrecognized Command"
    QTest::addColumn<QString>("problem");
    const QStringList slot1{":SPDT:1:STATE?", ":SPDT:1:SCOUNTER?"};
    // A code without a type leaves the type part of the query empty, hence the two colons in a
    // row.
    const QStringList empty2{"::2:STATE?", "::2:SCOUNTER?"};
    QTest::newRow("switches read, empty slot refuses")
        << "1;2;1" << slot1 + QStringList{":SPDT:3:STATE?", ":SPDT:3:SCOUNTER?"} << empty2 << "";
    // Slot 3 is in neither list, so it stays silent. The empty slot that refuses is left out of
    // the total, which makes it 1 of 2 although three slots are configured.
    QTest::newRow("one switch silent beside an empty slot")
        << "1;2;1" << slot1 << empty2 << "1 of 2 slots gave no usable status over HTTP port 8080.";
    // An empty slot that does answer is counted: slot 2 gave a status and slot 1 refused, so 1 of
    // 2 failed.
    QTest::newRow("only the empty slot answers")
        << "1;2" << empty2 << slot1 << "1 of 2 slots gave no usable status over HTTP port 8080.";
}

void StatusGridTest::emptySlotsAreNoProblem()
{
    QFETCH(QString, codes);
    QFETCH(QStringList, answering);
    QFETCH(QStringList, refusing);
    QFETCH(QString, problem);
    RefreshCore f(codes, ProtocolHttp);
    f.core.links.eth().DeviceHttpPort = QStringLiteral("8080");
    for (const QString& query : answering)
        f.chassis.replies.insert(query, QStringLiteral("1"));
    for (const QString& query : refusing)
        f.chassis.replies.insert(query, QStringLiteral("Unrecognized Command"));
    UpdateStatusGrid(f.core);
    QCOMPARE(f.core.activity.refreshProblem(), problem);
}

// A state query answered "Unrecognized" (an empty state) still gets its counter query and its
// slot number; a switch counted per port then has no counter field to show, and the refresh
// ends there: the rows it did not read keep their old content, marked as not current.
void StatusGridTest::unrecognizedStateFollowsTheRefreshRule_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("notCurrent");  // slots
    QTest::addColumn<int>("end");
    const int complete = int(StatusRefreshOutcome::End::Complete);
    const int ended = int(StatusRefreshOutcome::End::EndedByRule);
    // The SPDT's single count needs no state to pick a field, so it is shown beside an empty state
    // and the refresh goes on to slot 2.
    QTest::newRow("spdt: counter asked, slot text written")
        << "1;1" << QStringList{":SPDT:1:STATE?"}
        << QStringList{":SPDT:1:STATE?", ":SPDT:1:SCOUNTER?", ":SPDT:2:STATE?", ":SPDT:2:SCOUNTER?"}
        << QList<QStringList>{{"01", "SPDT : 1", "SPDT", "", "", "2"}, {"02", "SPDT : 2", "SPDT", "2", "Port 2", "2"}}
        << QList<int>{} << complete;
    // A slot without a type is labelled "Switch 2" and shows no count once its query is refused,
    // but slot 3 after it is still read.
    QTest::newRow("code of no type") << "1;3;1" << QStringList{"::2:STATE?", "::2:SCOUNTER?"}
                                     << QStringList{":SPDT:1:STATE?", ":SPDT:1:SCOUNTER?", "::2:STATE?",
                                                    "::2:SCOUNTER?",  ":SPDT:3:STATE?",    ":SPDT:3:SCOUNTER?"}
                                     << QList<QStringList>{{"01", "SPDT : 1", "SPDT", "2", "Port 2", "2"},
                                                           {"02", "Switch 2", "", "", "", ""},
                                                           {"03", "SPDT : 3", "SPDT", "2", "Port 2", "2"}}
                                     << QList<int>{} << complete;
    QTest::newRow("amp: counter asked") << "20" << QStringList{":AMP:1:STATE?"}
                                        << QStringList{":AMP:1:STATE?", ":AMP:1:SCOUNTER?"}
                                        << QList<QStringList>{{"01", "AMP : 1", "AMP", "", "", "2"}} << QList<int>{}
                                        << complete;
    QTest::newRow("pellan: no counter") << "8" << QStringList{":PELLAN:1:ATT?"} << QStringList{":PELLAN:1:ATT?"}
                                        << QList<QStringList>{{"01", "PELLAN : 1", "PELLAN", "", "", "-"}}
                                        << QList<int>{} << complete;
    const struct {
        const char* type;
        const char* code;
    } perPort[] = {{"SP4T", "4"}, {"SP6T", "11"}, {"SP8T", "12"}};
    // Slot 2 is the per-port switch in each of these rows. Slot 1 already shows the new value 2,
    // while slots 2 and 3 keep the 1 of the refresh before. Slot 3 is not asked at all.
    for (const auto& t : perPort) {
        const QString type = QString::fromLatin1(t.type);
        const QString query = QLatin1Char(':') + type + QStringLiteral(":2:STATE?");
        // The SP8T label alone has no space after its colon.
        const QString label = type == QLatin1String("SP8T") ? QStringLiteral("SP8T :2") : type + QStringLiteral(" : 2");
        QTest::newRow(qPrintable(type.toLower() + QStringLiteral(": the refresh ends, the rest keeps its content")))
            << QStringLiteral("1;%1;1").arg(QString::fromLatin1(t.code)) << QStringList{query}
            << QStringList{":SPDT:1:STATE?", ":SPDT:1:SCOUNTER?", query,
                           QLatin1Char(':') + type + QStringLiteral(":2:SCOUNTER?")}
            << QList<QStringList>{{"01", "SPDT : 1", "SPDT", "2", "Port 2", "2"},
                                  {"02", label, type, "1", "Port 1", "1"},
                                  {"03", "SPDT : 3", "SPDT", "1", "Port 1", "1"}}
            << QList<int>{2, 3} << ended;
    }
}

void StatusGridTest::unrecognizedStateFollowsTheRefreshRule()
{
    QFETCH(QString, codes);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, sent);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, notCurrent);
    QFETCH(int, end);
    RefreshCore f(codes);
    f.chassis.otherwise = QStringLiteral("1");
    // The first refresh answers 1 and the second 2, so every cell tells which of them wrote it.
    UpdateStatusGrid(f.core);  // the old content: every switch on port 1

    f.chassis.otherwise = QStringLiteral("2");
    for (const QString& query : refused)
        f.chassis.replies.insert(query, QStringLiteral("Unrecognized Command"));
    f.chassis.sent.clear();
    const StatusRefreshOutcome outcome = UpdateStatusGrid(f.core);
    QCOMPARE(f.chassis.sent, sent);
    // Copied into a QList to match the type of the test column: the grid hands out a QVector,
    // which is a different type in Qt 5.
    QCOMPARE(QList<QStringList>(f.core.statusGrid.rows().cbegin(), f.core.statusGrid.rows().cend()), rows);
    for (int slot = 1; slot <= rows.size(); ++slot)
        QCOMPARE(f.core.statusGrid.isCurrent(slot - 1), !notCurrent.contains(slot));
    QCOMPARE(int(outcome.end), end);
    // Holds even where the end is Complete: going through all slots is not the same as reading
    // them, and each row here refuses one.
    QVERIFY(!outcome.everySlotRead());
}

// A chassis that does not answer one query is given up at once: nothing more is asked, every
// row keeps its slot number, and the rows not read are marked as not current.
void StatusGridTest::silentChassisIsGivenUpAtOnce_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("answering");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("notCurrent");
    const QStringList slot1{":SPDT:1:STATE?", ":SPDT:1:SCOUNTER?"};
    // The rule must be the same on every link, so each gets both cases. A query that is not in the
    // answering list gets no answer at all, which differs from a refusal.
    for (const char* link : {"http", "ssh", "usb"}) {
        QTest::newRow(qPrintable(QString::fromLatin1(link) + QStringLiteral(": silent at a state query")))
            << QString::fromLatin1(link) << slot1 << slot1 + QStringList{":SPDT:2:STATE?"}
            << QList<QStringList>{{"01", "SPDT : 1", "SPDT", "1", "Port 1", "1"},
                                  {"02", "SPDT : 2", "SPDT", "", "", ""},
                                  {"03", "SPDT : 3", "SPDT", "", "", ""}}
            << QList<int>{2, 3};
        // Slot 1 keeps the state it has just given and still counts as current; only its count is
        // missing. Slot 2 is never asked.
        QTest::newRow(qPrintable(QString::fromLatin1(link) + QStringLiteral(": silent at a counter query")))
            << QString::fromLatin1(link) << QStringList{":SPDT:1:STATE?"} << slot1
            << QList<QStringList>{{"01", "SPDT : 1", "SPDT", "1", "Port 1", ""},
                                  {"02", "SPDT : 2", "SPDT", "", "", ""},
                                  {"03", "SPDT : 3", "SPDT", "", "", ""}}
            << QList<int>{2, 3};
    }
}

void StatusGridTest::silentChassisIsGivenUpAtOnce()
{
    QFETCH(QString, link);
    QFETCH(QStringList, answering);
    QFETCH(QStringList, sent);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, notCurrent);
    RefreshCore f(QStringLiteral("1;1;1"), link == QLatin1String("ssh") ? ProtocolSsh : ProtocolHttp);
    // The configuration was read over Ethernet during setup, so only now is the link switched. The
    // chosen serial number must be among those on USB for the chassis to be found there.
    if (link == QLatin1String("usb")) {
        f.core.conn.EthernetMode = False;
        f.chassis.usbSerials = {f.chassis.serial};
        f.core.conn.CurrentSN = f.chassis.serial;
    }
    for (const QString& query : answering)
        f.chassis.replies.insert(query, QStringLiteral("1"));
    const StatusRefreshOutcome outcome = UpdateStatusGrid(f.core);
    // Compares only the switch queries, so other commands that a link may send do not matter.
    QCOMPARE(f.chassis.sent.filter(QStringLiteral("SPDT")), sent);
    QCOMPARE(QList<QStringList>(f.core.statusGrid.rows().cbegin(), f.core.statusGrid.rows().cend()), rows);
    for (int slot = 1; slot <= rows.size(); ++slot)
        QCOMPARE(f.core.statusGrid.isCurrent(slot - 1), !notCurrent.contains(slot));
    QCOMPARE(outcome.end, StatusRefreshOutcome::End::GaveUp);
    QCOMPARE(outcome.bySlot.size(), 3);
    // Slot 3 is not asked in either case, so its result must say so and not claim a failed query.
    QCOMPARE(outcome.bySlot.at(2).result, SlotRefresh::Result::NotAsked);
    // Slot 2 must carry a reason in both cases, even when the silence came at slot 1's counter and
    // slot 2 was never asked.
    QVERIFY(!outcome.bySlot.at(1).reason.isEmpty());
}

// Cancel, asked while an exchange is under way, takes effect once it has ended: nothing more
// is sent, and the next refresh runs whole.
void StatusGridTest::cancelStopsAfterTheExchangeUnderWay_data()
{
    QTest::addColumn<QString>("cancelAt");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QList<int>>("notCurrent");
    QTest::newRow("during a state query")
        << ":SPDT:2:STATE?" << QStringList{":SPDT:1:STATE?", ":SPDT:1:SCOUNTER?", ":SPDT:2:STATE?"} << QList<int>{2, 3};
    QTest::newRow("during a counter query")
        << ":SPDT:2:SCOUNTER?"
        << QStringList{":SPDT:1:STATE?", ":SPDT:1:SCOUNTER?", ":SPDT:2:STATE?", ":SPDT:2:SCOUNTER?"} << QList<int>{3};
}

// Runs three refreshes: a whole one that answers 1, one that is cancelled while the chassis
// answers 2, and a whole one that proves the cancel left nothing behind.
void StatusGridTest::cancelStopsAfterTheExchangeUnderWay()
{
    QFETCH(QString, cancelAt);
    QFETCH(QStringList, sent);
    QFETCH(QList<int>, notCurrent);
    RefreshCore f(QStringLiteral("1;1;1"));
    f.chassis.otherwise = QStringLiteral("1");
    UpdateStatusGrid(f.core);
    QVERIFY(!f.core.activity.refreshRunning());
    // A request made while no refresh runs must be dropped. If it were remembered, the next
    // refresh would stop without cause.
    f.core.activity.requestRefreshCancel();  // nothing runs: no effect on the next refresh
    QVERIFY(!f.core.activity.refreshCancelRequested());

    f.chassis.otherwise = QStringLiteral("2");
    f.chassis.sent.clear();
    QList<bool> running;
    QObject::connect(&f.core.activity, &ChassisActivity::refreshRunningChanged, [&](bool on) { running.append(on); });
    // Called while a query is under way, so the cancel arrives in the middle of an exchange. That
    // exchange still ends and its query stays in the list of those sent.
    f.chassis.beforeAnswer = [&](const QString& command) {
        if (command == cancelAt)
            f.core.activity.requestRefreshCancel();
    };
    const StatusRefreshOutcome outcome = UpdateStatusGrid(f.core);
    QCOMPARE(f.chassis.sent, sent);
    QCOMPARE(outcome.end, StatusRefreshOutcome::End::Cancelled);
    QCOMPARE(running, (QList<bool>{true, false}));
    // A slot is updated only if all its exchanges ended. Cancelled at slot 2's state query, the
    // row keeps the old 1; cancelled at its counter query, the last one for that slot, it shows
    // the new 2.
    for (int slot = 1; slot <= 3; ++slot) {
        QCOMPARE(f.core.statusGrid.isCurrent(slot - 1), !notCurrent.contains(slot));
        QCOMPARE(f.row(slot).at(3), notCurrent.contains(slot) ? QStringLiteral("1") : QStringLiteral("2"));
    }
    QCOMPARE(f.core.activity.refreshProblem(),
             QStringLiteral("Status refresh cancelled: the greyed rows were not read again."));

    // Without this the next refresh would reach the same query and be cancelled again.
    f.chassis.beforeAnswer = nullptr;
    f.chassis.sent.clear();
    QCOMPARE(UpdateStatusGrid(f.core).end, StatusRefreshOutcome::End::Complete);
    // Three slots with a state query and a counter query each.
    QCOMPARE(f.chassis.sent.size(), 6);
    for (int slot = 1; slot <= 3; ++slot)
        QVERIFY(f.core.statusGrid.isCurrent(slot - 1));
    QCOMPARE(f.core.activity.refreshProblem(), QString());
}

// Gives the protocol the user chose and the one the refresh must use. Only Telnet is replaced; SSH
// stays SSH.
void StatusGridTest::telnetRefreshTravelsOverHttp_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("usedDuringRefresh");
    QTest::newRow("telnet") << int(ProtocolTelnet) << int(ProtocolHttp);
    QTest::newRow("http") << int(ProtocolHttp) << int(ProtocolHttp);
    QTest::newRow("ssh") << int(ProtocolSsh) << int(ProtocolSsh);
}

void StatusGridTest::telnetRefreshTravelsOverHttp()
{
    QFETCH(int, protocol);
    QFETCH(int, usedDuringRefresh);
    RefreshCore f(QStringLiteral("11"), static_cast<qint16>(protocol));
    f.chassis.replies.insert(QStringLiteral(":SP6T:1:STATE?"), QStringLiteral("3"));
    f.chassis.replies.insert(QStringLiteral(":SP6T:1:SCOUNTER?"), QStringLiteral("1"));
    // Drops the protocol recorded while the configuration was read, so the two entries checked
    // below are the state query and the counter query.
    f.chassis.ethernetProtocols.clear();
    UpdateStatusGrid(f.core);
    QCOMPARE(f.chassis.ethernetProtocols, (QList<qint16>{qint16(usedDuringRefresh), qint16(usedDuringRefresh)}));
    // The change to HTTP lasts only for the refresh: afterwards the user's choice must be back, or
    // later commands would take the wrong link.
    QCOMPARE(f.core.links.eth().PreferedProtocol, qint16(protocol));
}

// On this model the slots are addressed in two groups: slot 7 is A7 and slot 8 starts the second
// group as B1. The first column still shows the plain slot number, 08.
void StatusGridTest::twoGroupModelAddressing()
{
    RefreshCore f(QStringLiteral("1;1;1;1;1;1;1;1"));
    // Set before the refresh, because the model name decides how the queries and labels are
    // addressed.
    f.core.display.setModelName(QStringLiteral("KV-22SP6T-90"));
    f.chassis.otherwise = QStringLiteral("1");
    UpdateStatusGrid(f.core);
    QVERIFY(f.chassis.sent.contains(QStringLiteral(":SPDT:A7:STATE?")));
    QVERIFY(f.chassis.sent.contains(QStringLiteral(":SPDT:B1:SCOUNTER?")));
    QCOMPARE(f.row(8).at(1), QStringLiteral("Switch B1"));
    QCOMPARE(f.row(8).at(0), QStringLiteral("08"));
}

// Without a connection the refresh must return before it touches anything: no query is sent and
// the grid is not redrawn, so what is on screen stays.
void StatusGridTest::nothingWithoutAChassis()
{
    RefreshCore f(QStringLiteral("1"));
    f.core.conn.IsConnected = False;
    QSignalSpy redrawn(&f.core.statusGrid, &StatusGridModel::redrawn);
    UpdateStatusGrid(f.core);
    QVERIFY(f.chassis.sent.isEmpty());
    QCOMPARE(redrawn.count(), 0);
    QCOMPARE(f.core.statusGrid.StatusTable.size(), 1);
}

void StatusGridTest::chassisReadAgainAfterALossIsNoLongerLastKnown()
{
    RefreshCore f(QStringLiteral("1"));
    f.chassis.otherwise = QStringLiteral("2");
    UpdateStatusGrid(f.core);
    // Marks the grid as last known. The chassis gives the same answer before and after, so the
    // cells cannot show that it was read again; only this mark can.
    ChassisLoss::record(f.core, QStringLiteral("11912290001 over HTTP"));
    QVERIFY(f.core.statusGrid.lastKnown());

    // Chosen again from the device list: the next refresh reads the chassis anew.
    f.core.conn.IsConnected = True;
    UpdateStatusGrid(f.core);
    QCOMPARE(f.row(1).at(3), QStringLiteral("2"));
    QVERIFY(!f.core.statusGrid.lastKnown());
}

void StatusGridTest::emptyConfigurationShowsHeadersOnly()
{
    // The braces are needed: with round brackets the line would declare a function instead of an
    // object.
    RefreshCore f{QString()};
    QCOMPARE(f.core.chassis.SwitchCount, qint16(0));
    QSignalSpy redrawn(&f.core.statusGrid, &StatusGridModel::redrawn);
    UpdateStatusGrid(f.core);
    // The grid is redrawn even with no slot to show, so rows from an earlier chassis would not
    // stay on screen.
    QCOMPARE(redrawn.count(), 1);
    QVERIFY(f.core.statusGrid.rows().isEmpty());
}

// In demo mode the states come from the program's own simulation. Slot numbers have no leading
// zero here, and the count is a dash for the slots checked.
void StatusGridTest::demoGrid()
{
    CoreFixture f;
    f.core.conn.DemoMode = True;
    f.core.chassis.SwitchCount = 24;
    QVERIFY(ReadChassisConfig(f.core));
    // Sets slot 4 to port 3 before the refresh, which must show that state. Slot 2 is never set
    // and so stays at 0.
    f.core.RunCommand(1, QStringLiteral(":SP6T:4:STATE:3"), false);
    UpdateStatusGrid(f.core);
    const auto& rows = f.core.statusGrid.rows();
    QCOMPARE(rows.size(), 24);
    QCOMPARE(rows.at(3), (QStringList{"4", "SP6T : 4", "SP6T", "3", "Port 3", "-"}));
    QCOMPARE(rows.at(1), (QStringList{"2", "SP4T : 2", "SP4T", "0", "Disconnected", "-"}));
    // These slots get a random state, so only the range can be checked: 1 to 8 for slot 5, 1 or 2
    // for slots 1 and 3.
    for (int slot : {1, 3, 5}) {
        const int state = rows.at(slot - 1).at(3).toInt();
        QVERIFY(state >= 1 && state <= (slot == 5 ? 8 : 2));
        QCOMPARE(f.core.engine.demo.DemoStates[slot - 1], state);  // the random state is kept
    }
    // A second refresh must not draw new random states. It finds those kept by the first and shows
    // the same rows.
    UpdateStatusGrid(f.core);
    QCOMPARE(f.core.statusGrid.rows(), rows);
}

// The grid stays without rows until demo mode is on, so the first call also checks the way out.
// The widths checked at the end follow from 15 twips to a pixel: 1630 twips give 108.7 and 1270
// give 84.7, rounded to 109 and 85.
void StatusGridTest::demoFanGrid()
{
    CoreFixture f;
    InitFanGrid(f.core);
    QCOMPARE(f.core.fanGrid.layout().rows, 0);  // not in demo mode: nothing
    f.core.conn.DemoMode = True;
    InitFanGrid(f.core);
    const FanGridModel& grid = f.core.fanGrid;
    QCOMPARE(grid.layout().rows, 4);
    QCOMPARE(grid.cell(0, 0).text, QStringLiteral("Temperature"));
    QCOMPARE(grid.cell(3, 0).text, QStringLiteral("Fans state"));
    QCOMPARE(grid.cell(0, 1).text, QStringLiteral("Normal"));
    QCOMPARE(grid.cell(2, 1).text, QStringLiteral("OK"));
    QCOMPARE(grid.cell(3, 1).text, QStringLiteral("OFF"));
    QCOMPARE(grid.cell(1, 1).color, Palette::OkColor);
    QCOMPARE(grid.cell(3, 1).color, Palette::ConnectedColor);
    // 3000 twips wide: 1500 + 130 and 1500 - 230 twips.
    QCOMPARE(grid.columnWidthsPx(200), (QVector<int>{109, 85}));
}

QTEST_GUILESS_MAIN(StatusGridTest)
#include "tst_status_grid.moc"
