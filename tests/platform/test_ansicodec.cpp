/*
 * Checks that the process-wide ANSI code page encodes and decodes text, that a character it cannot
 * hold becomes one question mark, and that an unknown code page name falls back to GBK.
 */
#include "platform/ansicodec.h"

#include <gtest/gtest.h>

TEST(AnsiCodec, GbkByDefaultAndQuestionMarkForTheRest)
{
    vm::AnsiCodec::SetCodePage("GBK");
    EXPECT_EQ(vm::AnsiCodec::Encode(QStringLiteral("A\u4E2D")), QByteArray("A\xD6\xD0"));
    EXPECT_EQ(vm::AnsiCodec::Decode(QByteArray("A\xD6\xD0")), QStringLiteral("A\u4E2D"));
    // A character GBK cannot hold.
    EXPECT_EQ(vm::AnsiCodec::Encode(QStringLiteral("x\U0001F600y")), QByteArray("x?y"));
}

TEST(AnsiCodec, ConfiguredCodePageAndUnknownFallsBack)
{
    vm::AnsiCodec::SetCodePage("windows-1252");
    EXPECT_EQ(vm::AnsiCodec::Encode(QStringLiteral("\u00E9\u20AC")), QByteArray("\xE9\x80"));
    vm::AnsiCodec::SetCodePage("no-such-codepage");
    EXPECT_EQ(vm::AnsiCodec::CodePage(), QByteArray("GBK"));
    // The code page is restored so that later tests see GBK.
    vm::AnsiCodec::SetCodePage("GBK");
}
