/*
 * Tests the rules of CKey and CKeyDimple that turn depth numbers into depths and labels, read a
 * bitting text into the cut tables and write it back, build the input mask and blade length from
 * type, side mode and alignment, and expand key codes into a bitting. Each test builds a bare key,
 * sets only the fields the rule reads, and compares the result with values worked out by hand.
 * Several tests put infinities or a letter just past the used part of a table, so any read beyond
 * that part shows up in the result.
 */
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "tests/support/localescope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Put into table slots that must not be read: reading one turns the result into infinity and fails
// the comparison.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Sets the depth count from side A's list. Side B's list may be shorter; it overwrites only its
// first entries, and the rest keep the key's defaults.
void SetDepths(CKey& key, std::vector<double> a, std::vector<double> b = {})
{
    key.m_nDepthCount = static_cast<int>(a.size());
    for (size_t i = 0; i < a.size(); ++i)
        key.m_dDepthA[i] = a[i];
    for (size_t i = 0; i < b.size(); ++i)
        key.m_dDepthB[i] = b[i];
}

// Clears the whole label table first, so only the given labels remain. The text ends at its zero
// and must fit the table.
void SetLabels(CKey& key, const char16_t* labels)
{
    key.m_szDepthLabels.fill(u'\0');
    for (size_t i = 0; labels[i] != u'\0'; ++i)
        key.m_szDepthLabels[i] = labels[i];
}

// Returns the first n values of a cut table, so a prefix can be compared with a vector. n must not
// exceed the table's size.
std::vector<double> Head(const CKey::Cuts& values, int n)
{
    return {values.begin(), values.begin() + n};
}

} // namespace

TEST(KeyRules, InterpolateDepthFollowsTheTableAndExtrapolatesOnlyTheFraction)
{
    CKey key;
    SetDepths(key, {0.0, 0.3, 0.6, 0.9}, {1.0, 2.0, 4.0, 8.0});
    // Whatever lies behind the last depth must never be consulted.
    key.m_dDepthA[4] = kInf;
    struct Case {
        int side;
        double n;
        double depth;
    } const cases[] = {
        {'A', 2.5, 0.45}, {'A', 4.5, 1.05}, {'A', 5.0, 0.9},  {'A', 4.0, 0.9},
        {'A', 0.5, -0.15}, {'A', 0.0, -0.3}, {'A', 1.0, 0.0},  {'A', 3.0, 0.6},
        {'a', 1.5, 0.15}, {'b', 2.5, 3.0},  {'B', 6.25, 9.0}, {'C', 2.0, 0.0},
    };
    // On side A, n = 2.5 lies halfway between 0.3 and 0.6, giving 0.45. Past the fourth depth only
    // the fraction goes on: 4.5 gives 0.9 + 0.5 × 0.3 = 1.05, while 4.0 and 5.0 both give 0.9.
    // Below the first depth the table runs back: 0.5 gives -0.15 and 0 gives -0.3. Lower-case
    // sides count. On side B, 6.25 gives 8 + 0.25 × 4 = 9. Side 'C' gives 0.
    for (const Case& c : cases)
        EXPECT_NEAR(key.InterpolateDepth(c.side, c.n), c.depth, 1e-12) << char(c.side) << " n=" << c.n;
}

TEST(KeyRules, InterpolateDepthOfShortTablesReadsNothingOutside)
{
    CKey key;
    key.m_dDepthA.fill(kInf);
    key.m_dDepthB.fill(kInf);

    // With no depths, every number gives 0.
    key.m_nDepthCount = 0;
    for (double n : {0.0, 0.5, 1.0, 2.5})
        EXPECT_EQ(key.InterpolateDepth('A', n), 0.0) << n;

    // With a single depth, every number gives that depth, below it and above it.
    key.m_nDepthCount = 1;
    key.m_dDepthA[0] = 0.7;
    for (double n : {0.0, 0.5, 1.0, 1.5, 2.0, 3.25})
        EXPECT_EQ(key.InterpolateDepth('A', n), 0.7) << n;

    // A full table: the last depth and beyond it touch no slot past the end
    // (side B's table follows side A's in the record).
    CKey full;
    // The full table holds 0.0, 0.1 and so on up to the last depth, 1.9. Number 20.5 adds half the
    // last step, giving 1.95, and 19.5 gives 1.85.
    for (int i = 0; i < CKey::kMaxDepths; ++i)
        full.m_dDepthA[static_cast<size_t>(i)] = 0.1 * i;
    full.m_nDepthCount = CKey::kMaxDepths;
    full.m_dDepthB.fill(kInf);
    EXPECT_NEAR(full.InterpolateDepth('A', 20.0), 1.9, 1e-12);
    EXPECT_NEAR(full.InterpolateDepth('A', 20.5), 1.95, 1e-12);
    EXPECT_NEAR(full.InterpolateDepth('A', 19.5), 1.85, 1e-12);
    // With a count above the table's size, number 21 still gives the table's last depth, 1.9, and
    // reads none of side B's infinities.
    full.m_nDepthCount = 25;
    EXPECT_NEAR(full.InterpolateDepth('A', 21.0), 1.9, 1e-12);
}

