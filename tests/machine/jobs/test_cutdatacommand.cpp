// The key-data command of each key class, field by field.
#include "machine/jobs/cutdatacommand.h"
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "keymodel/keytubular.h"
#include "tests/keymodel/commandkeys.h"
#include "tests/support/localescope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// Infinity is one of the valet depths no key could have.
constexpr double kInfiniteValet = std::numeric_limits<double>::infinity();

// A two-cut, three-depth key whose sides differ everywhere.
void MakeTwoSided(CKey& key, int type, int alignment, int sideMode)
{
    // Sides A and B differ in every position, width and depth, so each golden field shows which
    // side it came from.
    key.m_nType = type;
    key.m_nAlignment = alignment;
    key.m_nSideMode = sideMode;
    key.m_dBladeWidth = 6.5;
    key.m_dThickness = 2.0;
    key.m_dLaserSingleValue = 1.1;
    key.m_dThickness3 = 0.45;
    key.m_dCuttingDepth = 1.05;
    key.m_dTipOpening = 0.35;
    key.m_dGrooveWidth = 3.2;
    key.m_dTipDistance = 3.0;
    key.m_dValetDepth = 2.5;
    key.m_nCutCount = 2;
    key.m_dPositionA[0] = 1.0;
    key.m_dPositionA[1] = 4.0;
    key.m_dPositionB[0] = 1.5;
    key.m_dPositionB[1] = 5.0;
    key.m_dWidthA[0] = 0.9;
    key.m_dWidthA[1] = 0.8;
    key.m_dWidthB[0] = 0.7;
    key.m_dWidthB[1] = 0.6;
    key.m_nDepthCount = 3;
    key.m_dDepthA[0] = 0.3;
    key.m_dDepthA[1] = 0.6;
    key.m_dDepthA[2] = 0.9;
    // In every golden text below only the A depths appear, as 3,30,60,90.
    key.m_dDepthB[0] = key.m_dDepthB[1] = key.m_dDepthB[2] = 5.0;
    key.m_dBittingA[0] = 1;
    // A bitting of 2.5 goes out as "2.5", not truncated to hundredths.
    key.m_dBittingA[1] = 2.5;
    key.m_dBittingB[0] = 3;
    key.m_dBittingB[1] = 1;
}

// Two rows for the key-data command; values chosen so that x100 has to
// truncate (1.15 x 100 is 114.99...).
std::unique_ptr<CKeyDimple> TwoRowCommandKey()
{
    auto made = vm::test::SmallDimpleKey(0);
    CKeyDimple& key = *made;
    key.m_szRowLabels[0][1] = u'B';
    key.m_nRowCount = 2;
    key.m_dRowY[1] = 7.5;
    key.m_nDimpleCount[1] = 1;
    key.m_dDimplePos[1][0] = 5.55;
    // 1.15 x 100 truncates to 114 in the command.
    key.m_dDimpleDiameter[1][0] = 1.15;
    key.m_nRowDepthCount[1] = 1;
    key.m_dRowDepth[1][0] = 2.25;
    key.m_dDimpleBitting[1][0] = 1;
    return made;
}

} // namespace

TEST(CutDataCommand, MinimalFormHasFourteenFields)
{
    CKey key;
    key.m_nCutCount = 0;
    key.m_nDepthCount = 0;
    key.m_dBladeWidth = 8.5;
    key.m_dThickness = 2.0;
    key.m_dLaserSingleValue = 1.5;
    key.m_dCuttingDepth = 1.2;
    key.m_dTipOpening = 0.5;
    key.m_dGrooveWidth = 3.2;  // written for type 5 only
    key.m_dValetDepth = 2.5;
    // Lengths go out in hundredths (8.5 -> 850, 1.2 -> 120), mode 7 follows the two zero counts,
    // the groove field is 0 for type 0, and the valet depth 2.5 is written in millimetres.
    const QString expected = QStringLiteral("!SB0,0,0,850,200,150,0,120,0,0,7,50,0,2.5;");
    EXPECT_EQ(vm::BuildCutDataCommand(key, 7, true), expected);
    EXPECT_EQ(expected.count(u',') + 1, 14);

    // Under a locale with a decimal comma the text is unchanged, so 2.5 keeps its point and fields
    // stay comma-separated.
    vm::test::CommaLocaleScope comma;
    EXPECT_EQ(vm::BuildCutDataCommand(key, 7, true), expected);
}

