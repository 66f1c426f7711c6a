#include "platform/filenames.h"

#include <QFile>

#include <gtest/gtest.h>

using vm::DisplayFileName;
using vm::FileNameFromBytes;
using vm::FileNameToBytes;

TEST(FileNames, EveryByteSequenceComesBackAsItWas)
{
    const QByteArray cases[] = {
        "HU66.vif",
        "\xe9\x92\xa5\xe5\x8c\x99.vif",      // UTF-8 text
        "\xf0\x9f\x94\x91 key",              // outside the BMP
        "Key\xff\xfe.vif",                   // bytes that are never UTF-8
        "\xc3",                              // a sequence cut short
        "\xc0\xaf",                          // overlong '/'
        "\xed\xa0\x80\xed\xb0\x80",          // surrogates spelt in UTF-8
        "\xf4\x90\x80\x80",                  // above U+10FFFF
        "a\xe9\x92" "b\x80\xbf",             // cut in the middle, stray continuations
        "\xed\xb2\x80",                      // what would decode to a kept byte
        QByteArray("nul\0inside", 10),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString name = FileNameFromBytes(bytes);
        EXPECT_EQ(FileNameToBytes(name), bytes);
        // Text that is UTF-8 reads as Qt reads it.
        if (bytes.isValidUtf8()) {
            EXPECT_EQ(name, QString::fromUtf8(bytes));
            EXPECT_FALSE(vm::HasRawFileBytes(name));
        } else {
            EXPECT_TRUE(vm::HasRawFileBytes(name));
        }
    }
}

TEST(FileNames, TypedTextIsWrittenAsUtf8)
{
    const QString typed = QStringLiteral("钥匙 Türk \U0001F511");
    EXPECT_EQ(FileNameToBytes(typed), typed.toUtf8());
    EXPECT_EQ(FileNameToBytes(typed), QFile::encodeName(typed));
}

TEST(FileNames, BytesThatAreNotTextShowAsAMarkEach)
{
    EXPECT_EQ(DisplayFileName(FileNameFromBytes("Key\xff\xfe.vif")), QStringLiteral("Key\uFFFD\uFFFD.vif"));
    EXPECT_EQ(DisplayFileName(FileNameFromBytes("\xe9\x92\xa5")), QStringLiteral("钥"));
    // A pair outside the BMP is text, not two marks.
    EXPECT_EQ(DisplayFileName(FileNameFromBytes("\xf0\x9f\x94\x91")), QStringLiteral("\U0001F511"));
}
