// Depth labels in the machine's key-data command.
#include "keymodel/depthlabels.h"
#include "keymodel/key.h"
#include "platform/ansicodec.h"
#include "tests/keymodel/commandkeys.h"

#include <gtest/gtest.h>

using vm::test::CodePageScope;
using vm::test::FourDepthKey;

// Tests which depth labels the machine's key-data command can carry. IsMachineSafeLabel judges one
// character under the active code page. FindUnsafeDepthLabel returns the first refused label a key
// would write. UnsafeLabelMessage builds the refusal text. A code page is set before each check,
// since the verdict changes with it: 'é' passes under Windows-1252, and '中' passes only under GBK.
TEST(DepthLabels, OnlyPrintableCharactersTheCommandDoesNotUseAndTheCodePageHolds)
{
    // Each row gives the expected verdict for one label under one code page, so the same character
    // can be checked against two pages.
    const struct {
        const char* codePage;
        char16_t label;
        bool safe;
    } cases[] = {
        {"GBK", u'1', true},      {"GBK", u'A', true},      {"GBK", u'z', true},     {"GBK", u'-', true},
        {"GBK", u'.', true},      {"GBK", u'中', true},     {"GBK", u';', false},    {"GBK", u',', false},
        {"GBK", u'!', false},     {"GBK", u' ', false},     {"GBK", u'\t', false},   {"GBK", u'\r', false},
        {"GBK", u'\0', false},    {"GBK", 0x7F, false},     {"GBK", 0x00A0, false},  {"GBK", 0x0130, false},
        {"GBK", 0xD800, false},   {"Windows-1252", u'é', true}, {"Windows-1252", u'中', false},
    };
    for (const auto& c : cases) {
        CodePageScope page(c.codePage);
        // The failure text prints the page and the code point in hex, so a failing row can be
        // found even when the label is unprintable.
        EXPECT_EQ(vm::IsMachineSafeLabel(c.label), c.safe) << c.codePage << " U+" << std::hex << int(c.label);
    }
}

TEST(DepthLabels, TheFirstUnsafeLabelAmongThoseTheCommandWritesAsCharacters)
{
    CodePageScope page("GBK");
    EXPECT_EQ(vm::FindUnsafeDepthLabel(*FourDepthKey(CKey::TypeBitDouble, u"1234")), std::nullopt);
    // Both ';' and ',' are refused here, but only the first one met, ';', is returned.
    EXPECT_EQ(vm::FindUnsafeDepthLabel(*FourDepthKey(CKey::TypeLaserInside, u"1;,4")), u';');
    EXPECT_EQ(vm::FindUnsafeDepthLabel(*FourDepthKey(CKey::TypeLDV, u"12!4")), u'!');
    // Labels past the depth count are not written; an unlabelled depth goes out as its number.
    std::unique_ptr<CKey> shorter = FourDepthKey(CKey::TypeBitSingle, u"12;4");
    shorter->m_nDepthCount = 2;
    EXPECT_EQ(vm::FindUnsafeDepthLabel(*shorter), std::nullopt);
    std::unique_ptr<CKey> unlabelled = FourDepthKey(CKey::TypeBitSingle, u"1234");
    unlabelled->m_szDepthLabels[1] = u'\0';
    EXPECT_EQ(vm::FindUnsafeDepthLabel(*unlabelled), std::nullopt);
    // Dimple and tubular commands write the labels' codes as numbers.
    for (int type : {int(CKey::TypeDimple), int(CKey::TypeTubular)})
        EXPECT_EQ(vm::FindUnsafeDepthLabel(*FourDepthKey(type, u";,!;")), std::nullopt) << type;
}

TEST(DepthLabels, TheRefusalNamesTheKeyAndTheLabel)
{
    EXPECT_EQ(vm::UnsafeLabelMessage(QStringLiteral("HU66"), u';'),
              QStringLiteral("The key HU66 has the depth label \";\" (U+003B), which the machine's commands cannot "
                             "carry.\r\nNothing is sent or written for this key. Give the depth a letter or a digit in "
                             "the key editor (step 3)."));
    // A control character is not quoted into the message; only its U+ code appears, followed by a
    // comma.
    EXPECT_TRUE(vm::UnsafeLabelMessage(QStringLiteral("X"), u'\x01').contains(QStringLiteral("label U+0001,")));
}
