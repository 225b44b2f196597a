/*
 * Checks how a command line becomes a start choice, from reading the arguments to judging the port
 * and hiding the password. Most tests are table driven: a data slot lists argument lists with the
 * expected result, and its partner sends each row through ConnectionOptions::parse. Syntax errors
 * come back in the result's error, while values that parse but cannot be used, such as an illegal
 * port, are reported by checkChoice in a second step. The last test also passes the secrets found
 * by the parser to hideSecrets, so that it overwrites exactly what the parser took for a password.
 */
#include "base/PortNumber.h"
#include "engine/ConnectionOptions.h"

#include <QtTest>

// The connection options of kvx2 and kvx2ctl, and the port rule behind them.
class TestConnectionOptions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: choices_data fills the table and choices runs once for each of
    // its rows. Renaming one slot without the other breaks the pair.
    void choices_data();
    void choices();
    void refused_data();
    void refused();
    void portRule_data();
    void portRule();
    void usbSerialOfBlanksIsRefused();
    void usageNamesEveryOption();
    void helpAndVersionRequests_data();
    void helpAndVersionRequests();
    void secretsAreOverwrittenInArgv_data();
    void secretsAreOverwrittenInArgv();
};

// Accepted command lines. Each row gives the whole choice, defaults included, so an option that
// disturbs a field it should leave alone shows up too.
void TestConnectionOptions::choices_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("kind");
    // Eight fields joined by seven bars, where an empty place means the option was not given. The
    // protocol is a number: the rows below show 0 for HTTP, 1 for Telnet and 5 for SSH.
    QTest::addColumn<QString>("fields");   // usb|host|protocol|http|telnet|ssh|password|user
    QTest::addColumn<QStringList>("words");

    // The defaults: protocol 1 and the user ssh_user are set even when no connection is chosen, so
    // they also appear in the demo and USB rows.
    QTest::newRow("nothing") << QStringList{} << int(StartChoice::Kind::None) << "||1|||||ssh_user" << QStringList{};
    QTest::newRow("demo") << QStringList{"--demo"} << int(StartChoice::Kind::Demo) << "||1|||||ssh_user"
                          << QStringList{};
    QTest::newRow("usb") << QStringList{"--usb", "SN42"} << int(StartChoice::Kind::Usb) << "SN42||1|||||ssh_user"
                         << QStringList{};
    QTest::newRow("http") << QStringList{"--host", "127.0.0.1", "--http", "8080"} << int(StartChoice::Kind::Ethernet)
                          << "|127.0.0.1|0|8080||||ssh_user" << QStringList{};
    // --http-port fills the same field as --http but does not select a protocol: the choice stays
    // Telnet (1) with 8080 as its HTTP port.
    QTest::newRow("telnet with http port")
        << QStringList{"--host", "127.0.0.1", "--telnet", "2323", "--http-port", "8080", "--password", "pw"}
        << int(StartChoice::Kind::Ethernet) << "|127.0.0.1|1|8080|2323||pw|ssh_user" << QStringList{};
    QTest::newRow("ssh with user") << QStringList{"--host", "10.0.0.5", "--ssh", "22", "--ssh-user", "op"}
                                   << int(StartChoice::Kind::Ethernet) << "|10.0.0.5|5|||22||op" << QStringList{};
    // Only the first = separates name from value, so --password=a=b yields the password a=b.
    QTest::newRow("values joined with =") << QStringList{"--host=10.0.0.5", "--telnet=2323", "--password=a=b"}
                                          << int(StartChoice::Kind::Ethernet) << "|10.0.0.5|1||2323||a=b|ssh_user"
                                          << QStringList{};
    // An option that needs a value takes the next argument whatever it looks like. Here --demo
    // becomes the password and the kind stays Ethernet.
    QTest::newRow("a value that looks like an option") << QStringList{"--host", "h.lab", "--http", "80", "--password", "--demo"}
                                                       << int(StartChoice::Kind::Ethernet) << "|h.lab|0|80|||--demo|ssh_user"
                                                       << QStringList{};
    // kvx2ctl's action: the first word ends the options; what follows is the action's, options or not.
    QTest::newRow("action and its words") << QStringList{"--demo", "send", "--usb", "x"} << int(StartChoice::Kind::Demo)
                                          << "||1|||||ssh_user" << QStringList{"send", "--usb", "x"};
    // The parser stores the - as it stands and reads no input itself. As the value of --password
    // it does not count as the first word either; that is status.
    QTest::newRow("password from input") << QStringList{"--host", "h.lab", "--http", "80", "--password", "-", "status"}
                                         << int(StartChoice::Kind::Ethernet) << "|h.lab|0|80|||-|ssh_user"
                                         << QStringList{"status"};
    // The -- itself is dropped and everything after it is a word, so --demo does not set the kind
    // here.
    QTest::newRow("-- ends the options") << QStringList{"--", "--demo"} << int(StartChoice::Kind::None)
                                         << "||1|||||ssh_user" << QStringList{"--demo"};
    QTest::newRow("a lone - is a word") << QStringList{"-"} << int(StartChoice::Kind::None) << "||1|||||ssh_user"
                                        << QStringList{"-"};
}

