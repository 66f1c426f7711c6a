/*
 * Tests COXMaskedEdit, a line edit whose text follows a mask of input positions and literals. It
 * drives the edit through simulated keys, the clipboard, the context menu, input method text and
 * focus changes. CountingEdit counts refused characters through OnBadInput and counts the updated
 * and changed signals, which tells typing apart from text set from outside. Keys() turns a script
 * into key presses. The table-driven test runs each case in insert mode and in overwrite mode and
 * prints a Markdown table of what it saw. Most setups call ParseMask, then SetPromptSymbol, then
 * set text.
 */
#include "widgets/maskededit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Counts the refused keys instead of sounding the warning.
class CountingEdit : public COXMaskedEdit {
public:
    // rejected counts OnBadInput calls, while updated and changed count the two signals. Tests
    // reset them to zero before the step they measure.
    int rejected = 0;
    int updated = 0;
    int changed = 0;

    CountingEdit()
    {
        connect(this, &COXMaskedEdit::updated, this, [this] { ++updated; });
        connect(this, &COXMaskedEdit::changed, this, [this] { ++changed; });
    }

protected:
    // Overriding OnBadInput replaces the warning with a count, so refused keys make no sound and
    // can be checked.
    void OnBadInput() override { ++rejected; }
};

// Sends a press and then its release straight to the widget, carrying text as the typed
// characters.
void Press(QWidget* w, int key, Qt::KeyboardModifiers mods = {}, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Characters are typed; {NAME} presses a named key.
void Keys(QWidget* w, const QString& script)
{
    // Named keys carry the text a real keyboard produces with them, so the edit sees the same
    // event text as from a real key.
    static const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
    } named[] = {
        {"BS", Qt::Key_Backspace, {}, "\b"},
        {"DEL", Qt::Key_Delete, {}, "\x7f"},
        {"INS", Qt::Key_Insert, {}, ""},
        {"HOME", Qt::Key_Home, {}, ""},
        {"END", Qt::Key_End, {}, ""},
        {"LEFT", Qt::Key_Left, {}, ""},
        {"RIGHT", Qt::Key_Right, {}, ""},
        {"S-RIGHT", Qt::Key_Right, Qt::ShiftModifier, ""},
        {"UNDO", Qt::Key_Z, Qt::ControlModifier, "\x1a"},
        {"CUT", Qt::Key_X, Qt::ControlModifier, "\x18"},
        {"COPY", Qt::Key_C, Qt::ControlModifier, "\x03"},
        {"PASTE", Qt::Key_V, Qt::ControlModifier, "\x16"},
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] == u'{') {
            // Scripts must close every brace: the name runs up to the next '}', and the scan
            // resumes after it.
            const qsizetype close = script.indexOf(u'}', i);
            const QString name = script.mid(i + 1, close - i - 1);
            bool found = false;
            for (const auto& n : named) {
                if (name == QLatin1String(n.name)) {
                    Press(w, n.key, n.mods, QString::fromLatin1(n.text));
                    found = true;
                }
            }
            // An unknown name fails the test instead of being typed as text.
            EXPECT_TRUE(found) << name.toStdString();
            i = close;
        } else {
            const QChar c = script[i];
            // A plain character is sent with its upper-case code as the key, as Qt reports letter
            // keys, and with the character itself as the text.
            Press(w, c.toUpper().unicode(), {}, QString(c));
        }
    }
}

// The shown text, caret position and count of refused keys expected after one run.
struct Outcome {
    const char* shown;
    int caret;
    int rejected;
};

// Each case gives the mask, the text set before typing, the starting caret, the key script, and
// the outcome wanted in each mode.
struct TypingCase {
    const char* what;
    const char* mask;
    const char* before;
    int caret;
    const char* keys;
    Outcome insert;
    Outcome overwrite;
};

