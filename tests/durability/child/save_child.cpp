// The process that the durability suites kill: it runs one of the program's own save
// functions on one file, with one of two contents that differ in size and in bytes.
//
//   durability_save_child KIND PATH
//
// KIND: buttons, last-config, sequence, pointer, users-table, user-profile. PATH: the file
// (for "pointer", the folder that holds UPerm.dat). Both contents are prepared once; then for
// each line "save 0" or "save 1" on standard input the child forks a saver, which stops itself
// at once. The child prints "pid PID"; whoever reads it continues the saver with SIGCONT (and
// kills it when it likes). The saver prints "saved NANOSECONDS" when its save succeeded; the
// child prints "ended exit CODE" or "ended signal NUMBER" when the saver is gone. Forking a
// prepared process keeps each save's start cheap enough for hundreds of kills.

#include "engine/AppCore.h"
#include "engine/ButtonFileLoading.h"
#include "model/ButtonConfigFile.h"
#include "model/sequences/SequenceFile.h"
#include "model/sequences/SequenceTable.h"
#include "users/PermissionDatabase.h"
#include "users/PointerFile.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A text of `length` Latin-1 characters that differs between the two variants in every stretch.
QString filler(int variant, int seed, int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(QChar(u'A' + (i * 7 + seed * 13 + variant * 5) % 26));
    return text;
}

// Both variants fill every slot; the new one (1) with longer texts, so the file grows.
std::function<QString()> buttonsSave(const QString& path, int variant)
{
    std::array<QString, CustomButtonSet::TabCount> tabs{QStringLiteral("Tab A%1").arg(variant),
                                                        QStringLiteral("Tab B%1").arg(variant)};
    std::array<classButtons, CustomButtonSet::SlotCount> buttons;
    const int length = variant == 0 ? 500 : 700;
    for (int slot = 0; slot < CustomButtonSet::SlotCount; ++slot)
        buttons[slot] = {QStringLiteral("Key %1 v%2").arg(slot).arg(variant), filler(variant, slot, length)};
    return [=] {
        QString error;
        return WriteButtonsConfig(path, tabs, buttons, &error) ? QString() : error;
    };
}

class SilentPrompt final : public OperatorPrompt {
public:
    PromptAnswer ask(const QString&, PromptIcon, PromptButtons, const QString&) override { return PromptAnswer::Ok; }
};

class NoExit final : public ApplicationExit {
public:
    void endApplication(int code) override { record(code); }
};

// The remembered name is a path; the new one is long enough that writing it is not a single step.
std::function<QString()> lastConfigSave(const QString& path, int variant)
{
    const QString remembered = variant == 0
        ? QStringLiteral("/srv/kvx2/config/Bench.txt")
        : QStringLiteral("/srv/kvx2/config/") + filler(variant, 1, 6000) + QStringLiteral(".txt");
    struct Core {
        SilentPrompt prompt;
        NoExit exit;
        AppCore core{prompt, exit};
    };
    auto held = std::make_shared<Core>();
    held->core.paths.LastConfigFile = path;
    return [=] {
        SaveLastConfigFileName(held->core, remembered);
        return QString();
    };
}

std::function<QString()> sequenceSave(const QString& path, int variant)
{
    auto table = std::make_shared<SequenceTable>();
    QList<SequenceTable::Cells> steps;
    const int rows = variant == 0 ? 60 : SequenceTable::MaxSteps;
    for (int row = 1; row <= rows; ++row)
        steps.append({QString::number(row), QStringLiteral(":SW%1;").arg(row) + filler(variant, row, 600),
                      QString::number(row * 10 + variant), QStringLiteral("ms")});
    table->setSteps(steps);
    SequenceRunOptions options;
    options.cycles = QString::number(5 + variant);
    options.runContinuously = variant == 0;
    options.forward = variant == 1;
    return [=] {
        const std::optional<SequenceFileError> error = SequenceFile::write(path, *table, options);
        return error ? error->description : QString();
    };
}

// The pointer file names the permission database; a reader refuses one above 64 KiB.
std::function<QString()> pointerSave(const QString& folder, int variant)
{
    const QString database = variant == 0
        ? QStringLiteral("/srv/kvx2/Users.mdb")
        : QStringLiteral("/srv/kvx2/") + filler(variant, 2, 8000) + QStringLiteral(".mdb");
    return [=] {
        QString error;
        return PointerFile::SaveUsersPermissionsFileName(folder, database, variant, &error) ? QString() : error;
    };
}