TEST(KeyRules, DepthValueIsMeasuredFromTheEdgeTheTypeSays)
{
    struct Case {
        int type;
        double yA;
    } const cases[] = {
        {0, 3.0}, {1, 3.0}, {4, 3.0}, {2, -3.0}, {3, -3.0}, {5, -3.0},
        {6, -3.0}, {7, -3.0}, {8, -3.0}, {9, -3.0}, {-1, -3.0}, {12, -3.0},
    };
    // Depth number 2 is 1.0 on a blade of 8. Types 0, 1 and 4 put side A at +3; every other listed
    // type, including the unknown -1 and 12, puts it at -3. Side B is side A mirrored, and an
    // unknown side gives 0.
    for (const Case& c : cases) {
        CKey key;
        key.m_nType = c.type;
        key.m_dBladeWidth = 8.0;
        SetDepths(key, {0.5, 1.0}, {0.5, 1.0});
        EXPECT_DOUBLE_EQ(key.GetDepthValue('A', 2.0), c.yA) << c.type;
        EXPECT_DOUBLE_EQ(key.GetDepthValue('b', 2.0), -c.yA) << c.type;
        EXPECT_EQ(key.GetDepthValue('X', 2.0), 0.0) << c.type;
    }
}

TEST(KeyRules, DepthLabelsAndDefinedDepthsByType)
{
    CKey key;
    // Depth 2 is zero on both sides, and depth 4 lies past the count of three.
    SetDepths(key, {0.2, 0.0, 0.6}, {0.0, 0.0, 0.0});
    key.m_dDepthB[1] = 0.0;
    key.m_dDepthA[3] = 0.8;  // beyond the count
    // For these types a depth counts as defined only inside the count and only where some side
    // holds a non-zero value. Depth index 9 takes the tenth default label, 'A'.
    for (int type : {0, 1, 2, 3, 4, 5}) {
        key.m_nType = type;
        EXPECT_EQ(key.GetDepthLabel(0, 9), u'A') << type;
        EXPECT_TRUE(key.IsDepthDefined(0, 0)) << type;
        EXPECT_FALSE(key.IsDepthDefined(0, 1)) << type;  // zero on both sides
        EXPECT_TRUE(key.IsDepthDefined(0, 2)) << type;
        EXPECT_FALSE(key.IsDepthDefined(0, 3)) << type;
        EXPECT_FALSE(key.IsDepthDefined(0, -1)) << type;
    }
    // Types 7 to 9 count a depth of zero on both sides as defined, but still nothing past the
    // count.
    for (int type : {7, 8, 9}) {
        key.m_nType = type;
        EXPECT_EQ(key.GetDepthLabel(3, 2), u'3') << type;
        EXPECT_TRUE(key.IsDepthDefined(0, 1)) << type;
        EXPECT_TRUE(key.IsDepthDefined(0, 2)) << type;
        EXPECT_FALSE(key.IsDepthDefined(0, 3)) << type;
    }
    // Types 6, 10 and -1 count any depth as defined, even far past the count.
    for (int type : {6, 10, -1}) {
        key.m_nType = type;
        EXPECT_EQ(key.GetDepthLabel(0, 2), u'0') << type;
        EXPECT_TRUE(key.IsDepthDefined(0, 7)) << type;
    }
    key.m_nType = 0;
    // An index at the table's size gives no label at all.
    EXPECT_EQ(key.GetDepthLabel(0, CKey::kMaxDepths), u'\0');
}

