#include "widgets/maskmodel.h"

#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

using vm::MaskModel;

namespace {

// A mask with prompt "_", filled from display-like text (literals stripped).
MaskModel Make(const QString& mask, const QString& shown = {})
{
    MaskModel m;
    m.ParseMask(mask);
    m.SetPromptSymbol(u'_');
    if (!shown.isEmpty())
        m.SetText(shown);
    return m;
}

} // namespace

TEST(MaskModel, GrammarGivesTypesAndShownCharacters)
{
    MaskModel m;
    m.SetSeparators(u'D', u'T', u'H', u'S');
    m.ParseMask(QStringLiteral(".,:/#A?><&\\#x-"));
    const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11};
    ASSERT_EQ(m.Count(), 13); // the escape takes two mask characters
    for (int i = 0; i < m.Count(); ++i)
        EXPECT_EQ(m.Element(i).m_nType, types[i]) << i;
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("DTHS      #x-"));
    EXPECT_EQ(m.GetEnteredData(), QStringLiteral("      "));
    EXPECT_EQ(CMaskData().m_nType, 11);
    EXPECT_EQ(CMaskData().m_chValue, QChar(0));
}

TEST(MaskModel, EscapedInputCharacterIsALiteral)
{
    MaskModel m = Make(QStringLiteral("\\#A"));
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("#_"));
    EXPECT_FALSE(m.IsInput(0));
    EXPECT_EQ(m.CaretToInput(0), 1);
}

TEST(MaskModel, TrailingBackslashIsALiteralBackslash)
{
    // Mended: a lone backslash at the end used to read past the mask.
    MaskModel m = Make(QStringLiteral("##\\"));
    ASSERT_EQ(m.Count(), 3);
    EXPECT_EQ(m.Element(2).m_nType, 11);
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("__\\"));
    MaskModel only = Make(QStringLiteral("\\"));
    EXPECT_EQ(only.GetDisplayText(), QStringLiteral("\\"));
    EXPECT_EQ(Make(QStringLiteral("\\\\")).GetDisplayText(), QStringLiteral("\\"));
}

TEST(MaskModel, SeparatorsComeFromTheLocale)
{
    MaskModel m;
    m.SetSeparatorsFrom(QLocale(QLocale::German, QLocale::Germany));
    m.ParseMask(QStringLiteral(".,:/"));
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral(",.:."));
    m.SetSeparatorsFrom(QLocale(QLocale::English, QLocale::UnitedStates));
    m.ParseMask(QStringLiteral(".,:/"));
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral(".,:/"));
}

TEST(MaskModel, EachInputTypeTakesItsCharacters)
{
    struct Case {
        int type;
        char16_t c;
        bool valid;
    };
    const Case cases[] = {
        {4, u'7', true},   {4, u'a', false},  {4, u'\u0663', true}, // Arabic-Indic three
        {5, u'z', true},   {5, u'5', true},   {5, u'-', false},     {5, u'\u4e2d', true},
        {6, u'q', true},   {6, u'1', false},  {6, u'\u00e9', true}, {7, u'q', true},
        {8, u'Q', true},   {7, u'_', false},  {9, u' ', true},      {9, u'~', true},
        {9, u'\x7f', false}, {9, u'\x80', true}, {9, u'\u00ff', true}, {9, u'\u0100', false},
        {9, u'\x1f', false}, {11, u'a', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskModel::IsValid(c.type, QChar(c.c)), c.valid) << c.type << " " << int(c.c);
}

TEST(MaskModel, SetEnteredData)
{
    struct Case {
        const char* mask;
        const char* text;
        bool raw;
        const char* shown;
        bool ok;
    };
    const Case cases[] = {
        {"##-##", "1234", true, "12-34", true},
        {"##-##", "12", true, "12-__", true},
        {"##-##", "1_3", true, "1_-3_", true},   // a prompt keeps its position empty
        {"##-##", "1_3", false, "13-__", true},  // unless prompts are removed first
        {"##-##", "1x234", true, "12-34", false}, // skipped characters report FALSE
        {"##-##", "123456", true, "12-34", true}, // the rest is ignored
        {">><<", "abCD", true, "ABcd", true},
        {"?#", "12", true, "__", false},         // everything skipped: the letter position keeps its prompt
    };
    for (const Case& c : cases) {
        MaskModel m = Make(QString::fromUtf8(c.mask));
        EXPECT_EQ(m.SetEnteredData(QString::fromUtf8(c.text), c.raw), c.ok) << c.mask << " " << c.text;
        EXPECT_EQ(m.GetDisplayText(), QString::fromUtf8(c.shown)) << c.mask << " " << c.text;
    }
}

TEST(MaskModel, PositionKeepsItsCharacterWhenDataRunsOutWhileSkipping)
{
    MaskModel m = Make(QStringLiteral("##"), QStringLiteral("12"));
    EXPECT_FALSE(m.SetEnteredData(QStringLiteral("9x"), true));
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("92"));
}

