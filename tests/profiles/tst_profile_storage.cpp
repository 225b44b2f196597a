/*
 * Checks how ProfileTables and PermissionDatabase exchange a user's profile with the SQLite file.
 * The usual path is to build both grids from a demo chassis, load the stored rows over the
 * defaults, save, and compare grid texts with the rows StoredProfiles reads back. The grids have
 * to be built before loading, because loading replaces just the cells that have a stored value.
 * Rows planted with StoredProfiles cover missing values, duplicates, other users' rows and slots
 * that are gone.
 */
#include "StoredProfiles.h"

#include "engine/ChassisConfigReader.h"
#include "model/ChassisModel.h"
#include "model/SwitchTypes.h"
#include "users/PermissionDatabase.h"
#include "users/profile/ProfileTables.h"

#include <QtTest/QTest>

using namespace ProfileColumns;

namespace {

// The demo chassis: 24 slots of SPDT, SP4T, MTS, SP6T, SP8T in turn.
ChassisModel demoChassis()
{
    // Fills the model directly from the semicolon-separated demo codes, with no link involved.
    // Index i holds slot i + 1, in the slot table as number text and type name, and in TypeCodes
    // as the number itself.
    ChassisModel chassis;
    const QStringList codes = QString::fromLatin1(DemoConfiguration).split(QLatin1Char(';'));
    chassis.SwitchCount = static_cast<qint16>(codes.size());
    for (int i = 0; i < codes.size(); ++i) {
        chassis.SlotTable[size_t(i)] = {QString::number(i + 1), TypeNameOfCode(codes.at(i))};
        chassis.TypeCodes[size_t(i)] = static_cast<qint16>(codes.at(i).toInt());
    }
    return chassis;
}

// Builds the row expected in the database, in the column order of StoredProfiles::switchRows():
// box, slot, label, active, initial state, then the ports. The slot comes from the argument and
// not from the grid's Number cell, which can differ in the second table.
QStringList savedTexts(const ProfileGridModel& table, int slot)
{
    QStringList texts{QString::number(table.box()), QString::number(slot)};
    for (int column : {int(Label), int(Active), int(InitialState)})
        texts.append(table.cellText(slot, column));
    for (int column = FirstPort; column <= LastPort; ++column)
        texts.append(table.cellText(slot, column));
    return texts;
}

// Takes all the columns of a grid row, including those savedTexts() leaves out, so two grids can
// be compared in full.
QStringList rowTexts(const ProfileGridModel& table, int slot)
{
    QStringList texts;
    for (int column = 0; column < Count; ++column)
        texts.append(table.cellText(slot, column));
    return texts;
}

}

// Loading a profile's stored rows over the defaults and saving both tables back.
class ProfileStorageTest : public QObject {
    Q_OBJECT
private slots:
    // A profile never edited keeps every default; saving stores one row per slot and box,
    // numbered "1".."24", with the texts as shown.
    void firstTimeProfile()
    {
        StoredProfiles stored;
        stored.addUser(QStringLiteral("Bob"));
        const ChassisModel chassis = demoChassis();
        ProfileTables tables;
        // Two sets of grids are built alike and just one is loaded, so the untouched set shows
        // what the defaults were.
        tables.BuildProfileGrids(chassis, QStringLiteral("KVX2-24"));
        ProfileTables defaults;
        defaults.BuildProfileGrids(chassis, QStringLiteral("KVX2-24"));

        PermissionDatabase database(stored.file());
        // Bob has a Users row but no switch rows, so the load succeeds and has nothing to put over
        // the defaults.
        QVERIFY(tables.LoadProfileIntoGrids(database, QStringLiteral("Bob")));
        for (int slot = 1; slot <= 24; ++slot)
            QCOMPARE(rowTexts(tables.table(1), slot), rowTexts(defaults.table(1), slot));
        QCOMPARE(tables.table(1).cellText(2, Label), QStringLiteral("Switch 2"));
        // The second table shows 14 for its slot 2, while the row saved below carries the number
        // 2.
        QCOMPARE(tables.table(2).cellText(2, Number), QStringLiteral("14"));

        QVERIFY(tables.SaveUserProfile(database, QStringLiteral("Bob")));
        const QList<QStringList> rows = stored.switchRows(QStringLiteral("Bob"));
        QCOMPARE(rows.size(), 48);
        for (int box : {1, 2})
            for (int slot = 1; slot <= 24; ++slot)
                QCOMPARE(rows.at((box - 1) * 24 + slot - 1), savedTexts(tables.table(box), slot));
        // An SPDT slot stores its blank port cells as " ".
        QCOMPARE(rows.at(0),
                 (QStringList{"1", "1", "Switch 1", "Yes", "-1", "Port 1", "Port 2", " ", " ", " ", " ", " ", " "}));
        QCOMPARE(stored.select(QStringLiteral("SELECT Permissions, ConnectAdditionalBox FROM Users")),
                 (QList<QStringList>{{"NO", "NO"}}));
    }

