#pragma once
// Scripted seams for the editor's tests: each sub-dialog the code runs is
// handed to the next step of a script, which answers it.

#include "framework/dialog.h"
#include "framework/propertysheet.h"
#include "keymodel/keypassword.h"
#include "platform/edition.h"
#include "tests/support/fakes.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace vm::test {

using Step = std::function<int(QDialog&)>;

// Initialises a dialog, lets `fill` set its controls, then presses a button.
template <class T = Dialog>
Step Answer(int button, std::function<void(T&)> fill = {})
{
    return [button, fill](QDialog& d) {
        auto* dlg = dynamic_cast<T*>(&d);
        EXPECT_NE(dlg, nullptr) << d.metaObject()->className();
        if (!dlg)
            return int(IDCANCEL);
        dlg->EnsureInitialized();
        if (fill)
            fill(*dlg);
        dlg->setResult(0);
        dlg->SendCommand(button);
        return dlg->result();
    };
}

inline void Type(Dialog& dlg, int id, const QString& text) { dlg.SetItemText(id, text); }

// Replaces a field's text by typing, as the operator does.
inline void TypeInto(Dialog& page, int id, const QString& text)
{
    auto* edit = page.itemAs<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EditorTest : public ::testing::Test {
protected:
    EditorTest() : m_edition(Edition::Desktop)
    {
        SetPasswordHashCost(PasswordHashCost::Minimal);
        runner.handler = [this](QDialog& d) {
            if (script.empty()) {
                ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
                return int(IDCANCEL);
            }
            Step step = std::move(script.front());
            script.pop_front();
            return step(d);
        };
    }
    ~EditorTest() override { EXPECT_TRUE(script.empty()) << script.size() << " dialogs were not run"; }

    std::deque<Step> script;
    ScriptedPrompter prompter;
    ScriptedDialogRunner runner;

private:
    EditionScope m_edition;
    SeamScope<Prompter> m_prompterScope{&prompter};
    SeamScope<DialogRunner> m_runnerScope{&runner};
};

} // namespace vm::test

#include "keyeditor/keydescriptionsheet.h"

namespace vm::test {

// Goes through every step of the description sheet, letting `fill` change
// each page as it becomes active, and presses Finish (or Cancel).
inline Step WalkSheet(std::function<void(PropertyPage&, int index)> fill = {}, bool finish = true)
{
    return [fill, finish](QDialog& d) {
        auto* sheet = dynamic_cast<PropertySheet*>(&d);
        EXPECT_NE(sheet, nullptr) << d.metaObject()->className();
        if (!sheet)
            return int(IDCANCEL);
        sheet->EnsureInitialized();
        for (;;) {
            const int index = sheet->ActiveIndex();
            if (fill)
                fill(*sheet->ActivePage(), index);
            if (index == sheet->PageCount() - 1 || !sheet->IsWizard())
                break;
            sheet->PressButton(PSBTN_NEXT);
            if (sheet->ActiveIndex() == index) {
                ADD_FAILURE() << "step " << index << " was not left";
                break;
            }
        }
        sheet->setResult(0);
        if (!finish)
            sheet->PressButton(PSBTN_CANCEL);
        else
            sheet->PressButton(sheet->IsWizard() ? PSBTN_FINISH : PSBTN_OK);
        return sheet->result();
    };
}

} // namespace vm::test
