#pragma once
// Login passwords are kept as Argon2id hashes, never as typed. What is hashed is the typed
// password trimmed and in capitals, so the rules people rely on hold: blanks around are
// ignored and letter case does not matter.
#include <QString>

namespace orlena {

QString NormalizedPassword(const QString &typed);
// A self-describing hash (salt and parameters included). Throws std::runtime_error when the
// hashing library cannot work (out of memory).
QString HashPassword(const QString &typed);
bool VerifyPassword(const QString &hash, const QString &typed);
// A random password of `length` capitals and digits, without look-alike letters.
QString RandomPassword(int length = 8);

} // namespace orlena