void TestConnectionOptions::choices()
{
    QFETCH(QStringList, args);
    QFETCH(int, kind);
    QFETCH(QString, fields);
    QFETCH(QStringList, words);
    // kvx2 takes no words; kvx2ctl takes its action.
    const auto mode = words.isEmpty() ? ConnectionOptions::Words::Refused : ConnectionOptions::Words::Allowed;
    // A row that expects no words is parsed with words refused, so a stray word there would appear
    // as an error and not merely as a longer list.
    const ConnectionOptions::Result r = ConnectionOptions::parse(args, mode);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    const StartChoice& c = r.choice;
    QCOMPARE(int(c.kind), kind);
    // The order must match the fields column. A value containing a bar would make the joined text
    // ambiguous, so the rows use none.
    const QString got = QStringList{c.usbSerial, c.host, QString::number(c.protocol), c.httpPort, c.telnetPort,
                                    c.sshPort, c.password, c.sshUser}
                            .join(QLatin1Char('|'));
    QCOMPARE(got, fields);
    QCOMPARE(r.words, words);
}

// Command lines that the parser itself turns down, with the exact wording of the message.
void TestConnectionOptions::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    const QString needHost = QStringLiteral("--http, --telnet, --ssh, --http-port, --password and --ssh-user need --host");
    const QString oneProtocol = QStringLiteral("--host needs exactly one of --http, --telnet and --ssh");

    QTest::newRow("two kinds") << QStringList{"--demo", "--usb", "SN1"} << "choose one of --demo, --usb and --host";
    QTest::newRow("host without protocol") << QStringList{"--host", "10.0.0.5"} << oneProtocol;
    QTest::newRow("two protocols") << QStringList{"--host", "10.0.0.5", "--http", "80", "--telnet", "23"} << oneProtocol;
    // With no --host the message names the missing host, whether no kind was chosen at all, as
    // here, or another one was, as in the next row.
    QTest::newRow("protocol without host") << QStringList{"--telnet", "23"} << needHost;
    QTest::newRow("password without host") << QStringList{"--demo", "--password", "x"} << needHost;
    // Both options set the HTTP port, so giving both is refused instead of letting one win
    // silently.
    QTest::newRow("http twice") << QStringList{"--host", "h", "--http", "80", "--http-port", "81"}
                                << "--http already sets the HTTP port; leave out --http-port";
    QTest::newRow("unknown option") << QStringList{"--fast"} << "unknown option --fast";
    // The name is cut at the = before it is reported, so the message says --fast and leaves the
    // value out.
    QTest::newRow("unknown option with a value") << QStringList{"--fast=1"} << "unknown option --fast";
    QTest::newRow("one dash") << QStringList{"-demo"} << "unknown option -demo";
    QTest::newRow("missing value") << QStringList{"--usb"} << "option --usb lacks its value";
    QTest::newRow("option given twice") << QStringList{"--host", "a.lab", "--host", "b.lab", "--http", "80"}
                                        << "option --host is repeated";
    QTest::newRow("value for a switch") << QStringList{"--demo=yes"} << "option --demo takes no value";
    // Words are refused unless the caller allows them. This test calls parse without a mode, so
    // extra is an error here, whereas choices accepts words after --demo.
    QTest::newRow("stray argument") << QStringList{"--demo", "extra"} << "unexpected argument extra";
}