TEST(KeyRules, FormatDepthWritesTheLabelAndTheFraction)
{
    CKey key;
    // The field after the labels: a lookup past the table would find a 'Z'.
    key.m_nReserved3 = 'Z';
    struct Case {
        double n;
        const char* text;
    } const cases[] = {
        {3.0, "3"}, {3.5, "3.5"}, {3.25, "3.25"}, {10.0, "A"}, {10.5, "A.5"}, {15.0, "F"},
        {1.5, "1.5"},
        // No label in the table: the number itself.
        {16.0, "16"}, {0.5, "0.5"}, {0.1, "0.1"}, {20.5, "20.5"}, {21.0, "21"}, {37.5, "37.5"},
    };
    // Under a locale that writes a comma, the fraction still prints with a point. Depth numbers 10
    // to 15 print as the labels 'A' to 'F'. At 16, past the default labels, and below 1, the
    // number itself is written.
    vm::test::CommaLocaleScope comma;
    for (const Case& c : cases)
        EXPECT_EQ(key.FormatDepth(c.n), QString::fromLatin1(c.text)) << c.n;

    // With the labels "XYZ", 2.5 prints as the second label plus its fraction, "Y.5".
    SetLabels(key, u"XYZ");
    EXPECT_EQ(key.FormatDepth(2.5), "Y.5");
    EXPECT_EQ(key.FormatDepth(3.0), "Z");
}

namespace {

struct SetCodeCase {
    const char* name;
    int sideMode;
    int cuts;
    const char* text;
    std::vector<double> a;  // the first cuts+2 values of each side afterwards
    std::vector<double> b;
};

} // namespace

TEST(KeyRules, SetCodeReadsTheTextByPositionAndSideMode)
{
    // Every cut starts at 7 so that untouched cuts show; 4 depths, default
    // labels.
    const SetCodeCase cases[] = {
        {"labels, blank and a label beyond the depth count", 0, 4, "1_39", {1, 0, 3, 0, 7, 7}, {0, 0, 0, 7, 7, 7}},
        {"side B", 1, 4, "1_39", {0, 0, 0, 7, 7, 7}, {1, 0, 3, 0, 7, 7}},
        {"both sides alike", 2, 4, "4321", {4, 3, 2, 1, 7, 7}, {4, 3, 2, 1, 7, 7}},
        {"longer than the cuts", 0, 4, "123412", {1, 2, 3, 4, 7, 7}, {0, 0, 0, 0, 7, 7}},
        {"shorter text keeps the cuts it does not reach", 0, 4, "21", {2, 1, 7, 7, 7, 7}, {0, 7, 7, 7, 7, 7}},
        {"a dash is skipped where it stands", 0, 4, "1-3", {1, 0, 3, 7, 7, 7}, {0, 0, 7, 7, 7, 7}},
        {"an unknown character is 0", 0, 3, "2x2", {2, 0, 2, 7, 7}, {0, 0, 7, 7, 7}},
        {"one character clears nothing", 0, 4, "2", {2, 7, 7, 7, 7, 7}, {7, 7, 7, 7, 7, 7}},
        {"empty text clears nothing", 3, 4, "", {7, 7, 7, 7, 7, 7}, {7, 7, 7, 7, 7, 7}},
        {"two sides", 3, 3, "123-321", {1, 2, 3, 7, 7}, {3, 2, 1, 7, 7}},
        {"a label as separator is not stored", 3, 3, "1234321", {1, 2, 3, 7, 7}, {3, 2, 1, 7, 7}},
        {"two sides, longer than both", 3, 3, "123-3214", {1, 2, 3, 7, 7}, {3, 2, 1, 7, 7}},
        {"two sides, side B cut short", 3, 3, "12_-4", {1, 2, 0, 7, 7}, {4, 0, 0, 7, 7}},
        {"blank and dash inside side B", 3, 3, "111-_-2", {1, 1, 1, 7, 7}, {0, 0, 2, 7, 7}},
        {"no cuts", 0, 0, "123", {7, 7}, {7, 7}},
    };
    // Side mode 0 writes side A, mode 1 writes side B, and mode 2 writes both alike. Mode 3 splits
    // the text after side A's cuts at one character, a dash or a label, and stores nothing for it.
    // A blank, a dash inside a side, an unknown character and a label beyond the depth count such
    // as '9' each store 0. With "12_-4", side A gets 1, 2, 0; side B gets 4, and its uncovered
    // cuts are set to 0.
    for (const SetCodeCase& c : cases) {
        CKey key;
        key.m_nSideMode = c.sideMode;
        key.m_nCutCount = c.cuts;
        key.m_dBittingA.fill(7);
        key.m_dBittingB.fill(7);
        key.SetCode(QString::fromLatin1(c.text));
        EXPECT_EQ(Head(key.m_dBittingA, c.cuts + 2), c.a) << c.name;
        EXPECT_EQ(Head(key.m_dBittingB, c.cuts + 2), c.b) << c.name;
    }
}

