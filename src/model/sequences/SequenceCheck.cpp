#include "model/sequences/SequenceCheck.h"

#include "base/CodePage.h"
#include "base/NumericText.h"
#include "base/OperatorPrompt.h"
#include "model/sequences/SequencePasses.h"

namespace {

constexpr double MaxCycles = 65535;
constexpr double MaxSeconds = 32;
constexpr double MaxMicroseconds = 65535;

// Shows each problem as it is found and remembers that one was.
class CheckReport {
public:
    explicit CheckReport(OperatorPrompt& prompt) : prompt_(prompt) {}
    void tell(const QString& text)
    {
        prompt_.ask(text, PromptIcon::Information, PromptButtons::Ok);
        failed_ = true;
    }
    bool failed() const { return failed_; }

private:
    OperatorPrompt& prompt_;
    // Set by the first message and never cleared, so one report serves one validation.
    bool failed_ = false;
};

QString step(int row)
{
    return QStringLiteral("Step #") + QString::number(row);
}

QString illegalDwell(int row, const QString& modeLimit)
{
    return QStringLiteral("Ilegal Dwell in step #") + QString::number(row) + QStringLiteral("\r\n") + modeLimit;
}

// A command the chassis would receive as two lines, or with "?" for a character, is no step.
void checkCommandText(const SequenceTable& table, int row, CheckReport& report)
{
    const QString command = table.cell(row, SequenceTable::CommandColumn);
    const QString subject = QStringLiteral("The command of step #") + QString::number(row);
    if (command.contains(QLatin1Char('\r')) || command.contains(QLatin1Char('\n')))
        report.tell(subject + QStringLiteral(" holds a line break (CR or LF): a step is one command on one line."));
    else if (const QString why = CodePage::refusal(subject, command); !why.isEmpty())
        report.tell(why);
}

void trimEmptyTail(SequenceTable& table)
{
    // A last row goes when its command is empty, even if it holds a dwell or a unit. Trimming
    // stops at the first filled command from the end, so empty rows in the middle stay and are
    // reported, and row 1 is kept in any case.
    while (table.stepCount() > 1 && table.cell(table.stepCount(), SequenceTable::CommandColumn).isEmpty())
        table.removeStepRow(table.stepCount());
}

void checkHighSpeedStep(SequenceTable& table, int row, CheckReport& report)
{
    const QString unit = table.cell(row, SequenceTable::UnitColumn);
    const QString dwellText = table.cell(row, SequenceTable::DwellColumn);
    // An empty dwell reads as 0, so it passes both range tests and is reported only as not
    // completed.
    const double dwell = NumericText::leadingNumber(dwellText);
    if (dwell < 0 && unit == MicrosecondsUnit)
        report.tell(illegalDwell(row, QStringLiteral("Minimum Dwell Time in High Speed mode is 0 \u00B5s")));
    if (unit.isEmpty() || dwellText.isEmpty() || table.cell(row, SequenceTable::CommandColumn).isEmpty())
        report.tell(step(row) + QStringLiteral(" is not completed"));
    // The chassis counts a step's microseconds in 16 unsigned bits, whatever the unit cell says.
    if (dwell > MaxMicroseconds)
        report.tell(step(row) + QStringLiteral(" is invalid, 65535 \u00B5s is the maximum time."));
}

void checkPcControlStep(SequenceTable& table, int row, CheckReport& report)
{
    const QString unit = table.cell(row, SequenceTable::UnitColumn);
    const QString dwellText = table.cell(row, SequenceTable::DwellColumn);
    const double dwell = NumericText::leadingNumber(dwellText);
    const bool seconds = unit == QLatin1String(SecondsUnit);
    // Negative seconds, and negative values too large for the millisecond count under any unit,
    // are refused like negative milliseconds: the run could not wait them.
    const bool negativeWait =
        dwell < 0 && (unit == QLatin1String(MillisecondsUnit) || seconds || !StepDwellMs(dwellText, unit));
    // The message still refuses this run, but the reset leaves a valid pair for the tests below,
    // so no second dwell message follows: "-5" "s" becomes "0" "ms".
    if (unit == MicrosecondsUnit || negativeWait) {
        report.tell(illegalDwell(row, QStringLiteral("Minimum Dwell Time in PC Control mode is 0 ms")));
        table.setCell(row, SequenceTable::DwellColumn, QStringLiteral("0"));
        table.setCell(row, SequenceTable::UnitColumn, QLatin1String(MillisecondsUnit));
    }
    // Filling a blank cell shows no message: a step with only a command becomes 0 ms and does not
    // fail the check.
    if (table.cell(row, SequenceTable::DwellColumn).isEmpty())
        table.setCell(row, SequenceTable::DwellColumn, QStringLiteral("0"));
    if (table.cell(row, SequenceTable::UnitColumn).isEmpty())
        table.setCell(row, SequenceTable::UnitColumn, QLatin1String(MillisecondsUnit));
    if (table.cell(row, SequenceTable::CommandColumn).isEmpty())
        report.tell(step(row) + QStringLiteral(" is not completed"));

    // Read again because the cells may just have been reset or filled. "40" "s" meets the seconds
    // limit, while "40000" "ms" is refused through StepDwellMs; the else keeps it to one range
    // message per step.
    const QString finalUnit = table.cell(row, SequenceTable::UnitColumn);
    const QString finalDwell = table.cell(row, SequenceTable::DwellColumn);
    if (NumericText::leadingNumber(finalDwell) > MaxSeconds
        && (finalUnit == QLatin1String("sec") || finalUnit == QLatin1String(SecondsUnit)))
        report.tell(step(row) + QStringLiteral(" is invalid, 32 seconds is the maximum time."));
    else if (!StepDwellMs(finalDwell, finalUnit))
        report.tell(step(row) + QStringLiteral(" is invalid, 32767 ms is the maximum time."));
}

}

int ValidateSequence(SequenceTable& table, const SequenceRunOptions& options, OperatorPrompt& prompt,
                     const StepCommandRefusal& refusal)
{
    CheckReport report(prompt);
    trimEmptyTail(table);

    if (!options.runContinuously) {
        const double cycles = NumericText::leadingNumber(options.cycles);
        if (!(cycles >= 1 && cycles <= MaxCycles))
            report.tell(QStringLiteral("Ilegal No of cycles"));
    }

    // A table without any step row (which no file or editing gives) is as incomplete as one
    // whose only row is empty.
    if (table.stepCount() == 0)
        report.tell(step(1) + QStringLiteral(" is not completed"));
    for (int row = 1; row <= table.stepCount(); ++row) {
        if (options.mode == ControlMode::HighSpeed)
            checkHighSpeedStep(table, row, report);
        else
            checkPcControlStep(table, row, report);
        checkCommandText(table, row, report);
        if (refusal) {
            if (const QString why = refusal(table.cell(row, SequenceTable::CommandColumn)); !why.isEmpty())
                report.tell(step(row) + QStringLiteral(" cannot run: ") + why + QLatin1Char('.'));
        }
    }
    return report.failed() ? 0 : 1;
}

int CheckSequenceCommands(const SequenceTable& table, OperatorPrompt& prompt)
{
    CheckReport report(prompt);
    for (int row = 1; row <= table.stepCount(); ++row)
        checkCommandText(table, row, report);
    return report.failed() ? 0 : 1;
}