void TestConnectionOptions::refused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    const ConnectionOptions::Result r = ConnectionOptions::parse(args);
    QCOMPARE(r.error, error);
    // A refused line leaves no half-filled kind behind: --demo --usb SN1 reads a valid --demo
    // first, yet the result is None.
    QCOMPARE(int(r.choice.kind), int(StartChoice::Kind::None));
}

void TestConnectionOptions::portRule_data()
{
    // The port box, or --http-port beside a Telnet connection; what the start checks say
    // (empty: accepted) and the port the links then open (0: the protocol's default or none).
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("port");

    QTest::newRow("empty takes the default") << "--telnet" << "" << "" << 0;
    QTest::newRow("lowest") << "--telnet" << "1" << "" << 1;
    QTest::newRow("blanks around") << "--ssh" << " 2222\t" << "" << 2222;
    QTest::newRow("plus sign") << "--telnet" << "+23" << "" << 23;
    QTest::newRow("leading zeros") << "--http" << "0080" << "" << 80;
    // Blanks alone are not the same as empty text: empty takes the default, blanks are an illegal
    // port. Both give 0 in the port column, so only the message tells them apart.
    QTest::newRow("only blanks") << "--ssh" << "   " << "Illegal SSH Port" << 0;
    QTest::newRow("minus sign") << "--telnet" << "-23" << "Illegal Telnet Port" << 0;
    QTest::newRow("trailing letters") << "--http" << "23abc" << "Illegal Http Port" << 0;
    QTest::newRow("exponent") << "--telnet" << "1e3" << "Illegal Telnet Port" << 0;
    QTest::newRow("fraction") << "--telnet" << "23.0" << "Illegal Telnet Port" << 0;
    QTest::newRow("hexadecimal") << "--http" << "0x17" << "Illegal Http Port" << 0;
    QTest::newRow("blank inside") << "--ssh" << "2 2" << "Illegal SSH Port" << 0;
    // These are the digits 2 and 3 in another script. Unicode classes them as decimal digits, so a
    // check built on QChar::isDigit would let them through; the rule takes ASCII digits only.
    QTest::newRow("Arabic-Indic digits") << "--ssh" << QStringLiteral(u"\u0662\u0663") << "Illegal SSH Port" << 0;
    QTest::newRow("full-width digits") << "--telnet" << QStringLiteral(u"\uFF12\uFF13") << "Illegal Telnet Port" << 0;
    // 4294967319 is 4294967296 + 23, so a conversion that kept only the low 32 bits would accept
    // it as port 23.
    QTest::newRow("wraps to 23 in 32 bits") << "--telnet" << "4294967319" << "Illegal Telnet Port" << 0;
    QTest::newRow("status port empty") << "--http-port" << "" << "" << 0;
    QTest::newRow("status port with blanks") << "--http-port" << " 8080 " << "" << 8080;
    QTest::newRow("status port 0") << "--http-port" << "0" << "Illegal Http Port" << 0;
    // The first number above the 16-bit range, whose highest port is 65535.
    QTest::newRow("status port 65536") << "--http-port" << "65536" << "Illegal Http Port" << 0;
    QTest::newRow("status port with letters") << "--http-port" << "80x" << "Illegal Http Port" << 0;
}

