#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QProcess;

// Runs durability_save_child, which performs one of the program's own saves in a process of
// its own each time it is asked, and kills that process with SIGKILL at random moments inside
// the save, again and again. After each kill
// the saved file must hold the old content or the new one, whole, and its folder nothing the
// program could later take for data. The moments are random; the check is not.
class KillTrials {
public:
    // What the saved file holds as the suite compares it: the bytes of a plain file, a dump of
    // every row of a database. nullopt with `why` set when the file cannot be read (a database
    // that fails its integrity check). Reading may repair what a killed save left, as the
    // program's own reading would (a database's journal is rolled back).
    using StateReader = std::function<std::optional<QByteArray>(QString* why)>;

    // `kind` and `target` are handed to the child; `folder` is where the saved file lies, and
    // `keptNames` the names that may be in it after a kill has been checked.
    KillTrials(QString kind, QString target, QString folder, QStringList keptNames, StateReader read);
    ~KillTrials();
    KillTrials(const KillTrials&) = delete;
    KillTrials& operator=(const KillTrials&) = delete;

    // Starts the child; "" on success, else what went wrong.
    QString start();
    // One whole save of `variant` (0 or 1); "" on success, else what went wrong. `tookNs`
    // (when given) receives how long the save took.
    QString saveWhole(int variant, qint64* tookNs = nullptr);

    // Saves both contents whole a few times: records what each leaves and how long a save
    // takes. "" on success, else what went wrong.
    QString prepare();
    // `kills` trials; each kills a save that replaces one content with the other. "" when every
    // kill left one content whole, else the first fault with the seed that repeats the run.
    QString run(int kills);

    // start(), prepare() and run(kills), then a line on what the kills left.
    QString startPrepareAndRun(int kills);

    quint64 seed() const { return seed_; }
    int oldKept() const { return oldKept_; }
    int newKept() const { return newKept_; }

    // Files that a killed save left beside the saved one under a temporary name of the
    // atomic write; the program never reads them.
    int strayTemporaries() const;

private:
    struct Ended {
        QString failure;  // the child failed
        bool saved = false;
        qint64 tookNs = 0;
    };
    // Asks for a save; the saver's process id, or 0 with `failure` set.
    qint64 requestSave(int variant, QString* failure);
    Ended waitForEnd();
    QString nextLine(QString* failure);
    QString checkFolder(int trial) const;
    QString describe(int trial, qint64 delayNs, const QByteArray& found, int from) const;

    QProcess* child_;
    QString kind_;
    QString target_;
    QString folder_;
    QStringList keptNames_;
    StateReader read_;
    QByteArray states_[2];
    qint64 saveNs_ = 0;
    quint64 seed_ = 0;
    int oldKept_ = 0;
    int newKept_ = 0;
};

// The path of durability_save_child, built beside the suites.
QString SaveChildPath();

// A new folder for the saved file: on a memory file system when there is one. A killed
// process leaves the page cache as it was, so what a kill leaves does not depend on the disk;
// there the kill moments spread over the write and the rename instead of mostly falling into
// the wait for the disk, and hundreds of kills take seconds.
QString TrialFolderTemplate();

// The bytes of the file at `path`; nullopt with `why` when it cannot be read.
std::optional<QByteArray> FileBytes(const QString& path, QString* why);
