// Time of the users administration window's work on a table of 1,000 profiles
// whose passwords are stored hashes: opening (the file check, one read of all
// users, filling the table), saving in place and Save As to a new file (a copy of
// the old file, then the table), pointer file and read-back included. Run by hand:
//   build-rel/bench/bench_users_admin
#include "base/OperatorPrompt.h"
#include "users/LogInState.h"
#include "users/PasswordHash.h"
#include "users/PermissionDatabase.h"
#include "users/admin/UsersAdministration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

constexpr int TableSize = 1000;
const QString Model = QStringLiteral("KV-22SP6T-90");

// Answers every message with its default, silently.
class SilentPrompt final : public OperatorPrompt {
public:
    PromptAnswer ask(const QString&, PromptIcon, PromptButtons buttons, const QString&) override
    {
        return buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    }
};

// A permission file of `TableSize` profiles, logged in as "Admin" with that file in force.
struct AdminSetup {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("perm.KV22SP6T90"));
    QString saveAsName = dir.filePath(QStringLiteral("copy"));
    LogInState login;
    SilentPrompt prompt;
    UsersAdministration admin{login, prompt, Model, dir.path(),
                              UsersAdministration::Dialogs{{}, [this](const QString&) { return saveAsName; }}};

    AdminSetup()
    {
        PermissionDatabase database(path);
        if (!database.CreatePermissionDatabase())
            throw std::runtime_error("cannot create the permission file");
        const QString hash = PasswordHash::hash(QStringLiteral("pw"));
        QList<UserEntry> table{{QStringLiteral("Admin"), hash, std::nullopt, QStringLiteral("Yes"), {}}};
        for (int i = 1; i < TableSize; ++i)
            table.append({QStringLiteral("Operator %1").arg(i), hash, std::nullopt, QStringLiteral("NO"), {}});
        if (!database.SaveUsersTable(table))
            throw std::runtime_error("cannot save the users table");
        login.CurrentProfileName = QStringLiteral("Admin");
        login.ProfileControlRequired = 1;
        login.PermissionFilePath = path;
    }
};

void Open1000(benchmark::State& state)
{
    AdminSetup setup;
    for (auto _ : state) {
        setup.admin.open();
        if (setup.admin.table().userRowCount() != TableSize + 2)
            state.SkipWithError("the table did not fill");
    }
}
BENCHMARK(Open1000)->Unit(benchmark::kMillisecond);

void Save1000(benchmark::State& state)
{
    AdminSetup setup;
    setup.admin.open();
    for (auto _ : state)
        if (!setup.admin.save())
            state.SkipWithError("the table did not save");
}
BENCHMARK(Save1000)->Unit(benchmark::kMillisecond);

void SaveAs1000(benchmark::State& state)
{
    AdminSetup setup;
    for (auto _ : state) {
        state.PauseTiming();
        // From the original file each time, onto the copy the last round made.
        setup.login.PermissionFilePath = setup.path;
        setup.admin.open();
        state.ResumeTiming();
        if (!setup.admin.saveAs())
            state.SkipWithError("the table did not save");
    }
}
BENCHMARK(SaveAs1000)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
