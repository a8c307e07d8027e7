#pragma once

#include <QString>

// Passwords kept as salted, slow hashes (Argon2id in libsodium's self-describing string form).
// A stored value that is not such a hash is a clear-text password of an earlier version.
// Typed passwords are trimmed of leading and trailing blanks both when hashed and when checked.
namespace crypto {

// The longest hash string HashPassword makes.
inline constexpr int kPasswordHashLength = 127;

// The hash of `password`; throws std::runtime_error when the hash cannot be made (no memory).
QString HashPassword(const QString& password);
// Whether `typed` matches `stored` (a hash, or a clear-text password of an earlier version). An
// empty stored value matches only an empty typed password.
bool PasswordMatches(const QString& stored, const QString& typed);
bool IsPasswordHash(const QString& stored);

}  // namespace crypto
