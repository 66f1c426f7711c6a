// What a build writes for other programs arrives whole: in its language's
// code page where that holds the text (the bytes from the code pages'
// published tables), or as UTF-8 behind its byte-order mark where it does
// not, with the characters it lacked named.
#include "platform/exportcodepage.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportCodePage, EachLanguageWritesInACodePageThatHoldsIt)
{
    const struct {
        const char* code;
        const char* text;
        QByteArray bytes;
        const char* unheld;
    } cases[] = {
        // Windows-1254: İ DD, Ş DE; the row the GBK export lost 17 letters of.
        {"tr", "İsmail Şahin,ığüçö", QByteArray("\xDDsmail \xDE" "ahin,\xFD\xF0\xFC\xE7\xF6"), ""},
        // Windows-1252: ß DF, € 80, ä E4.
        {"de", "Straße 5 €, Bär", QByteArray("Stra\xDF" "e 5 \x80, B\xE4r"), ""},
        {"es", "Peña ñ", QByteArray("Pe\xF1" "a \xF1"), ""},
        {"pt", "João", QByteArray("Jo\xE3o"), ""},
        {"it", "Città", QByteArray("Citt\xE0"), ""},
        {"en", "Lee", QByteArray("Lee"), ""},
        // GBK: 李 C0EE; Shift_JIS: 山 8E52, 田 93 63.
        {"cn", "李", QByteArray("\xC0\xEE"), ""},
        {"CN", "李", QByteArray("\xC0\xEE"), ""},
        {"jp", "山田", QByteArray("\x8E\x52\x93\x63"), ""},
        // Not held: the whole text as UTF-8 behind the mark, nothing lost.
        {"de", "李 Lee", QByteArray("\xEF\xBB\xBF\xE6\x9D\x8E Lee"), "李"},
        {"tr", "Straße ₩₩", QByteArray("\xEF\xBB\xBF" "Stra\xC3\x9F" "e \xE2\x82\xA9\xE2\x82\xA9"), "₩"},
        {"jp", "İ", QByteArray("\xEF\xBB\xBF\xC4\xB0"), "İ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.text);
        const vm::ExportBytes out = vm::EncodeForExport(QString::fromUtf8(c.text), QString::fromLatin1(c.code));
        EXPECT_EQ(out.bytes, c.bytes);
        EXPECT_EQ(out.unheld, QString::fromUtf8(c.unheld));
    }
}

TEST(ExportCodePage, TheCodePageFollowsTheLanguage)
{
    EXPECT_EQ(vm::ExportCodePage("tr"), "windows-1254");
    EXPECT_EQ(vm::ExportCodePage("de"), "windows-1252");
    EXPECT_EQ(vm::ExportCodePage("jp"), "Shift_JIS");
    EXPECT_EQ(vm::ExportCodePage("cn"), "GBK");
    EXPECT_EQ(vm::ExportCodePage(""), "GBK"); // a build that does not say: the base's
}

} // namespace