TEST(MaskModel, MergeTextRemovesLiteralRunsAtTheirPlaces)
{
    struct Case {
        const char* mask;
        const char* text;
        const char* merged;
    };
    const Case cases[] = {
        {"##-##", "12-34", "1234"},
        {"##-##", "1234", "1234"},    // no literal to strip
        {"#-#-#", "1-2-3", "123"},    // later runs are found after earlier removals
        {"(###)", "(123)", "123)"},   // a run at the end of the mask stays
        {"##--##", "12-+34", "12-+34"}, // a run that differs stays
        {"##-##", "12-", "12-"},      // the walk ends with the text
        {"AA5A", "1254", "124"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(QString::fromUtf8(c.mask)).MergeText(QString::fromUtf8(c.text)), QString::fromUtf8(c.merged))
            << c.mask << " " << c.text;
}

TEST(MaskModel, OutsideTextWithOrWithoutLiteralsStoresTheSame)
{
    EXPECT_EQ(Make(QStringLiteral("##-##"), QStringLiteral("12-34")).GetEnteredData(), QStringLiteral("1234"));
    EXPECT_EQ(Make(QStringLiteral("##-##"), QStringLiteral("1234")).GetEnteredData(), QStringLiteral("1234"));
}

TEST(MaskModel, CaretMovesOntoInputPositions)
{
    MaskModel m = Make(QStringLiteral("-##--#-"));
    // element:           0 1 2 3 4 5 6 (count 7)
    const int forward[][2] = {{-3, 1}, {0, 1}, {2, 2}, {3, 5}, {6, 7}, {7, 7}, {9, 7}};
    for (const auto& f : forward)
        EXPECT_EQ(m.CaretToInput(f[0]), f[1]) << f[0];
    const int back[][2] = {{0, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 5}, {6, 6}, {7, 6}, {9, 6}};
    for (const auto& b : back)
        EXPECT_EQ(m.CaretBack(b[0]), b[1]) << b[0];
}

TEST(MaskModel, DeleteRangeShiftsLeftAndDropsWhatDoesNotFit)
{
    MaskModel m = Make(QStringLiteral("##-##"), QStringLiteral("12-34"));
    EXPECT_EQ(m.DeleteRange(1, 4), 2);
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("14-__"));
    EXPECT_EQ(m.DeleteRange(2, 3), 0);
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("14-__"));

    MaskModel mixed = Make(QStringLiteral("#?#"), QStringLiteral("1a2"));
    EXPECT_EQ(mixed.DeleteRange(0, 1), 1); // "a" cannot move into the digit position
    EXPECT_EQ(mixed.GetDisplayText(), QStringLiteral("2__"));
}

TEST(MaskModel, InsertShiftsRightAndFailsWithoutChange)
{
    MaskModel m = Make(QStringLiteral("##-##"), QStringLiteral("12-34"));
    EXPECT_EQ(m.InsertAt(u'9', 0), 0);
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("91-23")); // the last digit falls off
    EXPECT_EQ(m.InsertAt(u'8', 2), 3);                      // placed before the next input
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("91-82"));
    EXPECT_EQ(m.InsertAt(u'x', 0), -1);
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("91-82"));
    EXPECT_EQ(m.InsertAt(u'1', 5), -1);

    MaskModel mixed = Make(QStringLiteral("#?"), QStringLiteral("1a"));
    EXPECT_EQ(mixed.InsertAt(u'2', 0), -1); // "1" would have to move into the letter position
    EXPECT_EQ(mixed.GetDisplayText(), QStringLiteral("1a"));
}

TEST(MaskModel, OverwriteTakesPromptOrValidCharacter)
{
    MaskModel m = Make(QStringLiteral("#>"), QStringLiteral("1A"));
    EXPECT_EQ(m.OverwriteAt(u'b', 1), 1);
    EXPECT_EQ(m.OverwriteAt(u'_', 0), 0);
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("_B"));
    EXPECT_EQ(m.OverwriteAt(u'b', 0), -1);
    EXPECT_EQ(m.OverwriteAt(u'1', 2), -1);
}

