// Time of the permission database's everyday work: verifying a password with the
// chosen hash limits (a log-in waits for it; it should stay under 0.25 s), loading a
// profile with rows for 24 switches, and reading and saving a table of 1,000 users
// whose passwords are stored hashes (kept as they are). Run by hand:
//   build-rel/bench/bench_users
#include "model/ChassisModel.h"
#include "users/LogInState.h"
#include "users/PasswordHash.h"
#include "users/PermissionDatabase.h"
#include "users/UserProfileLoading.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

constexpr int TableSize = 1000;

// A permission file in a scratch folder holding `users` profiles and, for "Op",
// one row per switch of a 24-slot chassis.
struct PermissionFile {
    // Members are initialised in order of declaration: the folder, the path inside it, then the
    // database on that path. Moving `path` above `dir` would use a folder not yet built.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("perm.KV24"));
    PermissionDatabase database{path};
    QList<UserEntry> table;

    explicit PermissionFile(int users)
    {
        if (!database.CreatePermissionDatabase())
            throw std::runtime_error("cannot create the permission file");
        // Hashed once and shared by all profiles, because password hashing is slow on purpose: at
        // 0.1 s each, 1,000 profiles would need 100 s of setup.
        const QString hash = PasswordHash::hash(QStringLiteral("pw"));
        table.append({QStringLiteral("Admin"), hash, std::nullopt, QStringLiteral("Yes"), QStringLiteral("Yes")});
        table.append({QStringLiteral("Op"), hash, std::nullopt, QStringLiteral("NO"), QStringLiteral("NO")});
        // Counting starts behind the two fixed profiles: 1,000 users add "Operator 2" to "Operator
        // 999", while 2 users add none.
        for (int i = table.size(); i < users; ++i)
            table.append({QStringLiteral("Operator %1").arg(i), hash, std::nullopt, QStringLiteral("NO"), QString()});
        if (!database.SaveUsersTable(table))
            throw std::runtime_error("cannot save the users table");
        QList<SwitchRow> rows;
        for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot) {
            SwitchRow row;
            row.BoxNo = QStringLiteral("1");
            row.SwitchNumber = QString::number(slot);
            row.SwitchLabel = QStringLiteral("Switch %1").arg(slot);
            row.SwitchActive = QStringLiteral("Yes");
            row.InitialState = QStringLiteral("1");
            // The array index starts at 0 and the label at 1, so port 0 of slot 3 becomes "Port 1
            // of 3".
            for (int port = 0; port < 8; ++port)
                row.PortLabel[port] = QStringLiteral("Port %1 of %2").arg(port + 1).arg(slot);
            rows.append(row);
        }
        if (!database.SaveUserProfile(QStringLiteral("Op"), false, false, rows))
            throw std::runtime_error("cannot save the profile");
    }
};

// The hash is made before the loop, so only the comparison is timed. DoNotOptimize keeps the
// compiler from dropping a result nobody uses.
void VerifyPassword(benchmark::State& state)
{
    const QString hash = PasswordHash::hash(QStringLiteral("Secret password"));
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordHash::matches(hash, QStringLiteral("Secret password")));
}
// A fixed 20 passes, instead of a count the library picks from the run time, limits how long the
// slow hash holds up the run.
BENCHMARK(VerifyPassword)->Unit(benchmark::kMillisecond)->Iterations(20);

void HashPassword(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordHash::hash(QStringLiteral("Secret password")));
}
BENCHMARK(HashPassword)->Unit(benchmark::kMillisecond)->Iterations(20);

// The password must be the one PermissionFile hashed for "Op". `login` and `chassis` outlive the
// loop, so passes after the first load into objects already used.
void LoadUserProfile24(benchmark::State& state)
{
    PermissionFile file(2);
    LogInState login;
    ChassisModel chassis;
    for (auto _ : state)
        if (LoadUserProfile(file.database, QStringLiteral("Op"), QStringLiteral("pw"), login, chassis)
            != ProfileLoad::Loaded)
            state.SkipWithError("the profile did not load");
}
BENCHMARK(LoadUserProfile24)->Unit(benchmark::kMillisecond)->Iterations(20);

// `rows` is reused, so the size check also catches a read that appends instead of replacing: the
// second pass would then give 2,000.
void ReadAllUsers1000(benchmark::State& state)
{
    PermissionFile file(TableSize);
    QList<UserRow> rows;
    for (auto _ : state)
        if (!file.database.readAllUsers(rows) || rows.size() != TableSize)
            state.SkipWithError("the table did not read");
}
BENCHMARK(ReadAllUsers1000)->Unit(benchmark::kMillisecond);

void ReadUserNames1000(benchmark::State& state)
{
    PermissionFile file(TableSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.database.ReadUserNames());
}
BENCHMARK(ReadUserNames1000)->Unit(benchmark::kMillisecond);

// The setup has already saved this table once, so even the first pass writes over existing
// profiles with the same content.
void SaveUsersTable1000(benchmark::State& state)
{
    PermissionFile file(TableSize);
    for (auto _ : state)
        if (!file.database.SaveUsersTable(file.table))
            state.SkipWithError("the table did not save");
}
BENCHMARK(SaveUsersTable1000)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes argc by pointer because the library removes the flags it recognises, such as
    // --benchmark_filter, from the arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
