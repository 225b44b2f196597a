// The check before every run: which messages it shows, in which order, what it changes in the
// table and whether the run may start.
#include "fixtures/ScriptedPrompt.h"
#include "model/sequences/SequenceCheck.h"

#include <QtTest>

using Rows = QList<SequenceTable::Cells>;

namespace {

// The unit is spelled with the micro sign U+00B5, which is a Latin-1 character; the Greek letter
// mu (U+03BC) looks alike but compares as different text.
const QString Micro = QStringLiteral("\u00B5s");

// The builders below give whole messages that are compared character for character, so the
// spelling, the final punctuation and the CR LF between the two sentences must match what the
// check shows.
QString IllegalPcDwell(int step)
{
    return QStringLiteral("Ilegal Dwell in step #%1\r\nMinimum Dwell Time in PC Control mode is 0 ms").arg(step);
}

QString IllegalHighSpeedDwell(int step)
{
    return QStringLiteral("Ilegal Dwell in step #%1\r\nMinimum Dwell Time in High Speed mode is 0 \u00B5s").arg(step);
}

QString NotCompleted(int step)
{
    return QStringLiteral("Step #%1 is not completed").arg(step);
}

QString OverSeconds(int step)
{
    return QStringLiteral("Step #%1 is invalid, 32 seconds is the maximum time.").arg(step);
}

QString OverMilliseconds(int step)
{
    return QStringLiteral("Step #%1 is invalid, 32767 ms is the maximum time.").arg(step);
}

QString OverMicroseconds(int step)
{
    return QStringLiteral("Step #%1 is invalid, 65535 \u00B5s is the maximum time.").arg(step);
}

// This text carries no step number, because the number of cycles belongs to the whole run.
const QString IllegalCycles = QStringLiteral("Ilegal No of cycles");

}

class SequenceCheckTest : public QObject {
    Q_OBJECT
private slots:
    void pcControl_data();
    void pcControl();
    void highSpeed_data();
    void highSpeed();
    void cycles_data();
    void cycles();
    void commandText_data();
    void commandText();
    void commandRefusedByTheProfile();

private:
    void addColumns();
    void runCheck(ControlMode mode);
};

// The column names and types must agree with the QFETCH lines of runCheck, and each data row
// streams its values in this order: table before, messages, table after.
void SequenceCheckTest::addColumns()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<Rows>("after");
}

// Runs the check on `rows` (every run continuously, so the cycles text plays no part) and
// compares the messages, the result and the table it leaves.
void SequenceCheckTest::runCheck(ControlMode mode)
{
    QFETCH(Rows, rows);
    QFETCH(QStringList, messages);
    QFETCH(Rows, after);
    SequenceTable table;
    table.setSteps(rows);
    SequenceRunOptions options;
    options.mode = mode;
    options.runContinuously = true;
    // A counted run with 0 cycles is refused, as the rows of cycles_data show, so an accepted
    // table here also proves that running continuously switches that check off.
    options.cycles = QStringLiteral("0");
    ScriptedPrompt prompt;

    const int result = ValidateSequence(table, options, prompt);
    // Comparing the lists as a whole fixes the number and the order of the messages, not just
    // their presence.
    QCOMPARE(prompt.texts(), messages);
    for (const ScriptedPrompt::Shown& shown : prompt.shown) {
        QCOMPARE(shown.icon, PromptIcon::Information);
        QCOMPARE(shown.buttons, PromptButtons::Ok);
    }
    // A single message is enough to refuse the run, even where the check has repaired the step
    // itself: 500 µs in PC Control mode becomes 0 ms, yet the result is 0.
    QCOMPARE(result, messages.isEmpty() ? 1 : 0);
    // The table is compared after a refusal too, since the defaults and resets stay in it and rows
    // may have been removed.
    QCOMPARE(table.steps(), after);
}

// A step is one command on one line of the code page, in either mode, before a run and before a save.
void SequenceCheckTest::commandText_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain") << ":SP4T:1:STATE:2" << QString();
    // The letter is U+00E9, within the Latin-1 range that ends at U+00FF, so it passes; the euro
    // sign below, U+20AC, lies beyond that range.
    QTest::newRow("Latin-1 letters") << QStringLiteral(":NAME:caf\u00E9") << QString();
    // The CR LF pair gives one message, not one for each of its two characters, and a lone LF
    // gives the same text.
    QTest::newRow("CR LF")
        << ":SP4T:1:STATE:2\r\n:SP4T:1:STATE:3"
        << "The command of step #2 holds a line break (CR or LF): a step is one command on one line.";
    QTest::newRow("LF") << ":SN?\nTS1?"
                        << "The command of step #2 holds a line break (CR or LF): a step is one command on one line.";
    QTest::newRow("euro sign") << QStringLiteral(":NAME:\u20AC")
                               << QStringLiteral(
                                      "The command of step #2 holds the character \"\u20AC\" (U+20AC), which "
                                      "the chassis cannot receive: only Latin-1 characters can be sent.");
}

