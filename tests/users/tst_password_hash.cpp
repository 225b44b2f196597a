/*
 * Checks how stored passwords are recognised, made and compared, through the static functions of
 * PasswordHash alone. Qt Test runs isHash and matches once for each row their _data functions add,
 * while damagedHashMatchesNothing works on one hash that it cuts short itself. No state passes
 * between the tests.
 */
#include "users/PasswordHash.h"

#include <QtTest>

// Stored passwords: what counts as a hash, and that a hash verifies exactly its password.
class PasswordHashTest : public QObject {
    Q_OBJECT

private slots:
    void isHash_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("hash");
        // The expected answers depend on how the text begins: lower-case "$argon2id$" or
        // "$argon2i$" at position 0 makes a hash, whatever follows.
        QTest::newRow("argon2id") << "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA" << true;
        QTest::newRow("argon2i") << "$argon2i$v=19$m=32768,t=4,p=1$c2FsdA$aGFzaA" << true;
        QTest::newRow("plain") << "Secret" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("other scheme") << "$2y$10$abcdefghijklmnopqrstuv" << false;
        QTest::newRow("prefix only in the middle") << "x$argon2id$" << false;
        QTest::newRow("upper case") << "$ARGON2ID$v=19" << false;
    }

    void isHash()
    {
        QFETCH(QString, stored);
        QFETCH(bool, hash);
        QCOMPARE(PasswordHash::isHash(stored), hash);
    }

    void matches_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("match");
        QTest::newRow("same") << "Secret"
                              << "Secret" << true;
        QTest::newRow("other case") << "Secret"
                                    << "secret" << false;
        QTest::newRow("longer") << "Secret"
                                << "Secret1" << false;
        QTest::newRow("empty typed") << "Secret"
                                     << "" << false;
        QTest::newRow("non-Latin-1") << "пароль密码"
                                     << "пароль密码" << true;
        // Both texts look alike, but one is a single code point and the other is "e" plus a
        // combining accent, so the comparison must not normalise Unicode.
        QTest::newRow("composed against decomposed") << "é"
                                                     << "e\u0301" << false;
    }

    // Each hash is salted, verifies its own password only, and never holds the password's text.
    void matches()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, match);
        const QString hash = PasswordHash::hash(password);
        QVERIFY2(hash.startsWith(QLatin1String("$argon2id$")), qPrintable(hash));
        // Every row needs a password that is not empty: contains("") is true for any text, so an
        // empty one would fail here.
        QVERIFY(!hash.contains(password));
        QVERIFY(PasswordHash::hash(password) != hash);
        QCOMPARE(PasswordHash::matches(hash, typed), match);
        // Another tool's plain value is compared as it stands.
        QCOMPARE(PasswordHash::matches(password, typed), match);
    }

    void damagedHashMatchesNothing()
    {
        QString hash = PasswordHash::hash(QStringLiteral("Secret"));
        // Cutting 4 characters off the end leaves the prefix intact, so the text still counts as a
        // hash. It must then match neither the password nor its own text, which shows that a
        // damaged hash does not fall back to the plain comparison.
        hash.chop(4);
        QVERIFY(PasswordHash::isHash(hash));
        QVERIFY(!PasswordHash::matches(hash, QStringLiteral("Secret")));
        QVERIFY(!PasswordHash::matches(hash, hash));
        // An empty stored value is a plain value: it matches an empty entry, and a typed blank is
        // not trimmed away to make it match.
        QVERIFY(!PasswordHash::matches(QStringLiteral(""), QStringLiteral(" ")));
        QVERIFY(PasswordHash::matches(QStringLiteral(""), QStringLiteral("")));
    }
};

QTEST_GUILESS_MAIN(PasswordHashTest)
#include "tst_password_hash.moc"
