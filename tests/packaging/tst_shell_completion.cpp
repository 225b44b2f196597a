// The bash completion of kvx2ctl, run by bash itself against the built program:
// it offers what kvx2ctl --help names, and nothing where the operator types a value.
#include <QProcess>
#include <QTest>

namespace {

// The words bash would offer for the command line `line` completed at its end.
QStringList completions(const QString& line)
{
    // $1 is the completion file, $2 the line and $3 the program. read drops a trailing space, so
    // an empty word is added for it: "kvx2ctl --demo " becomes three words with COMP_CWORD 2, the
    // empty one being completed, while "kvx2ctl --demo" has two and completes "--demo". Word 0
    // becomes the path of the built program before _kvx2ctl runs.
    const QString script = QStringLiteral("source \"$1\"\n"
                                          "read -ra COMP_WORDS <<<\"$2\"\n"
                                          "[[ $2 == *' ' ]] && COMP_WORDS+=('')\n"
                                          "COMP_WORDS[0]=$3\n"
                                          "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                                          "_kvx2ctl\n"
                                          "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    // The rows that complete "kvx2ctl.bash" to a file name rely on this folder, which holds
    // kvx2ctl.bash-completion.
    bash.setWorkingDirectory(QStringLiteral(KVX2_PACKAGING_DIR));
    // The "bash" after the script becomes $0, so the arguments behind it count from $1.
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("-c"), script, QStringLiteral("bash"),
                QStringLiteral(KVX2_PACKAGING_DIR "/kvx2ctl.bash-completion"), line,
                QStringLiteral(KVX2_BIN_DIR "/kvx2ctl")});
    // The failure comes back as if it were an offered word, so even a row that expects nothing
    // fails and shows bash's own message.
    if (!bash.waitForFinished(30000) || bash.exitCode() != 0)
        return {QStringLiteral("bash failed: ") + QString::fromLocal8Bit(bash.readAllStandardError())};
    // For an empty COMPREPLY printf still writes one blank line; skipping empty parts turns that
    // into an empty list.
    QStringList words =
        QString::fromLocal8Bit(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The expected lists must therefore be in sorted order, "--http" before "--http-port".
    // Duplicates stay, so a word offered twice fails its row.
    words.sort();
    return words;
}

}

class TestShellCompletion : public QObject {
    Q_OBJECT
private slots:
    void offers_data();
    void offers();
};

void TestShellCompletion::offers_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("options from --help") << "kvx2ctl --h"
                                         << QStringList{"--header", "--help", "--host", "--http", "--http-port"};
    QTest::newRow("an action") << "kvx2ctl --demo st" << QStringList{"status"};
    // The space at the end matters: it asks for a new, empty word, which every action matches. A
    // new action has to be added to this list.
    QTest::newRow("every action") << "kvx2ctl --demo "
                                  << QStringList{"discover", "firmware", "script", "send",     "sequence",
                                                 "serve",    "shell",    "status", "usb-list", "watch"};
    QTest::newRow("nothing after the action") << "kvx2ctl --demo status " << QStringList{};
    QTest::newRow("an option's own value") << "kvx2ctl --host " << QStringList{};
    QTest::newRow("watch's options") << "kvx2ctl --c" << QStringList{"--chassis", "--count"};
    QTest::newRow("the seconds of a watch") << "kvx2ctl --demo --every " << QStringList{};
    QTest::newRow("a reply wait") << "kvx2ctl --demo --timeout " << QStringList{};
    QTest::newRow("watch's options after it") << "kvx2ctl --demo watch --e" << QStringList{"--every"};
    QTest::newRow("serve's options after it")
        << "kvx2ctl --usb 1 serve --c" << QStringList{"--client-password", "--client-password-file", "--config"};
    // The same "--h" gives five options in the first row; after serve only --http may remain.
    QTest::newRow("serve's own ports, not the chassis'") << "kvx2ctl --usb 1 serve --h" << QStringList{"--http"};
    QTest::newRow("a gateway's configuration file")
        << "kvx2ctl serve --config kvx2ctl.bash" << QStringList{"kvx2ctl.bash-completion"};
    QTest::newRow("the output formats") << "kvx2ctl --format " << QStringList{"json", "tsv"};
    // The same prefix completes to a file after sequence and script, so the empty list shows that
    // firmware offers no file names, not that none matched.
    QTest::newRow("a firmware file") << "kvx2ctl --usb 1 firmware kvx2ctl.bash" << QStringList{};
    QTest::newRow("a sequence file") << "kvx2ctl --demo sequence kvx2ctl.bash"
                                     << QStringList{"kvx2ctl.bash-completion"};
    QTest::newRow("a script file") << "kvx2ctl --demo script kvx2ctl.bash" << QStringList{"kvx2ctl.bash-completion"};
}

void TestShellCompletion::offers()
{
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    QCOMPARE(completions(line), expected);
}

QTEST_GUILESS_MAIN(TestShellCompletion)
#include "tst_shell_completion.moc"
