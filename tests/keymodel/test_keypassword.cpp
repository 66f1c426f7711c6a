/*
 * Checks the key password helpers. A hash carries its own salt and matches only the password it
 * was made from. Stored text that is not a hash, even text that starts like one, is compared as
 * plain text, and an empty stored password accepts any input. A key read from a file with a plain
 * password keeps it until the key is saved; the save replaces it with a hash that stays unchanged
 * on every later reload and save.
 */
#include "keymodel/key.h"
#include "keymodel/keypassword.h"
#include "tests/keymodel/keyfixtures.h"

#include <gtest/gtest.h>

using vm::CheckKeyPassword;
using vm::HashKeyPassword;
using vm::IsHashedKeyPassword;

TEST(KeyPassword, HashIsSaltedAndChecks)
{
    // The cost the programs use.
    const QString hash = HashKeyPassword(QStringLiteral("geheim ключ"));
    ASSERT_TRUE(IsHashedKeyPassword(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("geheim")));
    // The same password hashed twice gives two different hashes, so each call draws a fresh salt.
    EXPECT_NE(HashKeyPassword(QStringLiteral("geheim ключ")), hash);
    EXPECT_TRUE(CheckKeyPassword(hash, QStringLiteral("geheim ключ")));
    EXPECT_FALSE(CheckKeyPassword(hash, QStringLiteral("geheim")));
    // The hash typed back as the password does not match itself.
    EXPECT_FALSE(CheckKeyPassword(hash, hash));
}

TEST(KeyPassword, PlainPasswordsAreComparedAsText)
{
    const QString plains[] = {QStringLiteral("1234"), QStringLiteral("$argon2id$"),
                              QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$not a hash")};
    for (const QString& plain : plains) {
        SCOPED_TRACE(plain.toStdString());
        EXPECT_FALSE(IsHashedKeyPassword(plain));
        EXPECT_TRUE(CheckKeyPassword(plain, plain));
        EXPECT_FALSE(CheckKeyPassword(plain, plain + "x"));
    }
    // An empty stored password accepts whatever is typed.
    EXPECT_TRUE(CheckKeyPassword(QString(), QStringLiteral("anything")));
}

TEST(KeyPassword, OldFileWithPlainPasswordOpensAndIsHashedOnSave)
{
    // Minimal cost keeps the hashing done on save fast here; the test sets the normal cost back at
    // its end.
    vm::SetPasswordHashCost(vm::PasswordHashCost::Minimal);
    CKey old;
    old.m_strPassword = QStringLiteral("letmein");
    const std::unique_ptr<CKey> key = CKey::LoadFromBytes(vm::test::WriteKeyFile(old, 19));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->m_strPassword, "letmein");
    EXPECT_TRUE(CheckKeyPassword(key->m_strPassword, QStringLiteral("letmein")));

    const QByteArray saved = CKey::SaveToBytes(*key);
    // The password as UTF-16 bytes, 7 characters × 2 bytes = 14, to show that its plain text is
    // not in the saved file.
    const QByteArray plainUtf16(reinterpret_cast<const char*>(u"letmein"), 14);
    EXPECT_FALSE(saved.contains(plainUtf16));
    // The save also changes the key object's own password to the hash, not only the bytes it
    // writes.
    ASSERT_TRUE(IsHashedKeyPassword(key->m_strPassword));

    const std::unique_ptr<CKey> reloaded = CKey::LoadFromBytes(saved);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->m_strPassword, key->m_strPassword);
    EXPECT_TRUE(CheckKeyPassword(reloaded->m_strPassword, QStringLiteral("letmein")));
    EXPECT_FALSE(CheckKeyPassword(reloaded->m_strPassword, QStringLiteral("letmeout")));
    // A hash is kept as it is on the next save.
    EXPECT_EQ(CKey::SaveToBytes(*reloaded), saved);
    vm::SetPasswordHashCost(vm::PasswordHashCost::Interactive);
}
