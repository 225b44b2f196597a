// One command, one whole process: `kvx2ctl send :SN?` next to what a user would run instead
// against the same simulator — the OpenSSH client (`ssh`, the password given through
// SSH_ASKPASS), a bash client over /dev/tcp for Telnet, and `curl` for HTTP.
//
// Each pair is kvx2ctl then the bare client, both started the same way (QProcess, from the
// start to the end of the process), so the cost of starting a process is in both. Pairs run one
// after the other, link by link, so a change of the machine's load hits both of a pair; the
// median of the pairs' ratios counts. A client that is not installed is named and its row left
// out.
//
// Run from the build tree: build/bench/bench_commands [pairs]
// (kvx2ctl and kvx2-sim are taken from build/bin). Targets: SSH at most 1.2 times the OpenSSH
// client, Telnet and HTTP at most 1.5 times theirs; the exit status is 1 when a row is above
// its target, 2 when a run failed.
#include "common/BenchSimulator.h"
#include "common/MachineFigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kCommand = QStringLiteral(":SN?");
const QByteArray kReply = "SN=";
const QString kUser = QStringLiteral("ssh_user");
const QString kPassword = QStringLiteral("bench-pw");

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values.at(values.size() / 2);
}

struct Command {
    QString program;
    QStringList arguments;
    QProcessEnvironment env;
};

// Milliseconds from the start of the process to its end; -1 when it failed or did not print the reply.
double wholeMs(const Command& command)
{
    QProcess process;
    process.setProcessEnvironment(command.env);
    process.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(command.program, command.arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!process.readAllStandardOutput().contains(kReply)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(command.program), process.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

struct Row {
    const char* name;
    double target;
    Command ctl;
    Command bare;
    const char* bareName;
    std::vector<double> ctlMs, bareMs, ratio;
};

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? QByteArray(argv[1]).toInt() : 15;
    if (pairs < 1) {
        std::fprintf(stderr, "usage: bench_commands [pairs]\n");
        return 2;
    }
    const QString loadBefore = MachineFigures::loadNote();

    // kvx2ctl's log, state and known hosts, and the OpenSSH client's, in a folder of their own.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("KVX2_KNOWN_HOSTS"), home.filePath(QStringLiteral("kvx2_known_hosts")));
    const QString ctlBinary = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/kvx2ctl");

    // The OpenSSH client reads the password from a helper program, never from a terminal.
    const QString askPass = home.filePath(QStringLiteral("askpass.sh"));
    {
        QFile file(askPass);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write("#!/bin/sh\necho '" + kPassword.toLatin1() + "'\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QProcessEnvironment sshEnv = env;
    sshEnv.insert(QStringLiteral("SSH_ASKPASS"), askPass);
    sshEnv.insert(QStringLiteral("SSH_ASKPASS_REQUIRE"), QStringLiteral("force"));
    sshEnv.remove(QStringLiteral("DISPLAY"));

    BenchSimulator sim;
    if (!sim.start({"--http", "0", "--telnet", "0", "--ssh", "0", "--ssh-user", kUser, "--ssh-password", kPassword,
                    "--ssh-host-key", home.filePath(QStringLiteral("host_key"))},
                   {"http", "telnet", "ssh"})) {
        std::fprintf(stderr, "kvx2-sim did not start\n");
        return 2;
    }
    const QString host = QStringLiteral("127.0.0.1");
    const QString http = QString::number(sim.port("http"));
    const QString telnet = QString::number(sim.port("telnet"));
    const QString ssh = QString::number(sim.port("ssh"));

    std::vector<Row> rows;
    const QString sshClient = QStandardPaths::findExecutable(QStringLiteral("ssh"));
    if (sshClient.isEmpty())
        std::printf("ssh (openssh-client) is not installed: no SSH row\n");
    else
        rows.push_back({"SSH",
                        1.2,
                        {ctlBinary, {"--host", host, "--ssh", ssh, "--ssh-user", kUser, "--password", kPassword, "send",
                                     kCommand},
                         env},
                        {sshClient,
                         {"-F", "/dev/null", "-p", ssh, "-o", "StrictHostKeyChecking=no", "-o",
                          "UserKnownHostsFile=" + home.filePath(QStringLiteral("openssh_known_hosts")), "-o",
                          "PreferredAuthentications=password", "-o", "PubkeyAuthentication=no", "-o", "LogLevel=ERROR",
                          "-T", kUser + '@' + host, kCommand},
                         sshEnv},
                        "ssh with SSH_ASKPASS",
                        {},
                        {},
                        {}});
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    if (!bash.isEmpty())
        rows.push_back({"Telnet",
                        1.5,
                        {ctlBinary, {"--host", host, "--telnet", telnet, "--http-port", http, "send", kCommand}, env},
                        {bash,
                         {"-c",
                          "exec 3<>/dev/tcp/127.0.0.1/" + telnet + " && printf '%s\\r\\n' '" + kCommand
                              + "' >&3 && while read -r line <&3; do case $line in SN=*) echo \"$line\"; exit 0;; "
                                "esac; done; exit 1"},
                         env},
                        "bash /dev/tcp",
                        {},
                        {},
                        {}});
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty())
        std::printf("curl is not installed: no HTTP row\n");
    else
        rows.push_back({"HTTP",
                        1.5,
                        {ctlBinary, {"--host", host, "--http", http, "send", kCommand}, env},
                        {curl, {"-s", "-g", "http://127.0.0.1:" + http + '/' + kCommand}, env},
                        "curl",
                        {},
                        {},
                        {}});

    // One pair of each first, not counted: files and libraries read for the first time.
    for (Row& row : rows)
        if (wholeMs(row.ctl) < 0 || wholeMs(row.bare) < 0) {
            std::fprintf(stderr, "%s: a first run failed\n", row.name);
            return 2;
        }
    for (int pair = 0; pair < pairs; ++pair)
        for (Row& row : rows) {
            const double ctl = wholeMs(row.ctl);
            const double bare = wholeMs(row.bare);
            if (ctl < 0 || bare < 0) {
                std::fprintf(stderr, "%s: a run failed (kvx2ctl %s, %s %s)\n", row.name, ctl < 0 ? "failed" : "ok",
                             row.bareName, bare < 0 ? "failed" : "ok");
                return 2;
            }
            row.ctlMs.push_back(ctl);
            row.bareMs.push_back(bare);
            row.ratio.push_back(ctl / bare);
        }

    std::printf("\"kvx2ctl send %s\" whole process, %d pairs per link, loopback, medians\n", qPrintable(kCommand),
                pairs);
    std::printf("%-7s %-22s %10s %10s %7s %7s   ratio of each pair\n", "link", "bare client", "kvx2ctl ms", "bare ms",
                "ratio", "target");
    bool withinTargets = true;
    for (const Row& row : rows) {
        const double ratio = median(row.ratio);
        std::printf("%-7s %-22s %10.2f %10.2f %7.2f %7.2f  ", row.name, row.bareName, median(row.ctlMs),
                    median(row.bareMs), ratio, row.target);
        for (double r : row.ratio)
            std::printf(" %.2f", r);
        std::printf("\n");
        if (!(ratio <= row.target))
            withinTargets = false;
    }
    std::printf("load average before: %s, after: %s\n", qPrintable(loadBefore), qPrintable(MachineFigures::loadNote()));
    std::printf("within the targets: %s\n", withinTargets ? "yes" : "no");
    return withinTargets ? 0 : 1;
}