// The tested command sits in step #2 behind a sound first step, so the number in the message shows
// which row was found. An empty message column stands for an accepted command.
void SequenceCheckTest::commandText()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    const QStringList expected = message.isEmpty() ? QStringList() : QStringList{message};
    for (const ControlMode mode : {ControlMode::PcControl, ControlMode::HighSpeed}) {
        // The unit has to suit the mode: microseconds in PC Control mode would add a dwell message
        // of their own and hide what the command text causes.
        const QString unit = mode == ControlMode::PcControl ? QStringLiteral("ms") : Micro;
        SequenceTable table;
        table.setSteps(Rows{{"1", ":SN?", "5", unit}, {"2", command, "5", unit}});
        // The cycles and runContinuously keep their defaults, so the accepted rows also rely on
        // those defaults passing the cycles check.
        SequenceRunOptions options;
        options.mode = mode;
        ScriptedPrompt prompt;
        QCOMPARE(ValidateSequence(table, options, prompt), expected.isEmpty() ? 1 : 0);
        QCOMPARE(prompt.texts(), expected);

        // A second prompt keeps the texts of the check before a save apart from those of the run;
        // both checks must give the same result and wording.
        ScriptedPrompt beforeSave;
        QCOMPARE(CheckSequenceCommands(table, beforeSave), expected.isEmpty() ? 1 : 0);
        QCOMPARE(beforeSave.texts(), expected);
    }
}

// The optional last argument of ValidateSequence lets the caller refuse a command. An empty string
// accepts it; any other text is the reason, which the check puts between "Step #2 cannot run: "
// and a full stop.
void SequenceCheckTest::commandRefusedByTheProfile()
{
    SequenceTable table;
    table.setSteps(Rows{{"1", ":SP4T:1:STATE:2", "5", "ms"}, {"2", ":SP4T:3:STATE:1", "5", "ms"}});
    SequenceRunOptions options;
    ScriptedPrompt prompt;
    QStringList asked;
    const StepCommandRefusal refusal = [&](const QString& command) {
        asked << command;
        // Only the second command holds ":3:", so step #1 passes and step #2 is refused.
        return command.contains(QLatin1String(":3:"))
            ? QStringLiteral("switch 3 (Switch 3) is not active for this profile")
            : QString();
    };
    QCOMPARE(ValidateSequence(table, options, prompt, refusal), 0);
    // The callback gets each command once, in table order and with its text unchanged.
    QCOMPARE(asked, (QStringList{":SP4T:1:STATE:2", ":SP4T:3:STATE:1"}));
    QCOMPARE(prompt.texts(), QStringList{"Step #2 cannot run: switch 3 (Switch 3) is not active for this profile."});
}