// The typing cases, each run in insert and in overwrite mode (prompt "_").
const TypingCase kTyping[] = {
    {"digits skip the literal", "##-##", "", 0, "123", {"12-3_", 4, 0}, {"12-3_", 4, 0}},
    {"9 at the first position", "##-##", "12-3", 0, "9", {"91-23", 1, 0}, {"92-3_", 1, 0}},
    {"a letter into a digit position", "##-##", "12-3", 0, "x", {"12-3_", 0, 1}, {"12-3_", 0, 1}},
    {"backspace right after the literal", "##-##", "12-3", 3, "{BS}", {"13-__", 1, 0}, {"13-__", 1, 0}},
    {"upper-case letters", ">>#", "", 0, "ab", {"AB_", 2, 0}, {"AB_", 2, 0}},
    {"escaped # is a literal", "\\#A", "", 1, "z", {"#z", 2, 0}, {"#z", 2, 0}},
    {"a full entry", "##-##", "12-34", 0, "5", {"51-23", 1, 0}, {"52-34", 1, 0}},
    {"typing on the literal", "##-##", "12-3", 2, "77", {"12-73", 4, 1}, {"12-7_", 4, 1}},
    {"typing at the end", "##-##", "12-34", 5, "6", {"12-34", 5, 1}, {"12-34", 5, 1}},
    {"a refused letter between digits", "##-##", "", 0, "1a2", {"12-__", 3, 1}, {"12-__", 3, 1}},
    {"Insert switches the mode", "##-##", "", 0, "12{HOME}9{INS}8", {"98-2_", 3, 0}, {"98-2_", 3, 0}},
    {"left onto an input", "##-##", "12-34", 4, "{LEFT}5", {"12-53", 4, 0}, {"12-54", 4, 0}},
    {"delete from the literal", "##-##", "12-34", 2, "{DEL}", {"12-4_", 3, 0}, {"12-4_", 3, 0}},
    {"typing over a selection", "##-##", "12-34", 0, "{S-RIGHT}{S-RIGHT}7", {"73-4_", 1, 0}, {"73-4_", 1, 0}},
    {"bitting with a fixed depth", "AA5A", "", 0, "1234", {"1253", 4, 1}, {"1253", 4, 1}},
    {"undo leaves the entry alone", "##-##", "", 0, "12{UNDO}", {"12-__", 3, 0}, {"12-__", 3, 0}},
};

// Each run builds a fresh edit, so neither the mode nor the counts carry over between runs. The
// wanted outcome is returned beside the observed values, so the caller can both check them and
// print them.
Outcome RunCase(const TypingCase& c, bool insert, std::string& shown, int& caret, int& rejected)
{
    CountingEdit e;
    e.ParseMask(QString::fromUtf8(c.mask));
    e.SetPromptSymbol();
    // true selects insert mode. For example, typing 9 at caret 0 over 12-3 shifts the digits right
    // across the literal to give 91-23, while overwrite mode replaces the 1 to give 92-3_.
    e.SetOptionFlag(insert);
    e.setText(QString::fromUtf8(c.before));
    e.setCursorPosition(c.caret);
    Keys(&e, QString::fromUtf8(c.keys));
    shown = e.text().toStdString();
    caret = e.cursorPosition();
    rejected = e.rejected;
    return insert ? c.insert : c.overwrite;
}

} // namespace

TEST(MaskedEdit, TypingInInsertAndOverwriteMode)
{
    // The printed table is only for reading the behaviour; the EXPECT checks alone decide pass or
    // fail.
    std::printf("| case | mask | before (caret) | keys | insert: text, caret, rejected | overwrite: text, caret, "
                "rejected |\n|---|---|---|---|---|---|\n");
    for (const TypingCase& c : kTyping) {
        std::string cells[2];
        for (bool insert : {true, false}) {
            std::string shown;
            int caret = 0, rejected = 0;
            const Outcome want = RunCase(c, insert, shown, caret, rejected);
            EXPECT_EQ(shown, want.shown) << c.what << (insert ? " (insert)" : " (overwrite)");
            EXPECT_EQ(caret, want.caret) << c.what << (insert ? " (insert)" : " (overwrite)");
            EXPECT_EQ(rejected, want.rejected) << c.what << (insert ? " (insert)" : " (overwrite)");
            // The cells hold observed values, so a failing run prints what actually happened.
            cells[insert ? 0 : 1] = "«" + shown + "», " + std::to_string(caret) + ", " + std::to_string(rejected);
        }
        std::printf("| %s | «%s» | «%s» (%d) | %s | %s | %s |\n", c.what, c.mask, c.before, c.caret, c.keys,
                    cells[0].c_str(), cells[1].c_str());
    }
}

