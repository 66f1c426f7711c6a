/*
 * Stores, recognises and checks key-file passwords in libsodium's Argon2id text form. SodiumReady
 * starts the library on first use, and if that fails every function behaves as if hashing were
 * impossible. The cost set by SetPasswordHashCost applies only to hashes made after it is set.
 */
#include "keymodel/keypassword.h"

#include <QByteArray>

#include <sodium.h>

#include <atomic>

namespace vm {
namespace {

// Atomic, so a cost set on one thread is read whole by a hash made on another.
std::atomic<PasswordHashCost> g_cost{PasswordHashCost::Interactive};

bool SodiumReady()
{
    // A function-local static, so sodium_init runs once on first call and its result, success or
    // failure, is kept.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

void SetPasswordHashCost(PasswordHashCost cost) { g_cost.store(cost); }

bool IsHashedKeyPassword(const QString& stored)
{
    if (!stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)) || !SodiumReady())
        return false;
    const QByteArray text = stored.toLatin1();
    // Libsodium's own output, with its terminating zero, fits in crypto_pwhash_STRBYTES, so a
    // longer text cannot be such a hash.
    if (text.size() >= crypto_pwhash_STRBYTES)
        return false;
    // -1 means the text is not a hash of this algorithm at all.
    return crypto_pwhash_argon2id_str_needs_rehash(text.constData(), crypto_pwhash_argon2id_OPSLIMIT_MIN,
                                                   crypto_pwhash_argon2id_MEMLIMIT_MIN) != -1;
}

QString HashKeyPassword(const QString& password)
{
    if (!SodiumReady())
        return {};
    const bool minimal = g_cost.load() == PasswordHashCost::Minimal;
    const unsigned long long ops =
        minimal ? crypto_pwhash_argon2id_OPSLIMIT_MIN : crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
    const size_t mem = minimal ? crypto_pwhash_argon2id_MEMLIMIT_MIN : crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The random salt, ops and mem are written into the output text, so a check later needs
    // nothing but that text.
    if (crypto_pwhash_argon2id_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), ops, mem) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool CheckKeyPassword(const QString& stored, const QString& typed)
{
    if (stored.isEmpty())
        return true;
    // An old file's plain password is matched exactly, case and all.
    if (!IsHashedKeyPassword(stored))
        return stored == typed;
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    // The cost is read from the stored text, so hashes made at Minimal cost still verify whatever
    // the current cost is.
    return crypto_pwhash_argon2id_str_verify(hash.constData(), utf8.constData(),
                                             static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace vm