TEST(CutDataCommand, GoldenTexts)
{
    // The third field is the thickness3 value (0.45 -> 45) for type 5 and the laser single value
    // (1.1 -> 110) for the others. With omitBitting each bitting field is 0; otherwise the stored
    // numbers follow the mode, A's before B's when both sides are written.
    struct Case {
        const char* name;
        int type;
        int alignment;
        int sideMode;
        int mode;
        bool omitBitting;
        const char* command;
    } const cases[] = {
        {"type 5, two sides, tip, start from side B", 5, 1, 3, 0, true,
         "!SB5,1,3,650,200,45,450,105,2,100,400,150,500,90,80,70,60,3,30,60,90,0,0,0,0,0,35,320,1,2,3,0;"},
        {"type 5, two sides, tip, with bitting", 5, 1, 3, 4, false,
         "!SB5,1,3,650,200,45,450,105,2,100,400,150,500,90,80,70,60,3,30,60,90,4,1,2.5,3,1,35,320,1,2,3,0;"},
        {"type 5, side A, tip", 5, 1, 0, 0, true,
         "!SB5,1,0,650,200,45,400,105,2,100,400,90,80,3,30,60,90,0,0,0,35,320,1,2,3,0;"},
        {"type 5, side B, tip", 5, 1, 1, 0, true,
         "!SB5,1,1,650,200,45,450,105,2,150,500,70,60,3,30,60,90,0,0,0,35,320,1,2,3,0;"},
        {"type 5, both alike: no start position", 5, 1, 2, 0, true,
         "!SB5,1,2,650,200,45,0,105,2,100,400,90,80,3,30,60,90,0,0,0,35,320,1,2,3,0;"},
        {"type 5, shoulder: no start position", 5, 0, 3, 0, true,
         "!SB5,0,3,650,200,45,0,105,2,100,400,150,500,90,80,70,60,3,30,60,90,0,0,0,0,0,35,320,1,2,3,0;"},
        {"type 4, shoulder: the larger last position", 4, 0, 0, 9, true,
         "!SB4,0,0,650,200,110,800,105,2,100,400,90,80,3,30,60,90,9,0,0,35,0,1,2,3,0;"},
        {"type 4, tip: the larger first position", 4, 1, 1, 2, false,
         "!SB4,1,1,650,200,110,450,105,2,150,500,70,60,3,30,60,90,2,3,1,35,0,1,2,3,0;"},
        {"type 0 writes the valet depth", 0, 1, 2, 0, false,
         "!SB0,1,2,650,200,110,0,105,2,100,400,90,80,3,30,60,90,0,1,2.5,35,0,1,2,3,2.5;"},
        {"type 2 has no start position", 2, 0, 0, 10, true,
         "!SB2,0,0,650,200,110,0,105,2,100,400,90,80,3,30,60,90,10,0,0,35,0,1,2,3,0;"},
        // Decided here: a side mode outside 0..3 is written like side A.
        {"side mode 5 is written as side A", 1, 0, 5, 0, false,
         "!SB1,0,5,650,200,110,0,105,2,100,400,90,80,3,30,60,90,0,1,2.5,35,0,1,2,3,0;"},
    };
    vm::test::CommaLocaleScope comma;
    for (const Case& c : cases) {
        CKey key;
        MakeTwoSided(key, c.type, c.alignment, c.sideMode);
        EXPECT_EQ(vm::BuildCutDataCommand(key, c.mode, c.omitBitting), QString::fromLatin1(c.command)) << c.name;
    }
}

TEST(CutDataCommand, WritesAValetNumberNoKeyCouldHaveAsNone)
{
    // Negative, oversized, NaN and infinite valet depths all end the command with 0.
    for (const double valet : {-1.0, 20.5, 6.27839e+199, std::nan(""), kInfiniteValet}) {
        CKey key;
        key.m_nCutCount = 0;
        key.m_nDepthCount = 0;
        key.m_dValetDepth = valet;
        EXPECT_TRUE(vm::BuildCutDataCommand(key, 0, true).endsWith(QStringLiteral(",0;"))) << valet;
    }
}

