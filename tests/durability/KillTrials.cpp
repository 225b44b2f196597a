/*
 * Finds out whether a save killed midway leaves one whole content, by driving a child process
 * through lines on its standard input and output. start() launches the child, prepare() records in
 * states_ what each content looks like when saved whole and measures a typical save, and run()
 * kills savers at random delays within about that time and compares the file with states_. The
 * order is fixed, since run() needs the states, the duration and the last saved content that
 * prepare() leaves. Failures travel up as text, and an empty string means success.
 */
#include "durability/KillTrials.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <random>
#include <signal.h>
#include <sys/types.h>
#include <thread>
#include <utility>

namespace {

// Limits each single wait for the child, not a whole trial.
constexpr int ChildWaitMs = 60000;

// Waits `ns` nanoseconds by sleeping: a busy wait would take the processor from the saver
// on a small machine and move every kill to the save's start.
void waitFor(qint64 ns)
{
    std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}

quint64 chosenSeed()
{
    // `given` stays false when the variable is unset or not a decimal number; then two 32-bit
    // draws form the seed. A given 0 counts as a seed.
    bool given = false;
    const quint64 seed = qEnvironmentVariable("KVX2_KILL_SEED").toULongLong(&given);
    return given ? seed : (quint64(std::random_device{}()) << 32) | std::random_device{}();
}

}

QString SaveChildPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/durability_save_child");
}

QString TrialFolderTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        return QStringLiteral("/dev/shm/kvx2-kill-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/kvx2-kill-XXXXXX");
}

// A missing file is a state and not a read failure, so run() reports a file lost by a kill as
// neither content. If whole saves left no file, both states would be this marker and prepare()
// would refuse them.
std::optional<QByteArray> FileBytes(const QString& path, QString* why)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray("<no file>");
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

KillTrials::KillTrials(QString kind, QString target, QString folder, QStringList keptNames, StateReader read)
    : child_(new QProcess), kind_(std::move(kind)), target_(std::move(target)), folder_(std::move(folder)),
      keptNames_(std::move(keptNames)), read_(std::move(read)), seed_(chosenSeed())
{
}

KillTrials::~KillTrials()
{
    if (child_->state() != QProcess::NotRunning) {
        // End of input ends the child's read loop, so it exits by itself once a running save is
        // over; kill() is for a child that stays beyond the limit.
        child_->closeWriteChannel();
        if (!child_->waitForFinished(ChildWaitMs)) {
            child_->kill();
            child_->waitForFinished();
        }
    }
    delete child_;
}

QString KillTrials::start()
{
    // The child's error texts go straight to the suite's own error output and cannot mix with the
    // protocol lines.
    child_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child_->start(SaveChildPath(), {kind_, target_});
    if (!child_->waitForStarted(ChildWaitMs))
        return QStringLiteral("the save child did not start: ") + child_->errorString();
    return {};
}

QString KillTrials::nextLine(QString* failure)
{
    // Waits only while no complete line is buffered: "saved" and "ended" can arrive together, and
    // waiting for new data would then time out. Callers test `failure`, as the returned text is
    // also empty for a blank line.
    while (!child_->canReadLine()) {
        if (!child_->waitForReadyRead(ChildWaitMs)) {
            *failure = QStringLiteral("the save child stopped answering");
            return {};
        }
    }
    return QString::fromUtf8(child_->readLine()).trimmed();
}

// The saver whose id is returned is still stopped. The caller has to continue it and then call
// waitForEnd() before the next request, because the child reads no input until the saver is gone.
qint64 KillTrials::requestSave(int variant, QString* failure)
{
    child_->write(QByteArray("save ") + QByteArray::number(variant) + '\n');
    const QString line = nextLine(failure);
    if (!failure->isEmpty())
        return 0;
    if (!line.startsWith(QLatin1String("pid "))) {
        *failure = QStringLiteral("the save child said \"%1\" instead of a process id").arg(line);
        return 0;
    }
    return line.mid(4).toLongLong();
}