    // Stored values replace the defaults; a value the row does not hold keeps the default.
    void storedValuesOverDefaults()
    {
        StoredProfiles stored;
        stored.addUser(QStringLiteral("Bob"), QStringLiteral("Yes"), QVariant());
        // An invalid QVariant, which StoredProfiles binds as NULL.
        const QVariant null;
        // Slot 2 (SP4T): label, state and port 2 stored; active and the other ports missing.
        stored.addSwitchRow("Bob", "1", "2", {"Antenna", null, "3", null, "RX"});
        // Slot 5 (SP8T): every value present.
        stored.addSwitchRow("Bob", "1", "5", {"Mixer", "NO", "8", "a", "b", "c", "d", "e", "f", "g", "h"});
        // A second row for slot 2 and a row whose number is not written as the lookup writes it.
        stored.addSwitchRow("Bob", "1", "2", {"Second", "NO"});
        stored.addSwitchRow("Bob", "1", "05", {"Padded"});
        // Box 2 goes to the second table only; another profile's rows are not read.
        stored.addSwitchRow("Bob", "2", "2", {"Far antenna", "NO", "0"});
        stored.addSwitchRow("Ann", "1", "1", {"Not Bob's", "NO", "1"});

        ProfileTables tables;
        tables.BuildProfileGrids(demoChassis(), {});
        PermissionDatabase database(stored.file());
        QVERIFY(tables.LoadProfileIntoGrids(database, QStringLiteral("Bob")));

        // The rights come from the Users row: "Yes" switches manual commands on, and the NULL
        // counts as no.
        QVERIFY(tables.manualCommands);
        QVERIFY(!tables.additionalBox);
        // Of the two rows for slot 2 the first one counts: the label is "Antenna", and active
        // stays "Yes" although the second row holds "NO". Port 1 was NULL and keeps its default,
        // and the ports past the fourth stay blank for an SP4T.
        QCOMPARE(rowTexts(tables.table(1), 2),
                 (QStringList{"2", "Antenna", "Yes", "3", "Disconnected", "Port 1", "RX", "Port 3", "Port 4", " ", " ",
                              " ", " "}));
        // "Mixer" also shows that the row numbered "05" was not taken for slot 5.
        QCOMPARE(rowTexts(tables.table(1), 5),
                 (QStringList{"5", "Mixer", "NO", "8", "Disconnected", "a", "b", "c", "d", "e", "f", "g", "h"}));
        // Slot 1 keeps its default because the one row stored for it belongs to Ann.
        QCOMPARE(tables.table(1).cellText(1, Label), QStringLiteral("Switch 1"));
        QCOMPARE(tables.table(2).cellText(2, Label), QStringLiteral("Far antenna"));
        QCOMPARE(tables.table(2).cellText(2, InitialState), QStringLiteral("0"));
        // Slot 5 was stored for box 1 alone, so the second table keeps its default.
        QCOMPARE(tables.table(2).cellText(5, Label), QStringLiteral("Switch 5"));
    }

    // Without a Users row nothing is loaded, not even rows stored under the name.
    void profileWithoutUsersRow()
    {
        StoredProfiles stored;
        stored.addUser(QStringLiteral("Ann"), QStringLiteral("Yes"), QStringLiteral("Yes"));
        stored.addSwitchRow("Ghost", "1", "1", {"Haunted", "NO", "2"});
        ProfileTables tables;
        tables.BuildProfileGrids(demoChassis(), {});
        PermissionDatabase database(stored.file());
        // A missing Users row is not an error: the load reports success and leaves the grids as
        // built.
        QVERIFY(tables.LoadProfileIntoGrids(database, QStringLiteral("Ghost")));
        QVERIFY(!tables.manualCommands);
        QCOMPARE(tables.table(1).cellText(1, Label), QStringLiteral("Switch 1"));

        // Saving writes the switch rows but no Users row.
        QVERIFY(tables.SaveUserProfile(database, QStringLiteral("Ghost")));
        // 48 is 24 slots in two boxes. The planted row was replaced and not added to, or there
        // would be 49.
        QCOMPARE(stored.switchRows(QStringLiteral("Ghost")).size(), 48);
        QCOMPARE(stored.select(QStringLiteral("SELECT Name FROM Users")), (QList<QStringList>{{"Ann"}}));
    }

