/*
 * Reads commands at a prompt and sends them one after another, keeping the worst exit status seen.
 * The history is loaded before the first prompt and written back after the loop, however the loop
 * ends.
 */
#include "CtlShell.h"

#include "CtlActions.h"
#include "CtlCommandStream.h"
#include "CtlExitStatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <editline/readline.h>
#include <unistd.h>

namespace {

// Lines kept across runs.
constexpr int HistoryLength = 1000;

QString historyPath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME counts as unset, as the XDG rules ask.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/kvx2/kvx2ctl_history");
}

}

int runShell(ChassisService& service, OutputFormat format)
{
    if (!isatty(STDIN_FILENO))
        return sendStandardInput(service, format);

    const QString path = historyPath();
    const QByteArray file = QFile::encodeName(path);
    using_history();
    stifle_history(HistoryLength);
    read_history(file.constData());

    int status = CtlExit::Success;
    bool typedExit = false;
    while (char* typed = readline("kvx2ctl> ")) {
        const QString line = QString::fromLocal8Bit(typed).trimmed();
        // The history keeps its own copy, so the buffer can be freed below.
        if (!line.isEmpty())
            add_history(typed);
        std::free(typed);
        if (line == QLatin1String("exit")) {
            typedExit = true;
            break;
        }
        if (line.isEmpty())
            continue;
        // A later success does not hide an earlier failure. Once the chassis is unreachable the
        // prompt ends, as further commands would have nowhere to go.
        status = CtlExit::worse(status, sendCommandLine(service, line, format));
        if (status == CtlExit::ChassisUnreachable)
            break;
    }
    // Ctrl-D leaves the cursor behind the prompt.
    if (!typedExit) {
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }

    // write_history() does not create folders, so on a first run the history would be lost without
    // this.
    QDir().mkpath(QFileInfo(path).path());
    write_history(file.constData());
    return status;
}