// Reads up to the "ended" line, so the next request finds no old answer in the pipe. A whole save
// gives "saved 812345" and "ended exit 0", hence saved with tookNs 812345; a kill in the middle
// gives just "ended signal 9", which is no failure here.
KillTrials::Ended KillTrials::waitForEnd()
{
    Ended ended;
    for (;;) {
        const QString line = nextLine(&ended.failure);
        if (!ended.failure.isEmpty())
            return ended;
        if (line.startsWith(QLatin1String("saved "))) {
            ended.saved = true;
            ended.tookNs = line.mid(6).toLongLong();
        } else if (line == QLatin1String("ended exit 1")) {
            // This case stands before the general "ended " prefix, which would accept it as a
            // normal end.
            ended.failure = QStringLiteral("the save failed");
            return ended;
        } else if (line.startsWith(QLatin1String("ended "))) {
            return ended;
        } else {
            ended.failure = QStringLiteral("the save child said \"%1\"").arg(line);
            return ended;
        }
    }
}

QString KillTrials::saveWhole(int variant, qint64* tookNs)
{
    QString failure;
    const qint64 saver = requestSave(variant, &failure);
    if (!saver)
        return failure;
    ::kill(static_cast<pid_t>(saver), SIGCONT);
    const Ended ended = waitForEnd();
    if (!ended.failure.isEmpty())
        return ended.failure;
    // waitForEnd() accepts an end by signal without a "saved" line, but here no kill was sent.
    if (!ended.saved)
        return QStringLiteral("a whole save of content %1 did not finish").arg(variant);
    if (tookNs)
        *tookNs = ended.tookNs;
    return {};
}

QString KillTrials::prepare()
{
    QList<qint64> durations;
    // The contents alternate, so from the second save on each replaces the other one, as in run(),
    // and content 1 is the last.
    for (int round = 0; round < 3; ++round) {
        for (int variant = 0; variant < 2; ++variant) {
            qint64 tookNs = 0;
            if (QString failed = saveWhole(variant, &tookNs); !failed.isEmpty())
                return failed;
            durations.append(tookNs);
            QString why;
            const std::optional<QByteArray> state = read_(&why);
            if (!state)
                return QStringLiteral("after a whole save of content %1: %2").arg(variant).arg(why);
            // Round 0 only records. Later rounds show that equal content gives an equal state,
            // without which run() could not recognise it.
            if (round > 0 && *state != states_[variant])
                return QStringLiteral("two whole saves of content %1 left different files").arg(variant);
            states_[variant] = *state;
        }
    }
    // The middle one: a save slowed by a busy machine does not stretch every kill moment.
    std::sort(durations.begin(), durations.end());
    // Six durations make index 3 the upper of the two middle ones: 4, 4, 5, 6, 7 and 90 give 6.
    saveNs_ = durations.at(durations.size() / 2);
    if (states_[0].size() == states_[1].size() || states_[0] == states_[1])
        return QStringLiteral("the two contents must differ in size and in bytes");
    // The -1 stands for the check before the first kill.
    return checkFolder(-1);
}

