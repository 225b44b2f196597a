#pragma once

#include <QString>

// Profile passwords are stored as Argon2id hash strings. A stored value that is
// not such a string (written by another tool) is a password as entered.
namespace PasswordHash {

// The Argon2id hash string of `password` with the interactive limits; a null string
// when it could not be made (no memory for the hash).
QString hash(const QString& password);

// Whether `stored` is a hash string this program verifies as one.
bool isHash(const QString& stored);

// Whether `typed` is the password that `stored` holds: a hash is verified,
// anything else is compared exactly (case-sensitive); "" matches only "".
bool matches(const QString& stored, const QString& typed);

}