TEST(KeyRules, SetCodeMatchesOwnLabelsOnlyAmongTheUsedDepths)
{
    CKey key;
    SetLabels(key, u"ABCDEF");
    key.m_nDepthCount = 5;
    key.m_nCutCount = 5;
    // With labels "ABCDEF" and five depths, 'E' gives 5 and 'A' gives 1. 'F' is a label past the
    // count, and 'a' and '1' are no labels, so each of them stores 0.
    key.SetCode(QStringLiteral("EAFa1"));
    EXPECT_EQ(Head(key.m_dBittingA, 5), (std::vector<double>{5, 1, 0, 0, 0}));
}

TEST(KeyRules, SetCodeOnAFullKeyWritesNothingBeyondTheBitting)
{
    // Fifty characters exceed a full key in every side mode. No cut of a side the mode does not
    // use may change, and the valet depth must keep its 9.
    const QString text(50, u'2');
    for (int sideMode : {0, 1, 2, 3}) {
        CKey key;
        key.m_nSideMode = sideMode;
        key.m_nCutCount = CKey::kMaxCuts;
        key.m_dValetDepth = 9.0;
        key.SetCode(text);
        const double a = sideMode == 1 ? 0.0 : 2.0;
        const double b = sideMode == 0 ? 0.0 : 2.0;
        for (int i = 0; i < CKey::kMaxCuts; ++i) {
            EXPECT_EQ(key.m_dBittingA[static_cast<size_t>(i)], a) << sideMode << " cut " << i;
            EXPECT_EQ(key.m_dBittingB[static_cast<size_t>(i)], b) << sideMode << " cut " << i;
        }
        EXPECT_EQ(key.m_dValetDepth, 9.0) << sideMode;
    }
}

TEST(KeyRules, GetCodeBuildsOneMaskPositionPerCut)
{
    struct Case {
        int type;
        int sideMode;
        int cuts;
        const char* fixed;
        const char* mask;
    } const cases[] = {
        {0, 0, 4, "__5_", "AA5A"},
        {0, 0, 4, "", "AAAA"},
        {2, 1, 4, "3_", "3AAA"},
        {9, 0, 3, "___", "AAA"},
        {0, 3, 2, "", "AA-AA"},
        {0, 3, 2, "1_-_2", "1A-A2"},
        {5, 3, 3, "_2_x1", "A2A-1AA"},  // the separator of the fixed mask is not copied
        {1, 3, 0, "", "-"},
        {0, 0, 0, "12", ""},
        // Fixed labels that the masked edit would otherwise read as input
        // positions, separators or escapes stay literal.
        {0, 0, 6, "A#?&<>", R"(\A\#\?\&\<\>)"},
        {0, 0, 6, R"(.,:/\B)", R"(\.\,\:\/\\B)"},
        {7, 3, 2, "A_-_#", R"(\AA-A\#)"},
        {6, 0, 4, "", ""},
        {10, 0, 4, "", ""},
        {-1, 0, 4, "", ""},
    };
    // Each cut gives one 'A' input position unless the fixed mask holds a label at that place.
    // Side mode 3 puts a '-' between the sides and drops the fixed mask's own character there, so
    // "_2_x1" gives "A2A-1AA". With no cuts, mode 3 leaves only the dash. Types 6, 10 and -1 give
    // no mask.
    for (const Case& c : cases) {
        CKey key;
        key.m_nType = c.type;
        key.m_nSideMode = c.sideMode;
        key.m_nCutCount = c.cuts;
        key.m_strFixedDepthMask = QString::fromLatin1(c.fixed);
        EXPECT_EQ(key.GetCode(), QString::fromLatin1(c.mask)) << c.type << " " << c.fixed;
    }
}