QString KillTrials::run(int kills)
{
    std::mt19937_64 random(seed_);
    // From the moment the save starts to a little after it should have ended.
    std::uniform_int_distribution<qint64> moment(0, saveNs_ + saveNs_ / 4);
    int current = 1;  // prepare() saved content 1 last
    for (int trial = 0; trial < kills; ++trial) {
        const int next = 1 - current;
        const qint64 delayNs = moment(random);
        QString failure;
        const qint64 saver = requestSave(next, &failure);
        if (!saver)
            return failure;
        ::kill(static_cast<pid_t>(saver), SIGCONT);
        // The saver stood still until SIGCONT, so the delay counts from the start of its save, not
        // from the fork.
        waitFor(delayNs);
        ::kill(static_cast<pid_t>(saver), SIGKILL);
        // The file may be read only after this: "ended" is printed once the saver is gone, so
        // nothing is still writing. `saved` is ignored, as both outcomes are allowed.
        if (const Ended ended = waitForEnd(); !ended.failure.isEmpty())
            return QStringLiteral("kill %1: %2").arg(trial).arg(ended.failure);

        QString why;
        const std::optional<QByteArray> found = read_(&why);
        if (!found)
            return QStringLiteral("kill %1, %2 ns into a save of about %3 ns (seed %4): %5")
                .arg(trial)
                .arg(delayNs)
                .arg(saveNs_)
                .arg(seed_)
                .arg(why);
        if (*found == states_[current]) {
            ++oldKept_;
        } else if (*found == states_[next]) {
            ++newKept_;
            // `current` follows what the file really holds. After a kill that kept the old
            // content, the next trial tries the same replacement again.
            current = next;
        } else {
            return describe(trial, delayNs, *found, current);
        }
        // Comes after read_, which may repair the file and so remove a leftover such as a
        // database's journal.
        if (QString stray = checkFolder(trial); !stray.isEmpty())
            return stray;
    }
    // The file takes the next whole save.
    if (QString failed = saveWhole(1 - current); !failed.isEmpty())
        return failed;
    QString why;
    const std::optional<QByteArray> last = read_(&why);
    // saveWhole() does not change `current`, so 1 - current is the content just written.
    if (!last || *last != states_[1 - current])
        return QStringLiteral("the save after the kills did not leave its content (seed %1)").arg(seed_);
    return {};
}

QString KillTrials::startPrepareAndRun(int kills)
{
    QString failure = start();
    if (failure.isEmpty())
        failure = prepare();
    if (failure.isEmpty())
        failure = run(kills);
    if (failure.isEmpty())
        qInfo("%s, seed %llu: %d kills in saves of about %lld ns kept the old content, %d the new one; "
              "%d temporary files left beside it",
              qPrintable(kind_), seed_, oldKept_, saveNs_, newKept_, strayTemporaries());
    return failure;
}

namespace {

// The name the atomic write gives its file while it is being put in place: the saved
// file's name, a dot and six letters or digits.
bool isTemporaryOf(const QString& name, const QStringList& keptNames)
{
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    // For a kept name "a.txt", "a.txt.aB3xY9" matches, while "a.txt-journal" does not and has to
    // be among the kept names itself.
    return std::any_of(keptNames.begin(), keptNames.end(), [&name](const QString& kept) {
        return name.startsWith(kept) && suffix.match(name.mid(kept.size())).hasMatch();
    });
}

}

QString KillTrials::checkFolder(int trial) const
{
    // Hidden and system entries are listed too, or a leftover whose name begins with a dot would
    // go unnoticed.
    const QStringList names =
        QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!keptNames_.contains(name) && !isTemporaryOf(name, keptNames_))
            return QStringLiteral("after kill %1 (seed %2) the folder holds %3 beside the saved file")
                .arg(trial)
                .arg(seed_)
                .arg(name);
    }
    return {};
}

int KillTrials::strayTemporaries() const
{
    // Nothing here deletes temporaries, so after run() this counts the leftovers of all trials
    // together.
    const QStringList names =
        QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return static_cast<int>(std::count_if(names.begin(), names.end(),
                                          [this](const QString& name) { return isTemporaryOf(name, keptNames_); }));
}

QString KillTrials::describe(int trial, qint64 delayNs, const QByteArray& found, int from) const
{
    const QByteArray& expected = states_[from];
    const qsizetype common = std::min(found.size(), expected.size());
    // Only the common length is compared. A file cut to the first 4096 bytes of the old content
    // gives 4096, its own size, which tells a truncation from changed bytes.
    const qsizetype firstDifference =
        std::mismatch(found.begin(), found.begin() + common, expected.begin()).first - found.begin();
    return QStringLiteral("kill %1, %2 ns into a save of about %3 ns (seed %4): the file is neither content whole: "
                          "%5 bytes, old %6, new %7, first difference from the old one at byte %8")
        .arg(trial)
        .arg(delayNs)
        .arg(saveNs_)
        .arg(seed_)
        .arg(found.size())
        .arg(expected.size())
        .arg(states_[1 - from].size())
        .arg(firstDifference);
}