// Tests the rule from two sides: the message a user sees for the whole command line, and the
// number PortNumber::read gives for the text alone.
void TestConnectionOptions::portRule()
{
    QFETCH(QString, option);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, port);
    QStringList args{QStringLiteral("--host"), QStringLiteral("10.0.0.5")};
    // --http-port does not count as a protocol, so without a Telnet connection beside it the line
    // would be refused before its port was looked at.
    if (option == QLatin1String("--http-port"))
        args << QStringLiteral("--telnet") << QStringLiteral("23");
    // The text goes in as an argument of its own, so an empty one is still a value and does not
    // trigger the missing value error.
    args << option << text;

    const ConnectionOptions::Result r = ConnectionOptions::parse(args);
    // checkChoice runs only on a line that parsed; otherwise the parser's own error is compared,
    // and a row fails if that appears instead of the port message.
    const QString said = r.error.isEmpty() ? ConnectionOptions::checkChoice(r.choice) : r.error;
    QCOMPARE(said, message);
    QCOMPARE(int(PortNumber::read(text).value_or(0)), port);
}

// The parser accepts any text as a serial number, blanks included; it is checkChoice that refuses
// it.
void TestConnectionOptions::usbSerialOfBlanksIsRefused()
{
    const ConnectionOptions::Result r = ConnectionOptions::parse({QStringLiteral("--usb"), QStringLiteral("  ")});
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(ConnectionOptions::checkChoice(r.choice), QStringLiteral("Please select legal Serial Number"));
}

void TestConnectionOptions::usageNamesEveryOption()
{
    // The synopsis is written by hand; the option lines come from the parser's own table.
    const QString synopsis = ConnectionOptions::synopsis(QStringLiteral("kvx2"));
    const QString lines = ConnectionOptions::optionLines();
    for (const char* option : {"--demo", "--usb SN", "--host ADDR", "--http PORT", "--telnet PORT", "--ssh PORT",
                               "--http-port PORT", "--password PW", "--ssh-user NAME"}) {
        // The option's text serves as the failure message, so a failing pass of the loop names the
        // option concerned.
        QVERIFY2(synopsis.contains(QLatin1String(option)), option);
        QVERIFY2(lines.contains(QLatin1String(option)), option);
        // Every option the usage names is one the parser knows.
        QVERIFY2(!ConnectionOptions::parse({QString::fromLatin1(option).section(QLatin1Char(' '), 0, 0)})
                      .error.startsWith(QStringLiteral("unknown option")),
                 option);
    }
}

// Requests for help or the version are found while the line is read from left to right, so what
// stands before them decides whether they count.
void TestConnectionOptions::helpAndVersionRequests_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("error");

    QTest::newRow("--help") << QStringList{"--help"} << true << false << QString();
    QTest::newRow("-h") << QStringList{"-h"} << true << false << QString();
    QTest::newRow("--version") << QStringList{"--version"} << false << true << QString();
    // The request wins over a line that would be refused once read to its end.
    QTest::newRow("help after an unfinished choice") << QStringList{"--host", "h", "--help"} << true << false << QString();
    QTest::newRow("version beside a choice") << QStringList{"--demo", "--version"} << false << true << QString();
    // Reading stops at the first unknown option, so the --help after it is never reached and the
    // error stands.
    QTest::newRow("unknown option first") << QStringList{"--fast", "--help"} << false << false << "unknown option --fast";
    // Here --help is the password's value, taken like any other text, and not a request.
    QTest::newRow("help as a value") << QStringList{"--password", "--help", "--host", "h", "--http", "80"} << false << false
                                     << QString();
    QTest::newRow("help after --") << QStringList{"--demo", "--", "--help"} << false << false << "unexpected argument --help";
}

void TestConnectionOptions::helpAndVersionRequests()
{
    QFETCH(QStringList, args);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(QString, error);
    const ConnectionOptions::Result r = ConnectionOptions::parse(args);
    QCOMPARE(r.help, help);
    QCOMPARE(r.version, version);
    QCOMPARE(r.error, error);
}

