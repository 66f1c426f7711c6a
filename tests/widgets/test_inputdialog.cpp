/*
 * Tests CInputDialog, a dialog with a prompt and a value whose edit feeds m_strValue; OK is
 * enabled only while that value has text. Prompt, caption, password mode and the initial value are
 * public members set before show(). An EditionScope changes the default texts. A
 * ScriptedDialogRunner stands in for the modal loop, so DoModal can be driven without blocking.
 */
#include "widgets/inputdialog.h"
#include "tests/support/fakes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vm;

TEST(InputDialog, OkIsEnabledOnlyWhileThereIsText)
{
    CInputDialog dlg;
    dlg.m_strPrompt = QStringLiteral("输入钥匙档案名称");
    dlg.show();
    auto* edit = dlg.itemAs<QLineEdit>(CInputDialog::IDC_VALUE);
    ASSERT_NE(edit, nullptr);
    // With no initial value, OK starts disabled.
    EXPECT_FALSE(dlg.IsItemEnabled(IDOK));
    EXPECT_EQ(dlg.ItemText(CInputDialog::IDC_PROMPT), QStringLiteral("输入钥匙档案名称"));
    QTest::keyClicks(edit, "K1");
    EXPECT_TRUE(dlg.IsItemEnabled(IDOK));
    // m_strValue follows each keystroke rather than waiting for OK.
    EXPECT_EQ(dlg.m_strValue, "K1");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(dlg.IsItemEnabled(IDOK));
    // Enter with OK disabled keeps the dialog open.
    dlg.setResult(0);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClicks(edit, "name");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.m_strValue, "name");
}

TEST(InputDialog, OpensWithItsValueSelectedAndTheCaptionSet)
{
    CInputDialog dlg;
    dlg.m_strValue = QStringLiteral("model\\old");
    dlg.show();
    auto* edit = dlg.itemAs<QLineEdit>(CInputDialog::IDC_VALUE);
    EXPECT_EQ(dlg.focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), "model\\old");
    EXPECT_TRUE(dlg.IsItemEnabled(IDOK));
    // No caption was set, so this is the default caption.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("输入"));
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
}

TEST(InputDialog, PasswordModeEchoesAsterisks)
{
    CInputDialog dlg;
    dlg.m_bPassword = true;
    dlg.m_strCaption = QStringLiteral("密码");
    dlg.show();
    auto* edit = dlg.itemAs<QLineEdit>(CInputDialog::IDC_VALUE);
    QTest::keyClicks(edit, "s3cret");
    EXPECT_EQ(edit->displayText(), "******");
    EXPECT_EQ(dlg.m_strValue, "s3cret");
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("密码"));
}

TEST(InputDialog, EditionTexts)
{
    {
        // EditionScope switches the edition for its own lifetime, so each block builds its dialog
        // under one edition and reads the texts set at construction.
        EditionScope handheld(Edition::Handheld);
        CInputDialog dlg;
        EXPECT_EQ(dlg.m_strCaption, "Input");
        EXPECT_EQ(dlg.ItemText(IDOK), "OK");
    }
    EditionScope second(Edition::SecondDesktop);
    CInputDialog dlg;
    EXPECT_EQ(dlg.m_strCaption, QStringLiteral("Giriş"));
    EXPECT_EQ(dlg.ItemText(IDCANCEL), QStringLiteral("İptal"));
}

TEST(InputDialog, ModalThroughTheRunnerReturnsTheValue)
{
    test::ScriptedDialogRunner runner;
    // The handler plays the user inside the runner: it types, clicks OK and returns the result,
    // which DoModal passes back.
    runner.handler = [](QDialog& d) {
        auto& dlg = static_cast<CInputDialog&>(d);
        dlg.show();
        QTest::keyClicks(dlg.item(CInputDialog::IDC_VALUE), "typed");
        QTest::mouseClick(dlg.item(IDOK), Qt::LeftButton);
        return dlg.result();
    };
    SeamScope<DialogRunner> scope(&runner);
    CInputDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strValue, "typed");
    // The runner records the class name of each dialog it runs, and here it ran exactly one.
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CInputDialog"});
}