TEST(MaskModel, DeleteKeySkipsLiteralsAndMovesAnEmptySelectionRight)
{
    struct Case {
        int start, end;
        const char* shown;
        int caret;
    };
    const Case cases[] = {
        {0, 0, "23-4_", 0},
        {2, 2, "12-4_", 3}, // from the literal, the next input goes
        {5, 5, "12-34", 5}, // nothing follows
        {1, 4, "14-__", 1},
        {2, 3, "12-4_", 3}, // a selection of literals only moves right onto the 3
        {4, 2, "12-4_", 3}, // a selection made leftwards counts the same
    };
    for (const Case& c : cases) {
        MaskModel m = Make(QStringLiteral("##-##"), QStringLiteral("12-34"));
        const vm::MaskEditResult r = m.KeyDelete(c.start, c.end);
        EXPECT_EQ(m.GetDisplayText(), QString::fromUtf8(c.shown)) << c.start << "," << c.end;
        EXPECT_EQ(r.caret, c.caret) << c.start << "," << c.end;
        EXPECT_FALSE(r.bad);
    }
    MaskModel tail = Make(QStringLiteral("##--"), QStringLiteral("12"));
    tail.KeyDelete(2, 3); // reaches the end without an input position: nothing
    EXPECT_EQ(tail.GetDisplayText(), QStringLiteral("12--"));
}

TEST(MaskModel, BackspaceSkipsLiteralsAndMovesAnEmptySelectionLeft)
{
    struct Case {
        int start, end;
        const char* shown;
        int caret;
    };
    const Case cases[] = {
        {3, 3, "13-4_", 1}, // right after the literal the 2 goes
        {0, 0, "12-34", 0}, // nothing before the start
        {5, 5, "12-3_", 4},
        {2, 3, "13-4_", 1}, // literals only: moved left onto the 2
        {0, 5, "__-__", 0},
    };
    for (const Case& c : cases) {
        MaskModel m = Make(QStringLiteral("##-##"), QStringLiteral("12-34"));
        const vm::MaskEditResult r = m.KeyBackspace(c.start, c.end);
        EXPECT_EQ(m.GetDisplayText(), QString::fromUtf8(c.shown)) << c.start << "," << c.end;
        EXPECT_EQ(r.caret, c.caret) << c.start << "," << c.end;
    }
}

TEST(MaskModel, TypingOverASelectionAlwaysInserts)
{
    MaskModel m = Make(QStringLiteral("##-##"), QStringLiteral("12-34"));
    m.SetOptionFlag(false);
    vm::MaskEditResult r = m.TypeChar(u'7', 0, 2);
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("73-4_"));
    EXPECT_EQ(r.caret, 1);
    EXPECT_FALSE(r.bad);
    r = m.TypeChar(u'7', 2, 3); // literals only: refused, nothing inserted
    EXPECT_TRUE(r.bad);
    EXPECT_FALSE(r.render);
    EXPECT_EQ(r.caret, 3);
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("73-4_"));
}

TEST(MaskModel, PasteOffersTheTextWithoutPromptsToTheInputs)
{
    MaskModel m = Make(QStringLiteral("#####"));
    const vm::MaskEditResult r = m.Paste(QStringLiteral("12a34"), 0, 0);
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("1234_"));
    EXPECT_EQ(r.caret, 4); // the first empty position
}

TEST(MaskModel, PasteOfAFilledEntryStripsItsLiterals)
{
    // Mended: the literals of the pasted text were offered to the input
    // positions; a fixed depth in a bitting mask then took a cut's place.
    struct Case {
        const char* mask;
        const char* before;
        const char* clip;
        const char* shown;
    };
    const Case cases[] = {
        {"AA5A", "", "1254", "1254"},
        {"&&-&&", "", "ab-cd", "ab-cd"},
        {"AAAA-AAAA", "1111-2222", "1234-4321", "1234-4321"},
    };
    for (const Case& c : cases) {
        MaskModel m = Make(QString::fromUtf8(c.mask), QString::fromUtf8(c.before));
        m.Paste(QString::fromUtf8(c.clip), 0, m.Count());
        EXPECT_EQ(m.GetDisplayText(), QString::fromUtf8(c.shown)) << c.mask;
    }
}