TEST(MaskedEdit, OutsideTextSetDoesNotNotifyAChangeButTypingDoes)
{
    CountingEdit e;
    e.ParseMask(QStringLiteral("##-##"));
    e.SetPromptSymbol();
    EXPECT_EQ(e.text(), QStringLiteral("__-__"));
    // Zeroing the counts after the mask and prompt are set means only the steps below are counted.
    e.updated = e.changed = 0;

    // A text set from outside counts one update and no change, and puts the caret at 0, the first
    // input position.
    e.setText(QStringLiteral("12-34"));
    EXPECT_EQ(e.GetEnteredData(), QStringLiteral("1234"));
    EXPECT_EQ(e.text(), QStringLiteral("12-34"));
    EXPECT_EQ(e.cursorPosition(), 0);
    EXPECT_EQ(e.updated, 1);
    EXPECT_EQ(e.changed, 0);

    // Text without the literal is spread over the input positions, so 4321 shows as 43-21.
    e.setText(QStringLiteral("4321"));
    EXPECT_EQ(e.text(), QStringLiteral("43-21"));
    EXPECT_EQ(e.changed, 0);

    // Typing 9 at caret 0 shifts the entries right, and the last digit falls off, giving 94-32.
    // The key adds one change and one update, so updated reaches 3 after the two text sets.
    Keys(&e, QStringLiteral("9"));
    EXPECT_EQ(e.text(), QStringLiteral("94-32"));
    EXPECT_EQ(e.changed, 1);
    EXPECT_EQ(e.updated, 3);

    // The model's own writes notify as typing does.
    EXPECT_TRUE(e.SetEnteredData(QStringLiteral("55"), true));
    EXPECT_EQ(e.changed, 2);
    EXPECT_EQ(e.text(), QStringLiteral("55-__"));
}

TEST(MaskedEdit, ATextSetFromOutsideEqualToTheShownOneStillPutsTheCaretOnTheFirstInput)
{
    // As a dialog shows its members: through the framework's window text.
    struct Case {
        const char* mask;
        const char* shown;  // the text set is the text shown
        int caret;
    };
    const Case cases[] = {
        {"####", "____", 0},
        {"####", "12__", 0},
        {"-##", "-12", 1},
        {"##-##", "12-34", 0},
    };
    for (const Case& c : cases) {
        CountingEdit e;
        e.ParseMask(QString::fromUtf8(c.mask));
        e.SetPromptSymbol();
        // The first set puts the text in place. The second set, with the same text, is the one
        // being tested.
        vm::SetWindowText(&e, QString::fromUtf8(c.shown));
        e.setCursorPosition(e.text().size()); // where QLineEdit::setText leaves it
        e.updated = e.changed = 0;
        vm::SetWindowText(&e, QString::fromUtf8(c.shown));
        EXPECT_EQ(e.text(), QString::fromUtf8(c.shown)) << c.mask;
        EXPECT_EQ(e.cursorPosition(), c.caret) << c.mask;
        // Even an unchanged text counts one update and no change, and moves the caret to the first
        // input. For the mask -## that position is 1, past the leading literal.
        EXPECT_EQ(e.updated, 1) << c.mask;
        EXPECT_EQ(e.changed, 0) << c.mask;
        // Typing goes where the caret was put, not past the end.
        Keys(&e, QStringLiteral("9"));
        EXPECT_EQ(e.rejected, 0) << c.mask;
        // The 9 must land at the expected caret; a caret left at the end would have refused it.
        EXPECT_EQ(e.text().at(c.caret), u'9') << c.mask;
    }
}