TEST(CutDataCommand, StartPositionOfType5NeedsTipDistanceAbove2_5)
{
    CKey key;
    MakeTwoSided(key, 5, 1, 0);
    key.m_dTipDistance = 2.5;
    // With tip distance 2.5 the start position field is 0; at 2.75 it becomes 375.
    EXPECT_TRUE(vm::BuildCutDataCommand(key, 0, true).startsWith(QStringLiteral("!SB5,1,0,650,200,45,0,105,")));
    key.m_dTipDistance = 2.75;
    EXPECT_TRUE(vm::BuildCutDataCommand(key, 0, true).startsWith(QStringLiteral("!SB5,1,0,650,200,45,375,105,")));
}

TEST(CutDataCommand, TruncatesHundredthsTowardZero)
{
    struct Case {
        double mm;
        const char* field;
    } const cases[] = {
        {9.999, "999"}, {2.3, "229"}, {0.29, "28"}, {2.2, "220"}, {1.1, "110"},
        {-1.239, "-123"}, {-0.005, "0"}, {0.0, "0"},
    };
    // Truncation, not rounding: 2.3 x 100 lies just under 230 and gives 229, -1.239 gives -123
    // toward zero, and -0.005 gives "0" with no sign.
    for (const Case& c : cases) {
        CKey key;
        key.m_nCutCount = 0;
        key.m_nDepthCount = 0;
        key.m_dBladeWidth = c.mm;
        key.m_dThickness = c.mm;
        const QString f = QString::fromLatin1(c.field);
        // The blade width and thickness fields both carry the case's value.
        EXPECT_EQ(vm::BuildCutDataCommand(key, 0, true), "!SB0,0,0," + f + "," + f + ",0,0,0,0,0,0,0,0,0;") << c.mm;
    }
}

TEST(CutDataCommand, NeverCarriesAZeroByte)
{
    // Default labels stop after the fifteenth depth; an unlabelled depth goes
    // out as its number.
    CKey key;
    key.m_nCutCount = 0;
    // Seventeen depths: the first fifteen take labels 1 to 9 and A to F, and the 16th and 17th go
    // out as their numbers.
    key.m_nDepthCount = 17;
    const QString command = vm::BuildCutDataCommand(key, 0, true);
    EXPECT_FALSE(command.contains(QChar(u'\0')));
    EXPECT_TRUE(command.endsWith(QStringLiteral(",1,2,3,4,5,6,7,8,9,A,B,C,D,E,F,16,17,0;"))) << command.toStdString();
}

TEST(CutDataCommand, StaysInsideTheArraysWhateverTheCounts)
{
    CKey key;
    key.m_nSideMode = 3;
    key.m_nCutCount = 40;
    key.m_nDepthCount = 40;
    key.m_dPositionA.fill(1.0);
    key.m_dPositionB.fill(1.0);
    key.m_dDepthA.fill(1.0);
    // Counts beyond the arrays are written as the arrays' size.
    const QString command = vm::BuildCutDataCommand(key, 0, true);
    // A cut count of 40 is written as 20.
    EXPECT_TRUE(command.startsWith(QStringLiteral("!SB0,0,3,0,0,0,0,0,20,100,"))) << command.toStdString();
    // The comma total is the one 20 cuts on both sides and 20 depths give, so no field comes from
    // past the arrays.
    EXPECT_EQ(command.count(u','), 8 + 1 + 80 + 1 + 20 + 1 + 40 + 2 + 20);
}