TEST(MaskModel, PromptSymbolChangesEmptyPositions)
{
    MaskModel m;
    m.ParseMask(QStringLiteral("&&&"));
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("   "));
    m.SetEnteredData(QStringLiteral("a"), true);
    EXPECT_TRUE(m.SetPromptSymbol(u'*'));
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("a**"));
    for (char16_t refused : {u'\0', u'\n', u'\r', u'\x7f'}) {
        EXPECT_FALSE(m.SetPromptSymbol(QChar(refused)));
        EXPECT_EQ(m.PromptSymbol(), QChar(u'*'));
    }
}

TEST(MaskModel, BittingEntryOfTheKeyDatabase)
{
    // A side-mode-3 key with four cuts: its code mask, the preset 1*2*3*4
    // without its stars, put in raw and read back.
    MaskModel m;
    m.ParseMask(QStringLiteral("AAAA-AAAA"));
    m.SetPromptSymbol();
    m.SetOptionFlag(false);
    EXPECT_TRUE(m.SetEnteredData(QStringLiteral("1*2*3*4").remove(u'*'), true));
    EXPECT_EQ(m.GetEnteredData(), QStringLiteral("1234____"));
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("1234-____"));
    // The dialog shows its bitting text again: an outside set keeps it.
    m.SetText(m.GetEnteredData());
    EXPECT_EQ(m.GetDisplayText(), QStringLiteral("1234-____"));
    m.SetText(QStringLiteral("4321-1234"));
    EXPECT_EQ(m.GetEnteredData(), QStringLiteral("43211234"));
}

// The owner's rule narrows what an input position takes, however the
// character arrives: typed (either mode) it is refused with a warning,
// pasted or set from outside it leaves its own place empty and the
// characters after it keep theirs. The rule sees the character as stored.
TEST(MaskModel, AnInputRuleRefusesACharacterInItsOwnPlace)
{
    const MaskModel::InputRule oneToFour = [](int, QChar c) { return c >= u'1' && c <= u'4'; };
    const MaskModel::InputRule upperA = [](int, QChar c) { return c == u'A'; };
    const auto overwrite = [](QChar c, int at) {
        return [c, at](MaskModel& m) {
            m.SetOptionFlag(false);
            return m.TypeChar(c, at, at);
        };
    };
    const auto setText = [](const QString& text) {
        return [text](MaskModel& m) {
            m.SetText(text);
            return vm::MaskEditResult{};
        };
    };
    struct Case {
        const char* what;
        QString mask;
        QString before; // shown
        MaskModel::InputRule rule;
        std::function<vm::MaskEditResult(MaskModel&)> edit;
        QString after; // shown
        bool bad;
    };
    const Case cases[] = {
        {"overwritten", "AAAA", "1234", oneToFour, overwrite(u'5', 1), "1234", true},
        {"inserted", "AAAA", "12__", oneToFour, [](MaskModel& m) { return m.TypeChar(u'5', 0, 0); }, "12__", true},
        // The selection goes first, as it does for any character that does not fit.
        {"typed over a selection", "AAAA", "1234", oneToFour, [](MaskModel& m) { return m.TypeChar(u'9', 1, 3); },
         "14__", true},
        {"a letter the mask takes", "AAAA", "1234", oneToFour, overwrite(u'a', 0), "1234", true},
        {"taken", "AAAA", "1234", oneToFour, overwrite(u'4', 0), "4234", false},
        {"pasted", "AAAA", "____", oneToFour, [](MaskModel& m) { return m.Paste(QStringLiteral("1593"), 0, 0); },
         "1__3", false},
        {"set from outside", "AA-AA", "__-__", oneToFour, setText("15-93"), "1_-_3", false},
        {"converted before the rule", ">>", "__", upperA, setText("ab"), "A_", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MaskModel m = Make(c.mask, c.before);
        m.SetInputRule(c.rule);
        const vm::MaskEditResult result = c.edit(m);
        EXPECT_EQ(m.GetDisplayText(), c.after);
        EXPECT_EQ(result.bad, c.bad);
    }

    // Each place by its index in the shown text.
    MaskModel places = Make(QStringLiteral("A-A"));
    places.SetInputRule([](int index, QChar ch) { return index == 0 ? ch == u'1' : ch == u'2'; });
    EXPECT_FALSE(places.SetEnteredData(QStringLiteral("21"), true));
    EXPECT_EQ(places.GetDisplayText(), QStringLiteral("_-_"));
    EXPECT_TRUE(places.SetEnteredData(QStringLiteral("12"), true));
    EXPECT_EQ(places.GetDisplayText(), QStringLiteral("1-2"));
}