TEST(MaskedEdit, WithoutAMaskItIsAPlainEdit)
{
    CountingEdit e;
    e.setText(QStringLiteral("ab"));
    // Without a mask, setText does notify a change.
    EXPECT_EQ(e.changed, 1);
    e.setCursorPosition(2);
    // With no mask, '-' is accepted and then removed by the backspace. Insert at the end leaves
    // nothing to overwrite, so '!' is appended, giving abx!.
    Keys(&e, QStringLiteral("x-{BS}{INS}!"));
    EXPECT_EQ(e.text(), QStringLiteral("abx!"));
    EXPECT_EQ(e.GetEnteredData(), QStringLiteral("abx!"));
    EXPECT_EQ(e.rejected, 0);

    e.ParseMask(QStringLiteral("##"));
    // With no prompt symbol set, the empty inputs show as spaces.
    EXPECT_EQ(e.text(), QStringLiteral("  "));
    e.ClearMask(); // the shown text stays, the control is plain again
    EXPECT_EQ(e.text(), QStringLiteral("  "));
    e.ClearMask(); // no mask: the text goes
    EXPECT_TRUE(e.text().isEmpty());
    Keys(&e, QStringLiteral("q"));
    // Once the mask is gone, any character is accepted again.
    EXPECT_EQ(e.text(), QStringLiteral("q"));
}

TEST(MaskedEdit, ClipboardKeys)
{
    QClipboard* clip = QGuiApplication::clipboard();
    CountingEdit e;
    e.ParseMask(QStringLiteral("##-##"));
    e.SetPromptSymbol();
    e.setText(QStringLiteral("12-34"));

    // Three characters are selected from position 1, across the literal.
    e.setSelection(1, 3); // "2-3"
    Keys(&e, QStringLiteral("{COPY}"));
    EXPECT_EQ(clip->text(), QStringLiteral("2-3"));
    EXPECT_EQ(e.text(), QStringLiteral("12-34"));

    e.selectAll();
    e.changed = 0;
    // Cutting everything leaves the prompts and the literal, puts the caret on the first input and
    // counts one change.
    Keys(&e, QStringLiteral("{CUT}"));
    EXPECT_EQ(clip->text(), QStringLiteral("12-34"));
    EXPECT_EQ(e.text(), QStringLiteral("__-__"));
    EXPECT_EQ(e.cursorPosition(), 0);
    EXPECT_EQ(e.changed, 1);

    // The clipboard still holds 12-34, and pasting refills the inputs without doubling the
    // literal.
    Keys(&e, QStringLiteral("{PASTE}"));
    EXPECT_EQ(e.text(), QStringLiteral("12-34"));
    EXPECT_EQ(e.cursorPosition(), 5); // no empty position left

    e.ParseMask(QStringLiteral("#####"));
    e.SetPromptSymbol();
    // The 'a' is dropped and the remaining digits close up, so 12a34 gives 1234_ with the caret on
    // the first empty input, 4.
    clip->setText(QStringLiteral("12a34"));
    Keys(&e, QStringLiteral("{PASTE}"));
    EXPECT_EQ(e.text(), QStringLiteral("1234_"));
    EXPECT_EQ(e.cursorPosition(), 4);
}

TEST(MaskedEdit, PastingACopiedBittingKeepsTheFixedDepthInPlace)
{
    // AA5A has a literal 5 at position 2. Pasting the copied 1254 must not feed that 5 into an
    // input, so the entered data stays 124.
    CountingEdit from, to;
    for (CountingEdit* e : {&from, &to}) {
        e->ParseMask(QStringLiteral("AA5A"));
        e->SetPromptSymbol();
        e->SetOptionFlag(false);
    }
    // The three entered characters fill the inputs on either side of the fixed 5.
    from.setText(QStringLiteral("124"));
    EXPECT_EQ(from.text(), QStringLiteral("1254"));
    from.selectAll();
    Keys(&from, QStringLiteral("{COPY}"));
    to.selectAll();
    Keys(&to, QStringLiteral("{PASTE}"));
    EXPECT_EQ(to.text(), QStringLiteral("1254"));
    EXPECT_EQ(to.GetEnteredData(), QStringLiteral("124"));
}