QList<UserEntry> usersOf(int variant)
{
    QList<UserEntry> entries{{QStringLiteral("Admin"), {}, {}, QStringLiteral("Yes"), QStringLiteral("Yes")}};
    const int count = variant == 0 ? 40 : 100;
    for (int i = 0; i < count; ++i) {
        // A stored hash is kept as it is: no password is hashed, which would take most of the save's time.
        const QString stored = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$") + filler(variant, i, 80);
        entries.append({QStringLiteral("User%1v%2").arg(i).arg(variant), stored, std::nullopt,
                        i % 2 == variant ? QStringLiteral("Yes") : QStringLiteral("NO"), QStringLiteral("NO")});
    }
    return entries;
}

std::function<QString()> usersTableSave(const QString& path, int variant)
{
    const QList<UserEntry> entries = usersOf(variant);
    return [=] {
        const DatabaseOutcome saved = PermissionDatabase(path).SaveUsersTable(entries);
        return saved ? QString() : saved.error;
    };
}

// The profile "Admin" of a file whose Users table the test wrote first with variant 0.
std::function<QString()> userProfileSave(const QString& path, int variant)
{
    QList<SwitchRow> rows;
    for (const QString& box : {QStringLiteral("1"), QStringLiteral("2")}) {
        const int switches = variant == 0 ? 12 : 24;
        for (int number = 1; number <= switches; ++number) {
            SwitchRow row;
            row.ProfileName = QStringLiteral("Admin");
            row.BoxNo = box;
            row.SwitchNumber = QString::number(number);
            row.SwitchLabel = filler(variant, number, variant == 0 ? 200 : 900);
            row.SwitchActive = variant == 0 ? QStringLiteral("Yes") : QStringLiteral("NO");
            row.InitialState = QString::number(number % 8 + variant);
            for (int port = 0; port < 8; ++port)
                row.PortLabel[port] = filler(variant, number * 8 + port, variant == 0 ? 100 : 400);
            rows.append(row);
        }
    }
    return [=] {
        const DatabaseOutcome saved =
            PermissionDatabase(path).SaveUserProfile(QStringLiteral("Admin"), variant == 1, variant == 0, rows);
        return saved ? QString() : saved.error;
    };
}

std::function<QString()> saveFor(const QString& kind, const QString& path, int variant)
{
    if (kind == QLatin1String("buttons"))
        return buttonsSave(path, variant);
    if (kind == QLatin1String("last-config"))
        return lastConfigSave(path, variant);
    if (kind == QLatin1String("sequence"))
        return sequenceSave(path, variant);
    if (kind == QLatin1String("pointer"))
        return pointerSave(path, variant);
    if (kind == QLatin1String("users-table"))
        return usersTableSave(path, variant);
    if (kind == QLatin1String("user-profile"))
        return userProfileSave(path, variant);
    return {};
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::cerr << "usage: durability_save_child KIND PATH" << std::endl;
        return 2;
    }
    const std::array<std::function<QString()>, 2> saves{saveFor(args[1], args[2], 0), saveFor(args[1], args[2], 1)};
    if (!saves[0]) {
        std::cerr << "unknown kind " << args[1].toStdString() << std::endl;
        return 2;
    }
    // The database driver is loaded here once, not in every saver.
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preload"));
    QSqlDatabase::removeDatabase(QStringLiteral("preload"));

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line != "save 0" && line != "save 1") {
            std::cerr << "unknown request " << line << std::endl;
            return 2;
        }
        const pid_t saver = fork();
        if (saver < 0) {
            std::cerr << "fork failed" << std::endl;
            return 1;
        }
        if (saver == 0) {
            raise(SIGSTOP);
            const auto start = std::chrono::steady_clock::now();
            const QString error = saves[line.back() - '0']();
            const auto took = std::chrono::steady_clock::now() - start;
            if (!error.isEmpty()) {
                const QByteArray text = error.toUtf8() + '\n';
                [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.constData(), text.size());
                _exit(1);
            }
            const QByteArray text =
                "saved " + QByteArray::number(qint64(std::chrono::nanoseconds(took).count())) + '\n';
            [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text.constData(), text.size());
            _exit(0);
        }
        int status = 0;
        if (waitpid(saver, &status, WUNTRACED) != saver || !WIFSTOPPED(status)) {
            std::cerr << "the saver did not stop" << std::endl;
            return 1;
        }
        std::cout << "pid " << saver << std::endl;
        if (waitpid(saver, &status, 0) != saver) {
            std::cerr << "the saver was lost" << std::endl;
            return 1;
        }
        if (WIFSIGNALED(status))
            std::cout << "ended signal " << WTERMSIG(status) << std::endl;
        else
            std::cout << "ended exit " << WEXITSTATUS(status) << std::endl;
    }
    return 0;
}