// Each hidden character is replaced by one x, so an argument keeps its length: s3cret, six
// characters, becomes xxxxxx.
void TestConnectionOptions::secretsAreOverwrittenInArgv_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("shown");  // the arguments as process listings show them afterwards
    QTest::addColumn<QString>("password");   // what the parser read, before the overwrite

    const QStringList http{"--host", "h.lab", "--http", "80"};
    QTest::newRow("value after the option") << http + QStringList{"--password", "s3cret", "status"}
                                            << http + QStringList{"--password", "xxxxxx", "status"} << "s3cret";
    // Only the part after the first = is overwritten; the option's name stays readable.
    QTest::newRow("value joined with =") << http + QStringList{"--password=a=b"} << http + QStringList{"--password=xxx"}
                                         << "a=b";
    QTest::newRow("value that looks like an option")
        << http + QStringList{"--password", "--demo"} << http + QStringList{"--password", "xxxxxx"} << "--demo";
    // A second reading of argv beside the parser took the login name for the option and missed the password.
    QTest::newRow("login name spelled like the option")
        << http + QStringList{"--ssh-user", "--password", "--password", "pw"}
        << http + QStringList{"--ssh-user", "--password", "--password", "xx"} << "pw";
    QTest::newRow("an action's words are no options")
        << QStringList{"--demo", "send", "--password=x"} << QStringList{"--demo", "send", "--password=x"} << "";
    QTest::newRow("after --") << QStringList{"--", "--password", "x"} << QStringList{"--", "--password", "x"} << "";
    // A lone - is no secret, only the sign to read the password elsewhere, so it is left as it is.
    QTest::newRow("read from standard input")
        << http + QStringList{"--password", "-"} << http + QStringList{"--password", "-"} << "-";
    // Repeating the option is an error, yet both values must be hidden, since they stand in the
    // argument memory either way. The password column is not compared for a refused line.
    QTest::newRow("given twice, both hidden") << http + QStringList{"--password", "one", "--password=two"}
                                              << http + QStringList{"--password", "xxx", "--password=xxx"} << "";
    // The secret is recorded before the parser meets --bogus, so a line that ends in an error is
    // still overwritten.
    QTest::newRow("refused line") << QStringList{"--password", "pw", "--bogus"}
                                  << QStringList{"--password", "xx", "--bogus"} << "";
}

void TestConnectionOptions::secretsAreOverwrittenInArgv()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, shown);
    QFETCH(QString, password);

    // An argument vector as main() gets it: the program name, the arguments, a null entry.
    std::vector<QByteArray> storage{QByteArray("kvx2ctl")};
    for (const QString& arg : args)
        storage.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    // data() gives a writable pointer into the array's own buffer, so the overwrite lands in
    // storage, which must outlive argv.
    for (QByteArray& bytes : storage)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);

    const ConnectionOptions::Result r = ConnectionOptions::parse(args, ConnectionOptions::Words::Allowed);
    if (r.error.isEmpty())
        QCOMPARE(r.choice.password, password);
    // The count leaves out the closing null entry, as argc does in main().
    ConnectionOptions::hideSecrets(r.secrets, int(argv.size() - 1), argv.data());

    QStringList after;
    // Starts after the program name and stops before the null entry, from which no string could be
    // read.
    for (std::size_t i = 1; i + 1 < argv.size(); ++i)
        after += QString::fromLocal8Bit(argv[i]);
    QCOMPARE(after, shown);
    // The choice keeps the password: only the process' argument memory is overwritten.
    if (r.error.isEmpty())
        QCOMPARE(r.choice.password, password);
}

// The class is declared in this source file, so the moc output has to be included below it;
// without that the Q_OBJECT parts would be undefined at link time.
QTEST_GUILESS_MAIN(TestConnectionOptions)
#include "tst_connection_options.moc"