void SequenceCheckTest::pcControl_data()
{
    addColumns();
    const Rows three{{"1", "A", "10", "ms"}, {"2", "B", "2", "s"}, {"3", "C", "0", "ms"}};
    // Rows at the end without a command are dropped silently. Row 5 goes although its dwell and
    // unit are filled, so the command alone decides.
    QTest::newRow("empty rows after the steps are removed")
        << Rows{three[0], three[1], three[2], {"4", "", "", ""}, {"5", "", "5", "s"}} << QStringList{} << three;
    // The last remaining row is not dropped. Its dwell and unit take the defaults 0 and ms before
    // the missing command is reported.
    QTest::newRow("the only step row empty")
        << Rows{{"1", "", "", ""}} << QStringList{NotCompleted(1)} << Rows{{"1", "", "0", "ms"}};
    // A table without rows is refused as if step #1 were incomplete, and no row is added to it.
    QTest::newRow("no step row at all") << Rows{} << QStringList{NotCompleted(1)} << Rows{};
    // A row without a command stays when a filled step follows it: removing it would shift the
    // later steps, so it is reported instead.
    QTest::newRow("an empty command inside the table")
        << Rows{three[0], {"2", "", "5", "ms"}, three[2]} << QStringList{NotCompleted(2)}
        << Rows{three[0], {"2", "", "5", "ms"}, three[2]};
    QTest::newRow("empty dwell and unit take their defaults")
        << Rows{{"1", "A", "", ""}} << QStringList{} << Rows{{"1", "A", "0", "ms"}};

    // The limit for seconds is 32 itself, not the millisecond limit converted: 32.5 s would be
    // 32500 ms, below 32767, and is still refused below.
    QTest::newRow("32 seconds") << Rows{{"1", "A", "32", "s"}} << QStringList{} << Rows{{"1", "A", "32", "s"}};
    QTest::newRow("40 seconds") << Rows{{"1", "A", "40", "s"}} << QStringList{OverSeconds(1)}
                                << Rows{{"1", "A", "40", "s"}};
    QTest::newRow("32.5 seconds") << Rows{{"1", "A", "32.5", "s"}} << QStringList{OverSeconds(1)}
                                  << Rows{{"1", "A", "32.5", "s"}};
    // The spelling "sec" is judged as seconds, and a dwell that is too long stays in the table as
    // typed, unit included.
    QTest::newRow("40 sec") << Rows{{"1", "A", "40", "sec"}} << QStringList{OverSeconds(1)}
                            << Rows{{"1", "A", "40", "sec"}};

    // Both cells are replaced, so the 500 is lost and not converted to 0.5 ms.
    QTest::newRow("microseconds are reset") << Rows{three[0], {"2", "B", "500", Micro}}
                                            << QStringList{IllegalPcDwell(2)} << Rows{three[0], {"2", "B", "0", "ms"}};
    QTest::newRow("negative milliseconds are reset")
        << Rows{{"1", "A", "-1", "ms"}} << QStringList{IllegalPcDwell(1)} << Rows{{"1", "A", "0", "ms"}};
    // The sign is judged before any rounding: -0.2 as a whole number would be 0, yet the step is
    // refused and reset.
    QTest::newRow("negative seconds are reset")
        << Rows{{"1", "A", "-0.2", "s"}} << QStringList{IllegalPcDwell(1)} << Rows{{"1", "A", "0", "ms"}};
    // The minimum takes precedence over the maximum: -40 is beyond 32 in size but gives the
    // minimum dwell message and a reset, not the 32 seconds message.
    QTest::newRow("seconds below -32 are reset")
        << Rows{{"1", "A", "-40", "s"}} << QStringList{IllegalPcDwell(1)} << Rows{{"1", "A", "0", "ms"}};
    QTest::newRow("a negative count too large for any unit is reset")
        << Rows{{"1", "A", "-40000", "msec"}} << QStringList{IllegalPcDwell(1)} << Rows{{"1", "A", "0", "ms"}};

    QTest::newRow("32767 ms") << Rows{{"1", "A", "32767", "ms"}} << QStringList{} << Rows{{"1", "A", "32767", "ms"}};
    QTest::newRow("32768 ms") << Rows{{"1", "A", "32768", "ms"}} << QStringList{OverMilliseconds(1)}
                              << Rows{{"1", "A", "32768", "ms"}};
    // The limit applies to the rounded value: 32767.5 becomes 32768, one more than allowed, while
    // the cell keeps its text.
    QTest::newRow("32767.5 ms rounds beyond")
        << Rows{{"1", "A", "32767.5", "ms"}} << QStringList{OverMilliseconds(1)} << Rows{{"1", "A", "32767.5", "ms"}};
    QTest::newRow("40000 msec") << Rows{{"1", "A", "40000", "msec"}} << QStringList{OverMilliseconds(1)}
                                << Rows{{"1", "A", "40000", "msec"}};
    // A double ends near 1.8e308, so this text overflows; it counts as too long, not as an
    // unreadable or empty dwell.
    QTest::newRow("a number beyond double")
        << Rows{{"1", "A", "1e999", "ms"}} << QStringList{OverMilliseconds(1)} << Rows{{"1", "A", "1e999", "ms"}};

    // The check goes on after a fault, so one pass reports steps 1 to 4 in table order. Row 5 is
    // dropped without a message, and only step 1, with its microseconds, is rewritten.
    QTest::newRow("every fault, one message each, step by step")
        << Rows{{"1", "A", "7", Micro},
                {"2", "", "3", "s"},
                {"3", "C", "33", "s"},
                {"4", "D", "99999", "ms"},
                {"5", "", "", ""}}
        << QStringList{IllegalPcDwell(1), NotCompleted(2), OverSeconds(3), OverMilliseconds(4)}
        << Rows{{"1", "A", "0", "ms"}, {"2", "", "3", "s"}, {"3", "C", "33", "s"}, {"4", "D", "99999", "ms"}};
}