TEST(KeyRules, BladeLengthRunsFromTheGoverningCutToTheTip)
{
    struct Case {
        int alignment;
        int sideMode;
        int cuts;
        double length;
    } const cases[] = {
        {0, 0, 3, 3.0 + 2.0}, {0, 2, 3, 3.0 + 2.0}, {0, 1, 3, 3.5 + 2.0}, {0, 3, 3, 3.5 + 2.0},
        {1, 0, 3, 1.2 + 2.0}, {1, 2, 3, 1.2 + 2.0}, {1, 1, 3, 1.1 + 2.0}, {1, 3, 3, 1.2 + 2.0},
        {0, 4, 3, 2.0},       {1, -1, 3, 2.0},      {0, 0, 0, 2.0},       {1, 3, 0, 2.0},
        {0, 0, 1, 1.2 + 2.0},
    };
    // Side A's cuts lie at 1.2, 2.0 and 3.0, side B's at 1.1, 2.0 and 3.5, and the tip distance is
    // 2. Alignment 0 takes the last cut of the side the mode cuts; mode 3 takes the farther one,
    // 3.5. Alignment 1 takes the first cut: 1.1 for side B alone, and 1.2 when side A is cut. An
    // unknown side mode, or no cuts, leaves only the tip distance.
    for (const Case& c : cases) {
        CKey key;
        key.m_nAlignment = c.alignment;
        key.m_nSideMode = c.sideMode;
        key.m_nCutCount = c.cuts;
        key.m_dTipDistance = 2.0;
        key.m_dPositionA[0] = 1.2;
        key.m_dPositionA[1] = 2.0;
        key.m_dPositionA[2] = 3.0;
        key.m_dPositionB[0] = 1.1;
        key.m_dPositionB[1] = 2.0;
        key.m_dPositionB[2] = 3.5;
        EXPECT_DOUBLE_EQ(key.GetBladeLength(), c.length)
            << "alignment " << c.alignment << " side mode " << c.sideMode << " cuts " << c.cuts;
    }
}

namespace {

// Builds a key of the given type through the factory, with labels "1" to "F" and four depths. It
// zeroes all positions and bittings before writing the given values at the front of each side.
std::unique_ptr<CKey> CodedKey(int type, int sideMode, int cuts, std::vector<double> a, std::vector<double> b)
{
    std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
    SetLabels(*key, u"123456789ABCDEF");
    key->m_nDepthCount = 4;
    key->m_nSideMode = sideMode;
    key->m_nCutCount = cuts;
    key->m_dPositionA.fill(0);
    key->m_dPositionB.fill(0);
    key->m_dBittingA.fill(0);
    key->m_dBittingB.fill(0);
    for (size_t i = 0; i < a.size(); ++i)
        key->m_dBittingA[i] = a[i];
    for (size_t i = 0; i < b.size(); ++i)
        key->m_dBittingB[i] = b[i];
    return key;
}

} // namespace

// The entry's text of a bitting is the text the key reads back as that
// bitting; what no label can show (a fraction, a depth the key does not
// have) shows blank.
TEST(KeyRules, BittingTextIsTheTextSetCodeReadsBack)
{
    struct Case {
        const char* what;
        int type, sideMode, cuts;
        std::vector<double> a, b;
        const char16_t* text;
        bool readsBack;
    };
    const Case cases[] = {
        {"side A", 0, 0, 4, {1, 0, 3, 4}, {}, u"1_34", true},
        {"side B", 1, 1, 3, {}, {2, 1, 0}, u"21_", true},
        {"both alike", 0, 2, 3, {4, 4, 1}, {4, 4, 1}, u"441", true},
        {"both different", 4, 3, 2, {1, 2}, {3, 4}, u"12-34", true},
        {"inside track: the sides in turn, side A's cut first", 5, 3, 2, {1, 2}, {3, 4}, u"13-24", true},
        {"a fraction", 0, 0, 2, {1.5, 2}, {}, u"_2", false},
        {"beyond the four depths", 0, 0, 2, {5, 2}, {}, u"_2", false},
    };
    // The inside track (type 5) writes the sides in turn, so side A {1, 2} and side B {3, 4} read
    // "13-24". A bitting of 1.5, or a depth of 5 on a four-depth key, shows as '_'. That blank
    // reads back as 0, so those cases skip the round trip.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto key = CodedKey(c.type, c.sideMode, c.cuts, c.a, c.b);
        EXPECT_EQ(key->BittingText(), QString::fromUtf16(c.text));
        if (!c.readsBack)
            continue;
        const auto back = CodedKey(c.type, c.sideMode, c.cuts, {}, {});
        back->SetCode(QString::fromUtf16(c.text));
        EXPECT_EQ(Head(back->m_dBittingA, c.cuts), Head(key->m_dBittingA, c.cuts));
        EXPECT_EQ(Head(back->m_dBittingB, c.cuts), Head(key->m_dBittingB, c.cuts));
    }

    // A dimple key: its rows joined by a dash, each dimple by its row's depths.
    CKeyDimple dimple;
    dimple.m_nRowCount = 2;
    dimple.m_nDimpleCount = {2, 1};
    dimple.m_nRowDepthCount = {3, 5};
    dimple.m_dDimpleBitting[0][0] = 3;
    dimple.m_dDimpleBitting[0][1] = 4;  // beyond the row's three depths
    dimple.m_dDimpleBitting[1][0] = 4;
    EXPECT_EQ(dimple.BittingText(), "3_-4");
}