TEST(MaskedEdit, ContextMenuCommandsGoThroughTheMask)
{
    CountingEdit e;
    e.ParseMask(QStringLiteral("#####"));
    e.SetPromptSymbol();
    e.setText(QStringLiteral("12"));
    e.setCursorPosition(2);
    // The clipboard holds 3 and the caret sits after 12, so the menu's paste should fill position
    // 2.
    QGuiApplication::clipboard()->setText(QStringLiteral("3"));
    e.changed = 0;

    // Sending the event must return with the menu still open; the test then finds it among the
    // visible top-level widgets.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(&e, &event);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    }
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions()) {
        // The standard edit-undo action is expected to be disabled in the masked edit's menu.
        if (a->objectName() == QLatin1String("edit-undo")) {
            EXPECT_FALSE(a->isEnabled());
        }
        if (a->objectName() == QLatin1String("edit-paste"))
            paste = a;
    }
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    // A paste, not a text set from outside: it notifies a change and the
    // caret goes to the next empty position.
    EXPECT_EQ(e.text(), QStringLiteral("123__"));
    EXPECT_EQ(e.cursorPosition(), 3);
    EXPECT_EQ(e.changed, 1);
}

TEST(MaskedEdit, CommittedInputMethodTextIsTyped)
{
    CountingEdit e;
    e.ParseMask(QStringLiteral(">>-##"));
    e.SetPromptSymbol();
    // Committed text goes through the mask as if typed: '>>' upper-cases a and b, 1 fills the
    // first digit, and x is refused once.
    QInputMethodEvent event;
    event.setCommitString(QStringLiteral("ab1x"));
    QApplication::sendEvent(&e, &event);
    EXPECT_EQ(e.text(), QStringLiteral("AB-1_"));
    EXPECT_EQ(e.rejected, 1);
}

TEST(MaskedEdit, KeypadPostsKeysToTheBittingEntry)
{
    // The key database's way: code mask, "_", overwrite, preset put in raw,
    // then keypad characters and caret keys posted to the edit.
    CountingEdit e;
    e.ParseMask(QStringLiteral("AAAA"));
    e.SetPromptSymbol();
    e.SetOptionFlag(false);
    // Removing '*' leaves 12, which is written into the first two inputs.
    e.SetEnteredData(QStringLiteral("1*2").remove(u'*'), true);
    EXPECT_EQ(e.GetEnteredData(), QStringLiteral("12__"));
    QString seen;
    QObject::connect(&e, &COXMaskedEdit::changed, &e, [&] { seen = e.text(); });

    // Posted events wait in the queue until processEvents, then arrive in order: 7 overwrites
    // position 0, Right moves past the 2, 3 fills position 2, and Left steps back to 2.
    QCoreApplication::postEvent(&e, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
    QCoreApplication::postEvent(&e, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    QCoreApplication::postEvent(&e, new QKeyEvent(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3")));
    QCoreApplication::postEvent(&e, new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(e.text(), QStringLiteral("723_"));
    // The last change signal saw the final text, so no later step changed it without notifying.
    EXPECT_EQ(seen, QStringLiteral("723_"));
    EXPECT_EQ(e.cursorPosition(), 2);
}

TEST(MaskedEdit, FocusAndClicks)
{
    QWidget window;
    CountingEdit e;
    e.setParent(&window);
    QLineEdit other(&window);
    e.ParseMask(QStringLiteral("--##"));
    e.SetPromptSymbol();
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    other.setFocus();
    QCoreApplication::processEvents();
    // If the platform will not give focus to a widget, the focus checks below cannot hold, so the
    // test is skipped.
    if (!other.hasFocus())
        GTEST_SKIP() << "the platform gives no focus";

    // A click while unfocused and empty goes to the first input position.
    e.setCursorPosition(4);
    // A press at x = 200, right of the text, while unfocused and empty, puts the caret on position
    // 2, after the two leading literals of --##.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(200, 5), QPointF(200, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&e, &click);
    EXPECT_TRUE(e.hasFocus());
    EXPECT_EQ(e.cursorPosition(), 2);

    // Tabbing in selects everything; the caret goes to the first input instead.
    other.setFocus();
    e.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(e.hasSelectedText());
    EXPECT_EQ(e.cursorPosition(), 2);

    // A parent that refuses the entry keeps the focus in the control.
    QObject::connect(&e, &COXMaskedEdit::validate, &e, [](MaskedEditValidate* answer) {
        answer->valid = false;
        answer->caretPosition = 3;
    });
    other.setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(e.hasFocus());
    EXPECT_EQ(e.cursorPosition(), 3);
    EXPECT_EQ(e.rejected, 1);
}