    void rights_data()
    {
        // The columns are QVariant so that a row can pass an invalid value, which is stored as
        // NULL.
        QTest::addColumn<QVariant>("permissions");
        QTest::addColumn<QVariant>("connect");
        QTest::addColumn<bool>("manualCommands");
        QTest::addColumn<bool>("additionalBox");
        QTest::newRow("Yes, Yes") << QVariant("Yes") << QVariant("Yes") << true << true;
        // The comparison is exact: other spellings of "Yes" grant nothing.
        QTest::newRow("yes is not Yes") << QVariant("yes") << QVariant("YES") << false << false;
        QTest::newRow("missing values") << QVariant() << QVariant() << false << false;
        QTest::newRow("NO, Yes") << QVariant("NO") << QVariant("Yes") << false << true;
    }
    void rights()
    {
        QFETCH(QVariant, permissions);
        QFETCH(QVariant, connect);
        QFETCH(bool, manualCommands);
        QFETCH(bool, additionalBox);
        StoredProfiles stored;
        // The apostrophe would end an SQL string early if the name were pasted into a statement
        // unescaped, so load and save are both tried with it.
        stored.addUser(QStringLiteral("O'Brien"), permissions, connect);
        ProfileTables tables;
        tables.BuildProfileGrids(demoChassis(), {});
        // Both flags start as the opposite of what is expected, so a load that left one alone
        // would fail.
        tables.manualCommands = !manualCommands;
        tables.additionalBox = !additionalBox;
        PermissionDatabase database(stored.file());
        QVERIFY(tables.LoadProfileIntoGrids(database, QStringLiteral("O'Brien")));
        QCOMPARE(tables.manualCommands, manualCommands);
        QCOMPARE(tables.additionalBox, additionalBox);

        // Saved back as "Yes" or "NO", whatever was stored.
        QVERIFY(tables.SaveUserProfile(database, QStringLiteral("O'Brien")));
        // Joins both rights into one text, for example "NO|Yes", to compare the whole Users row at
        // once.
        const QString yesNo = QStringLiteral("%1|%2").arg(manualCommands ? "Yes" : "NO", additionalBox ? "Yes" : "NO");
        const QStringList row =
            stored.select(QStringLiteral("SELECT Permissions, ConnectAdditionalBox FROM Users")).at(0);
        QCOMPARE(row.join(QLatin1Char('|')), yesNo);
    }

    // Saving replaces every row of the profile: rows of slots the chassis no longer has go.
    void saveReplacesEveryRow()
    {
        StoredProfiles stored;
        stored.addUser(QStringLiteral("Bob"));
        stored.addUser(QStringLiteral("Ann"));
        stored.addSwitchRow("Bob", "1", "30", {"Old slot"});
        stored.addSwitchRow("Bob", "1", "3", {"Old label"});
        stored.addSwitchRow("Ann", "1", "3", {"Ann's label"});
        ChassisModel chassis = demoChassis();
        // The slot table still describes 24 slots; lowering the count is what limits the grids to
        // four.
        chassis.SwitchCount = 4;
        ProfileTables tables;
        tables.BuildProfileGrids(chassis, {});
        PermissionDatabase database(stored.file());
        QVERIFY(tables.LoadProfileIntoGrids(database, QStringLiteral("Bob")));
        // Shows that the stored label was loaded before it is changed, so the new one really
        // replaces a stored value.
        QCOMPARE(tables.table(1).cellText(3, Label), QStringLiteral("Old label"));
        tables.table(1).setCellText(3, Label, QStringLiteral("New label"));
        QVERIFY(tables.SaveUserProfile(database, QStringLiteral("Bob")));

        const QList<QStringList> rows = stored.switchRows(QStringLiteral("Bob"));
        // Four slots in two boxes make 8 rows. The row for slot 30 is gone, although no grid row
        // stood for it.
        QCOMPARE(rows.size(), 8);
        // Row 2 is box 1, slot 3, and column 2 is the label, after box and slot number.
        QCOMPARE(rows.at(2).at(2), QStringLiteral("New label"));
        // The other profile has a row for the same box and slot, so this shows that the delete is
        // limited to Bob.
        QCOMPARE(stored.switchRows(QStringLiteral("Ann")).size(), 1);

        // Fresh grids loaded from the file must equal the saved ones in all columns, which closes
        // the round trip for both boxes.
        ProfileTables again;
        again.BuildProfileGrids(chassis, {});
        QVERIFY(again.LoadProfileIntoGrids(database, QStringLiteral("Bob")));
        for (int box : {1, 2})
            for (int slot = 1; slot <= 4; ++slot)
                QCOMPARE(rowTexts(again.table(box), slot), rowTexts(tables.table(box), slot));
    }
};

// The grids are read and changed through ProfileGridModel without any widget, so the test runs
// without a GUI application.
QTEST_GUILESS_MAIN(ProfileStorageTest)
#include "tst_profile_storage.moc"