// What the bitting entry takes at a place: the key's own labels of its
// depths, the blank and the "X" the drawing marks an uncut place with.
TEST(KeyRules, TheBittingEntryTakesTheKeysOwnLabels)
{
    CKey digits;
    SetLabels(digits, u"123456789ABCDEF");
    digits.m_nDepthCount = 4;
    CKey letters;
    SetLabels(letters, u"ABCDEF");
    letters.m_nDepthCount = 4;
    CKeyDimple dimple;
    SetLabels(dimple, u"123456789ABCDEF");
    dimple.m_nRowCount = 2;
    dimple.m_nDimpleCount = {2, 1};
    dimple.m_nRowDepthCount = {3, 5};
    struct Case {
        const CKey* key;
        int position;
        char16_t ch;
        bool taken;
    };
    const Case cases[] = {
        {&digits, 0, u'1', true},   {&digits, 5, u'4', true},    {&digits, 0, u'5', false},
        {&digits, 0, u'A', false},  {&digits, 0, u'0', false},   {&digits, 0, u'_', true},
        {&digits, 0, u'X', true},   {&digits, 0, u'x', false},   {&digits, 0, u'\uFF11', false},
        {&letters, 0, u'D', true},  {&letters, 0, u'E', false},  {&letters, 0, u'1', false},
        {&dimple, 1, u'3', true},   {&dimple, 1, u'4', false},   {&dimple, 3, u'5', true},
        {&dimple, 3, u'6', false},  {&dimple, 9, u'1', false},   {&dimple, 9, u'_', true},
    };
    // With four depths, the digit labels take '1' to '4' and the letter labels 'A' to 'D'. Only an
    // upper-case 'X' passes as the uncut mark; 'x' and the full-width one do not. On the dimple
    // key, position 1 checks against the first row's three depths, and position 3, after the dash,
    // against the second row's five. Position 9 lies past every dimple and takes only the blank.
    for (const Case& c : cases)
        EXPECT_EQ(c.key->TakesBittingCharacter(c.position, QChar(c.ch)), c.taken)
            << c.key->m_nType << " at " << c.position << ": " << QString(QChar(c.ch)).toStdString();
}

// A key code is taken only whole: blanks around it go, it covers every pair
// of cuts its form covers, and each of its characters gives two of the
// key's own depths. Anything else gives no bitting at all.
TEST(KeyRules, AKeyCodeIsTakenOnlyWhole)
{
    struct Case {
        int type, cuts, depths;
        const char16_t* code;
        const char16_t* bitting;
    };
    const Case cases[] = {
        {9, 6, 5, u"C135", u"513315"},
        {9, 6, 5, u"c135 ", u"513315"},
        {9, 6, 5, u" 135\t", u"513315"},
        {9, 6, 5, u"13", u""},           // two of three pairs
        {9, 6, 5, u"1", u""},
        {9, 6, 5, u"C1355", u""},        // one pair too many
        {9, 6, 5, u"C13", u""},          // the C would be cut as a depth
        {9, 6, 5, u"C136", u""},         // 6 is no depth of five, nor is its mirror 0
        {9, 6, 5, u"\uFF11\uFF13\uFF15", u""},  // full-width digits
        {9, 6, 5, u"X135", u""},
        {9, 6, 5, u"", u""},
        {9, 4, 4, u"13", u"4123"},
        {9, 5, 9, u"C19", u"9119"},      // an odd cut count: its pairs
        {0, 6, 5, u"135", u""},          // a type without key codes
    };
    // Six cuts need three characters, so "13" is too short and "C1355" too long. A leading 'C' in
    // either case is dropped only when the rest has the full length; "C13" keeps the 'C' as a
    // depth character, which no depth matches. Type 0 reads no key codes at all.
    for (const Case& c : cases) {
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(c.type);
        SetLabels(*key, u"123456789ABCDEF");
        key->m_nCutCount = c.cuts;
        key->m_nDepthCount = c.depths;
        EXPECT_EQ(key->KeyCodeBitting(QString::fromUtf16(c.code)), QString::fromUtf16(c.bitting))
            << QString::fromUtf16(c.code).toStdString();
    }
}
