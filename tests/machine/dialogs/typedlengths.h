#pragma once
// Typing lengths into the machine dialogs as the operator does, and the
// table each dialog's test runs: the text typed, and what is kept of it or
// why it is refused.

#include "framework/dialog.h"
#include "tests/support/fakes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vm::test {

// The edit itself, or the edit of an editable list box.
inline QLineEdit* EditOf(Dialog& dlg, int id)
{
    if (auto* edit = dlg.itemAs<QLineEdit>(id))
        return edit;
    auto* combo = dlg.itemAs<QComboBox>(id);
    return combo ? combo->lineEdit() : nullptr;
}

// Selects what the control holds (Ctrl+A) and types text over it.
inline void TypeInto(Dialog& dlg, int id, const QString& text)
{
    QLineEdit* edit = EditOf(dlg, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    ASSERT_EQ(edit->text(), text) << id;
}

inline void ClickButton(Dialog& dlg, int id)
{
    QWidget* button = dlg.item(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// One row: the control, the text typed, and either what the dialog keeps of
// it (kept) or the message that refuses it (a text starting with "Enter" or
// "The machine").
struct LengthRow {
    int id;
    const char* typed;
    const char* expected;
    bool Refused() const
    {
        const QString e = QString::fromUtf8(expected);
        return e.startsWith(QLatin1String("Enter")) || e.startsWith(QLatin1String("The machine"));
    }
};

// For each row: a dialog opened by open(), the text typed into the row's
// control, OK clicked. A refused text leaves the dialog open with the
// message shown and the control focused; a taken one ends it with OK
// (unless the button goes on without ending it), and kept(dialog) is what it
// stored or handed on.
enum class OkEnds { Yes, No };
inline void RunLengthTable(ScriptedPrompter& prompter, std::initializer_list<LengthRow> rows,
                           const std::function<std::unique_ptr<Dialog>(const LengthRow&)>& open,
                           const std::function<QString(Dialog&, const LengthRow&)>& kept, int okId = IDOK,
                           OkEnds ends = OkEnds::Yes)
{
    for (const LengthRow& row : rows) {
        SCOPED_TRACE(std::string(row.typed) + " in " + std::to_string(row.id));
        std::unique_ptr<Dialog> dlg = open(row);
        ASSERT_TRUE(dlg);
        TypeInto(*dlg, row.id, QString::fromUtf8(row.typed));
        const size_t before = prompter.shown.size();
        dlg->setResult(0);
        ClickButton(*dlg, okId);
        if (row.Refused()) {
            EXPECT_EQ(dlg->result(), 0);
            ASSERT_EQ(prompter.shown.size(), before + 1);
            EXPECT_EQ(prompter.shown.back().text, QString::fromUtf8(row.expected));
            QWidget* focus = dlg->focusWidget();
            EXPECT_TRUE(focus && (focus == dlg->item(row.id) || focus == EditOf(*dlg, row.id)));
        } else {
            EXPECT_EQ(prompter.shown.size(), before);
            EXPECT_EQ(dlg->result(), ends == OkEnds::Yes ? IDOK : 0);
            EXPECT_EQ(kept(*dlg, row), QString::fromUtf8(row.expected));
        }
    }
}

// The ranges the tables name.
inline constexpr char kSizeRange[] = "Enter a number from 0 to 42949672.94 mm.";
inline constexpr char kPositionRange[] = "Enter a number from -42949672.94 to 42949672.94 mm.";
inline constexpr char kDepthRange[] = "Enter a number from 0 to 10737418.23 mm.";
inline constexpr char kDepthCorrectionRange[] = "Enter a number from -10737418.23 to 10737418.23 mm.";
inline constexpr char kNotANumber[] = "Enter a number.";

} // namespace vm::test
