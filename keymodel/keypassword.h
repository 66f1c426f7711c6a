#pragma once
// Key-file passwords are kept as salted one-way hashes (Argon2id through
// libsodium, in its "$argon2id$..." text form, which also tells a hash from
// a password that an old file holds in plain text).

#include <QString>

namespace vm {

// True for a well-formed Argon2id hash text; anything else is a plain
// password.
bool IsHashedKeyPassword(const QString& stored);
// A new salted hash of the password; empty when hashing failed (memory).
QString HashKeyPassword(const QString& password);
// Whether the typed text opens a key whose stored password is this hash or,
// for an old file, this plain password. An empty stored password opens
// with anything.
bool CheckKeyPassword(const QString& stored, const QString& typed);

// The work a new hash costs: Interactive for the programs; Minimal lets the
// tests, the fuzzer and the benchmarks hash many passwords quickly.
enum class PasswordHashCost { Interactive, Minimal };
void SetPasswordHashCost(PasswordHashCost cost);

} // namespace vm
