/*
 * Watches one or more chassis and writes a block per round, with the readings taken from the polls
 * and the slot table from a separate status read. After the configurations have been read, Watch
 * starts the polls, and a sample marks its chassis as fresh. Once all polled chassis are fresh,
 * their readings are set aside, the marks cleared, and the status of each chassis read and printed
 * in list order. Everything runs on one event loop, ended through finish() by a stop signal, the
 * block count or a lost chassis; the first call sets the exit status.
 */
#include "CtlWatch.h"

#include "ConsoleOutput.h"
#include "CtlExitStatus.h"
#include "CtlOptions.h"
#include "CtlOutputFormat.h"
#include "StopSignals.h"
#include "engine/ChassisReading.h"
#include "engine/StatusRefresh.h"
#include "engine/service/ChassisService.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <cmath>
#include <optional>

namespace {

// How often the watch looks whether a chassis is still connected: the poll finds a loss, and
// after one it reads nothing more that could tell the watch.
constexpr int LossCheckMs = 200;

// "ok", "failed" or "absent"; empty when the chassis did not tell.
QString fanText(bool fitted, const std::optional<bool>& failed)
{
    // Tested first, so a failure flag for a fan that is not fitted does not show.
    if (!fitted)
        return QStringLiteral("absent");
    if (!failed)
        return {};
    return *failed ? QStringLiteral("failed") : QStringLiteral("ok");
}

QString onOffText(const std::optional<bool>& on)
{
    if (!on)
        return {};
    return *on ? QStringLiteral("on") : QStringLiteral("off");
}

QJsonValue textOrNull(const QString& text)
{
    // JSON null stands where the TSV block leaves the field empty.
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonValue boolOrNull(const std::optional<bool>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QString timeText(const ChassisReading& reading)
{
    return reading.time.toUTC().toString(Qt::ISODateWithMs);
}

QJsonObject readingObject(const QString& chassis, const ChassisReading& reading, const StatusRefreshOutcome& status)
{
    // A slot whose state was not read gets no entry, so the position in the array does not tell
    // the slot.
    QJsonArray slotRows;
    for (const SlotRefresh& slot : status.bySlot)
        if (slot.stateRead())
            slotRows.append(CtlOutput::statusObject(slot));
    // Unlike a slot, a missing temperature stays in the array, as null, so the later ones keep
    // their places.
    QJsonArray temperatures;
    for (const std::optional<double>& t : reading.temperatures)
        temperatures.append(t ? QJsonValue(*t) : QJsonValue(QJsonValue::Null));
    const QJsonObject object{
        {QStringLiteral("time"), timeText(reading)},
        {QStringLiteral("slots"), slotRows},
        {QStringLiteral("temperatures"), temperatures},
        {QStringLiteral("fans"),
         QJsonObject{{QStringLiteral("on"), boolOrNull(reading.fansOn)},
                     {QStringLiteral("fan1"), textOrNull(fanText(reading.fan1Fitted, reading.fan1Failed))},
                     {QStringLiteral("fan2"), textOrNull(fanText(reading.fan2Fitted, reading.fan2Failed))}}},
        {QStringLiteral("heat_alarm"), boolOrNull(reading.heatAlarm)},
    };
    return CtlOutput::withChassis(chassis, object);
}

// Writes the TSV block in a fixed order: time, the column names if asked for, the slots read,
// temperatures, fans, heat_alarm. Each line gets the chassis' name by itself, so lines of several
// chassis can be told apart.
void printBlock(const QString& chassis, const ChassisReading& reading, const StatusRefreshOutcome& status, bool header)
{
    ConsoleOutput::line(CtlOutput::withChassis(chassis, QStringLiteral("time\t") + timeText(reading)));
    if (header)
        ConsoleOutput::line(CtlOutput::withChassis(chassis, CtlOutput::statusColumns().join(QLatin1Char('\t'))));
    for (const SlotRefresh& slot : status.bySlot)
        if (slot.stateRead())
            ConsoleOutput::line(CtlOutput::withChassis(chassis, CtlOutput::statusCells(slot).join(QLatin1Char('\t'))));
    QStringList temperatures{QStringLiteral("temperatures")};
    // A missing value leaves an empty column: 21.5, none and 30 print as 21.5, an empty field and
    // 30.
    for (const std::optional<double>& t : reading.temperatures)
        temperatures << (t ? QString::number(*t) : QString());
    ConsoleOutput::line(CtlOutput::withChassis(chassis, temperatures.join(QLatin1Char('\t'))));
    ConsoleOutput::line(CtlOutput::withChassis(chassis,
                                               QStringList{QStringLiteral("fans"), onOffText(reading.fansOn),
                                                           fanText(reading.fan1Fitted, reading.fan1Failed),
                                                           fanText(reading.fan2Fitted, reading.fan2Failed)}
                                                   .join(QLatin1Char('\t'))));
    const QString alarm = reading.heatAlarm ? QString::number(*reading.heatAlarm ? 1 : 0) : QString();
    ConsoleOutput::line(CtlOutput::withChassis(chassis, QStringLiteral("heat_alarm\t") + alarm));
}

// One chassis with the state of its poll. `latest` means something only once a sample has set
// `fresh`.
struct Watched {
    WatchedChassis chassis;
    bool polled = false;  // the demo is not polled: its block holds the status alone
    bool fresh = false;   // a reading came since the last block
    ChassisReading latest;
};

// Runs the watch in its own event loop: a block when every polled chassis has a fresh reading.
class Watch {
public:
    Watch(const QList<WatchedChassis>& chassis, const CtlOptions& options) : options_(options)
    {
        // The list is filled here and must not grow or shrink afterwards: the sample handlers in
        // run() keep references to its elements.
        for (const WatchedChassis& c : chassis)
            watched_.append({c, c.service->snapshot().link != LinkKind::Demo, false, {}});
    }

    int run()
    {
        StopSignals stopSignals;
        QObject::connect(&stopSignals, &StopSignals::requested, &loop_, [this] { finish(0); });

        // Without an interval on the command line, that of the first chassis is used for all. An
        // interval of 2.5 s becomes 2500 ms.
        const int intervalMs = options_.everySeconds > 0 ? static_cast<int>(std::lround(options_.everySeconds * 1000))
                                                         : watched_.first().chassis.service->pollIntervalMs();
        bool anyPolled = false;
        for (Watched& w : watched_) {
            if (!w.polled)
                continue;
            anyPolled = true;
            ChassisService& service = *w.chassis.service;
            QObject::connect(&service, &ChassisService::sampled, &loop_, [this, &w](const ChassisReading& reading) {
                w.latest = reading;
                w.fresh = true;
                // Out of the poll's tick: the status is read on the main channel, not inside the poll.
                QMetaObject::invokeMethod(
                    &loop_, [this] { blockWhenReady(); }, Qt::QueuedConnection);
            });
            service.setPollInterval(intervalMs);
            service.startPolling();
            // Runs as soon as the loop does, so that the first block need not wait a whole
            // interval.
            QTimer::singleShot(0, &loop_, [&service] { service.pollNow(); });
        }
        // The demo alone has no poll: the watch's own timer marks each reading.
        QTimer demoTicks;
        if (!anyPolled) {
            demoTicks.setInterval(intervalMs);
            QObject::connect(&demoTicks, &QTimer::timeout, &loop_, [this] { blockWhenReady(); });
            demoTicks.start();
            QTimer::singleShot(0, &loop_, [this] { blockWhenReady(); });
        }
        QTimer lossCheck;
        lossCheck.setInterval(LossCheckMs);
        QObject::connect(&lossCheck, &QTimer::timeout, &loop_, [this] { checkConnected(); });
        lossCheck.start();

        // A stop that came before the loop runs would be lost, as exiting a loop that is not
        // running has no effect.
        if (stopSignals.received())
            return 0;
        loop_.exec();
        for (Watched& w : watched_)
            w.chassis.service->stopPolling();
        return result_;
    }

private:
    void finish(int code)
    {
        // The first result stands: a stop signal just after a loss would otherwise turn
        // ChassisUnreachable into 0.
        if (finished_)
            return;
        finished_ = true;
        result_ = code;
        loop_.exit(code);
    }

    // False means that the watch is over, by a loss found now or an earlier finish(), and the
    // caller must print nothing more. One lost chassis ends the watch for the others too.
    bool checkConnected()
    {
        if (finished_)
            return false;
        for (const Watched& w : watched_) {
            if (!w.chassis.service->snapshot().connected) {
                ConsoleOutput::error((w.chassis.name.isEmpty() ? QString() : w.chassis.name + QStringLiteral(": "))
                                     + QStringLiteral("the chassis was lost"));
                finish(CtlExit::ChassisUnreachable);
                return false;
            }
        }
        return true;
    }

    // Prints a block if all polled chassis have a fresh reading, else leaves it to a later sample
    // to ask again. With two chassis, a sample from the first alone prints nothing; if the first
    // samples again meanwhile, its newer reading replaces the older one.
    void blockWhenReady()
    {
        if (finished_ || printing_)
            return;
        for (const Watched& w : watched_)
            if (w.polled && !w.fresh)
                return;
        // Handlers can run while readStatus() waits for its replies; without this mark a nested
        // call would mix a second block into this one.
        printing_ = true;
        // Readings that come while the status is read belong to the next block.
        QList<ChassisReading> readings;
        for (Watched& w : watched_) {
            // A chassis that is not polled has no sample, so it gets an empty reading stamped with
            // the present time.
            ChassisReading reading = w.polled ? w.latest : ChassisReading{};
            if (!w.polled)
                reading.time = QDateTime::currentDateTimeUtc();
            readings.append(reading);
            w.fresh = false;
        }
        for (int i = 0; i < watched_.size() && !finished_; ++i) {
            const StatusRefreshOutcome status = watched_.at(i).chassis.service->readStatus();
            // Checked after the read, as the loss may have happened during it; a status read while
            // the watch ended is not printed.
            if (!checkConnected())
                break;
            const QString& name = watched_.at(i).chassis.name;
            if (options_.format == OutputFormat::Json)
                CtlOutput::printJson(readingObject(name, readings.at(i), status));
            else
                printBlock(name, readings.at(i), status, options_.header);
        }
        printing_ = false;
        if (finished_)
            return;
        // A blank line closes the TSV block; JSON needs none, as each object is one line.
        if (options_.format == OutputFormat::Tsv)
            ConsoleOutput::line({});
        // Counts blocks, not chassis: a count of 3 with two chassis ends after three blocks of two
        // entries each. With a count of 0 this never ends the watch.
        if (options_.count > 0 && ++blocks_ >= options_.count) {
            finish(0);
            return;
        }
        QMetaObject::invokeMethod(
            &loop_, [this] { blockWhenReady(); }, Qt::QueuedConnection);
    }

    const CtlOptions& options_;
    QList<Watched> watched_;
    QEventLoop loop_;
    bool finished_ = false;
    bool printing_ = false;
    int result_ = 0;
    int blocks_ = 0;
};

}

int watchChassis(const QList<WatchedChassis>& chassis, const CtlOptions& options)
{
    // An empty list must not reach Watch::run(), which takes the first entry for its default
    // interval.
    if (chassis.isEmpty())
        return 0;
    // The slots' types once, as status reads them before its table.
    for (const WatchedChassis& c : chassis) {
        bool answered = true;
        // A failed read and a missing answer end in different exit codes; either one ends the run
        // before the watch starts a poll.
        if (!c.service->readConfiguration(answered))
            return CtlExit::CommandFailed;
        if (!answered) {
            ConsoleOutput::error((c.name.isEmpty() ? QString() : c.name + QStringLiteral(": "))
                                 + QStringLiteral("The chassis does not answer :Config:App?"));
            return CtlExit::ChassisUnreachable;
        }
    }
    Watch watch(chassis, options);
    return watch.run();
}