// Fields: type, 10, alignment, rows, width 1000, thickness 300, three 0;
// row 0: y 200, 2 dimples (400,250,0 and 700,200,100), 2 depths (250 with
// no label -> '0' = 48, 200 with 'B' = 66); row 1: y 750, 1 dimple (555,
// 114 truncated, 0), 1 depth (225, '0' = 48); the mode; the bitting.
TEST(CutDataCommand, DimpleFormOfTwoRows)
{
    const auto key = TwoRowCommandKey();
    const std::string head = "!SB6,10,0,2,1000,300,0,0,0,200,2,400,250,0,700,200,100,2,250,48,200,66,"
                             "750,1,555,114,0,1,225,48,";
    EXPECT_EQ(vm::BuildCutDataCommand(*key, 0, false).toStdString(), head + "0,2,1,1;");
    // With bitting, the dimples' numbers follow the mode; with omitBitting the command ends at the
    // mode.
    EXPECT_EQ(vm::BuildCutDataCommand(*key, 7, true).toStdString(), head + "7;");

    CKeyDimple none;
    // A default dimple key writes zero rows and zero lengths, then only the mode.
    EXPECT_EQ(vm::BuildCutDataCommand(none, 0, true).toStdString(), "!SB6,10,0,0,0,0,0,0,0,0;");
}

// Fields: type, 10, width 980, wall 100, pin circle 90, three pins at 0,
// 33.3 and 291.4 degrees (33.33 and 291.43 truncated in tenths), three
// depths with their label codes (the third has none: '0' + 2 = 50, and
// 1.15 x 100 = 114.99... truncates), then the bitting. No mode.
TEST(CutDataCommand, TubularForm)
{
    auto key = vm::test::SmallTubularKey(4.0);
    key->m_dPositionA[1] = 33.33;
    key->m_dPositionA[2] = 291.43;
    key->m_dDepthA[2] = 1.15;
    key->m_szDepthLabels[0] = u'A';
    key->m_szDepthLabels[1] = u'B';
    key->m_szDepthLabels[2] = u'\0';
    const std::string head = "!SB8,10,980,100,90,3,0,333,2914,3,40,65,80,66,114,50";
    EXPECT_EQ(vm::BuildCutDataCommand(*key, 0, false).toStdString(), head + ",1,2,0;");
    // Omitting the bitting drops it entirely, and the tubular form writes no mode, so modes 0 and
    // 9 give the same text.
    EXPECT_EQ(vm::BuildCutDataCommand(*key, 0, true).toStdString(), head + ";");
    EXPECT_EQ(vm::BuildCutDataCommand(*key, 9, true).toStdString(), head + ";");

    CKeyTubular fresh;
    fresh.m_nCutCount = 0;
    fresh.m_nDepthCount = 0;
    // With no pins and no depths the command stops after the two zero counts.
    EXPECT_EQ(vm::BuildCutDataCommand(fresh, 0, false).toStdString(), "!SB8,10,98000,10000,9000,0,0;");
}

TEST(CutDataCommand, NeverCarriesAnUnsafeLabel)
{
    // The labels are checked under the GBK code page.
    vm::test::CodePageScope page("GBK");
    // Should a caller forget to refuse the key, the label goes out as its
    // depth number and the command keeps its fields.
    const QString safe = vm::BuildCutDataCommand(*vm::test::FourDepthKey(CKey::TypeBitDouble, u"1234"), 0, true);
    const QString unsafe = vm::BuildCutDataCommand(*vm::test::FourDepthKey(CKey::TypeBitDouble, u";2,4"), 0, true);
    // In ";2,4" the ';' and ',' labels go out as depth numbers 1 and 3, so the text equals the one
    // for "1234".
    EXPECT_EQ(unsafe, safe);
    EXPECT_TRUE(safe.endsWith(QStringLiteral(",1,2,3,4,0;"))) << safe.toStdString();
    // The '!' label of the third depth goes out as its number, 3.
    EXPECT_EQ(vm::BuildCutDataCommand(*vm::test::FourDepthKey(CKey::TypeBitDouble, u"AB!D"), 0, true).right(11),
              QStringLiteral(",A,B,3,D,0;"));
}

TEST(CutDataCommand, DimpleAndTubularFormsWriteTheLabelsCodesAsNumbers)
{
    for (int type : {int(CKey::TypeDimple), int(CKey::TypeTubular)}) {
        std::unique_ptr<CKey> key = vm::test::FourDepthKey(type, u";,!;");
        // Labels are written as character codes, so the only ';' left is the final one.
        EXPECT_EQ(vm::BuildCutDataCommand(*key, 0, true).count(u';'), 1) << type;
    }
}