void SequenceCheckTest::pcControl()
{
    runCheck(ControlMode::PcControl);
}

void SequenceCheckTest::highSpeed_data()
{
    addColumns();
    // Both ends of the range, 0 and 65535, are allowed, and the empty row at the end is dropped as
    // in PC Control mode.
    QTest::newRow("a complete table") << Rows{{"1", "A", "0", Micro}, {"2", "B", "65535", Micro}, {"3", "", "", ""}}
                                      << QStringList{} << Rows{{"1", "A", "0", Micro}, {"2", "B", "65535", Micro}};
    // Unlike in PC Control mode, a negative dwell is reported but left in the table.
    QTest::newRow("negative microseconds")
        << Rows{{"1", "A", "-1", Micro}} << QStringList{IllegalHighSpeedDwell(1)} << Rows{{"1", "A", "-1", Micro}};
    QTest::newRow("65536 microseconds") << Rows{{"1", "A", "65536", Micro}} << QStringList{OverMicroseconds(1)}
                                        << Rows{{"1", "A", "65536", Micro}};
    // Nothing takes a default in this mode: every cell must be filled.
    QTest::newRow("empty dwell") << Rows{{"1", "A", "", Micro}} << QStringList{NotCompleted(1)}
                                 << Rows{{"1", "A", "", Micro}};
    QTest::newRow("empty unit") << Rows{{"1", "A", "5", ""}} << QStringList{NotCompleted(1)}
                                << Rows{{"1", "A", "5", ""}};
    QTest::newRow("no step row at all") << Rows{} << QStringList{NotCompleted(1)} << Rows{};
    // Three empty cells in one row still make one message, and the row keeps them empty, where PC
    // Control mode would fill in 0 and ms.
    QTest::newRow("the only step row empty, one message")
        << Rows{{"1", "", "", ""}} << QStringList{NotCompleted(1)} << Rows{{"1", "", "", ""}};
    // One step can give two messages here, the dwell message first and the incomplete one second.
    QTest::newRow("negative and incomplete")
        << Rows{{"1", "A", "1", Micro}, {"2", "", "-5", Micro}, {"3", "C", "1", Micro}}
        << QStringList{IllegalHighSpeedDwell(2), NotCompleted(2)}
        << Rows{{"1", "A", "1", Micro}, {"2", "", "-5", Micro}, {"3", "C", "1", Micro}};
}

void SequenceCheckTest::highSpeed()
{
    runCheck(ControlMode::HighSpeed);
}

// A counted run takes 1 to 65535 cycles.
void SequenceCheckTest::cycles_data()
{
    QTest::addColumn<QString>("cycles");
    QTest::addColumn<bool>("continuously");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("0, run continuously") << "0" << true << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("not a number") << "abc" << false << false;
    QTest::newRow("1") << "1" << false << true;
    // Fractions are not rounded into the range: 0.9 does not become 1, nor does 65535.5 below pass
    // as 65535.
    QTest::newRow("0.9") << "0.9" << false << false;
    QTest::newRow("65535") << "65535" << false << true;
    QTest::newRow("65535.5") << "65535.5" << false << false;
    QTest::newRow("65536") << "65536" << false << false;
    QTest::newRow("-5") << "-5" << false << false;
    // Leading space is skipped and the text after the digits ignored, so this counts as 12; "abc"
    // has no number to begin with and is refused.
    QTest::newRow("leading number with text after it") << " 12x" << false << true;
}

void SequenceCheckTest::cycles()
{
    QFETCH(QString, cycles);
    QFETCH(bool, continuously);
    QFETCH(bool, accepted);
    for (ControlMode mode : {ControlMode::PcControl, ControlMode::HighSpeed}) {
        SequenceTable table;
        // The one step is complete and within the limits of its mode, so the cycles text is the
        // only possible cause of a message.
        table.setSteps({{"1", "A", "1", mode == ControlMode::HighSpeed ? Micro : QStringLiteral("ms")}});
        SequenceRunOptions options;
        options.cycles = cycles;
        options.runContinuously = continuously;
        options.mode = mode;
        ScriptedPrompt prompt;
        QCOMPARE(ValidateSequence(table, options, prompt), accepted ? 1 : 0);
        QCOMPARE(prompt.texts(), accepted ? QStringList{} : QStringList{IllegalCycles});
    }
}

QTEST_GUILESS_MAIN(SequenceCheckTest)
#include "tst_sequence_check.moc"
