/*
 * Checks the dialog that names a described key and sets its password before saving. SaveDlgTest
 * presses OK through the command path and reads the dialog's result, while prompter records each
 * refusal message. The name is editable only for a new key, and the password check enables its
 * five controls. OK refuses empty or path-like names and mismatched re-entries. ApplyPassword then
 * writes a hashed, kept or empty password into a key.
 */
#include "keyeditor/keydescriptionsavedlg.h"
#include "keymodel/key.h"
#include "keymodel/keypassword.h"
#include "tests/keyeditor/editorfixture.h"

using vm::test::EditorTest;

namespace {

using SaveDlg = CKeyDescriptionSaveDlg;

class SaveDlgTest : public EditorTest {
protected:
    // Fills the fields, presses OK; true when the dialog closed with OK.
    bool PressOk(CKeyDescriptionSaveDlg& dlg)
    {
        // The result is cleared first so the value read back comes from this press alone and not
        // from an earlier accepted one.
        dlg.setResult(0);
        dlg.SendCommand(vm::IDOK);
        return dlg.result() == vm::IDOK;
    }
};

TEST_F(SaveDlgTest, OpensWithTheNameEditableOnlyForANewKeyAndThePasswordGroupFollowingTheCheck)
{
    // An existing key (newKey false) starts with the check ticked because m_bHasPassword is true.
    for (bool newKey : {false, true}) {
        CKeyDescriptionSaveDlg dlg;
        dlg.m_strName = "HU66";
        dlg.m_strPassword = "left over";
        dlg.m_bNewKey = newKey;
        dlg.m_bHasPassword = !newKey;
        dlg.EnsureInitialized();
        EXPECT_EQ(dlg.ItemText(SaveDlg::IDC_NAME), "HU66");
        EXPECT_EQ(dlg.IsItemEnabled(SaveDlg::IDC_NAME), newKey);
        EXPECT_EQ(dlg.IsItemEnabled(SaveDlg::IDC_NAME_LABEL), newKey);
        // The password field starts empty even though m_strPassword holds text.
        EXPECT_EQ(dlg.ItemText(SaveDlg::IDC_PASSWORD), "");
        EXPECT_EQ(dlg.IsChecked(SaveDlg::IDC_PASSWORD_CHECK), newKey ? 0 : 1);
        for (int id : {SaveDlg::IDC_PASSWORD_GROUP, SaveDlg::IDC_PASSWORD_LABEL, SaveDlg::IDC_PASSWORD_AGAIN_LABEL,
                       SaveDlg::IDC_PASSWORD, SaveDlg::IDC_PASSWORD_AGAIN})
            EXPECT_EQ(dlg.IsItemEnabled(id), !newKey) << id;
        // Flipping the check and sending its command swaps the enabled state of all five password
        // controls.
        dlg.SetChecked(SaveDlg::IDC_PASSWORD_CHECK, newKey ? 1 : 0);
        dlg.SendCommand(SaveDlg::IDC_PASSWORD_CHECK);
        for (int id : {SaveDlg::IDC_PASSWORD_GROUP, SaveDlg::IDC_PASSWORD_LABEL, SaveDlg::IDC_PASSWORD_AGAIN_LABEL,
                       SaveDlg::IDC_PASSWORD, SaveDlg::IDC_PASSWORD_AGAIN})
            EXPECT_EQ(dlg.IsItemEnabled(id), newKey) << id;
    }
}

TEST_F(SaveDlgTest, RefusesAnEmptyNameAndAMismatchedReentry)
{
    CKeyDescriptionSaveDlg dlg;
    dlg.m_bNewKey = true;
    dlg.EnsureInitialized();
    // An empty name is refused with exactly one message.
    EXPECT_FALSE(PressOk(dlg));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "名称不可为空白");
    EXPECT_EQ(prompter.shown[0].caption, "无法找到档案");

    dlg.SetItemText(SaveDlg::IDC_NAME, "NEW1");
    dlg.SetChecked(SaveDlg::IDC_PASSWORD_CHECK, 1);
    dlg.SendCommand(SaveDlg::IDC_PASSWORD_CHECK);
    dlg.SetItemText(SaveDlg::IDC_PASSWORD, "abc");
    dlg.SetItemText(SaveDlg::IDC_PASSWORD_AGAIN, "abd");
    EXPECT_FALSE(PressOk(dlg));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text, "密码不正确");
    EXPECT_EQ(prompter.shown[1].caption, "密码错误");
    // After a mismatch only the re-entry is cleared, and the first entry is kept for the next try.
    EXPECT_EQ(dlg.ItemText(SaveDlg::IDC_PASSWORD_AGAIN), "");
    EXPECT_EQ(dlg.ItemText(SaveDlg::IDC_PASSWORD), "abc");

    dlg.SetItemText(SaveDlg::IDC_PASSWORD_AGAIN, "abc");
    EXPECT_TRUE(PressOk(dlg));
}

TEST_F(SaveDlgTest, RefusesANewNameThatIsAPath)
{
    // Each of these names holds a slash or a parent reference and is refused with one message,
    // making three in all.
    for (const char* name : {"../../outside", "a/b", ".."}) {
        CKeyDescriptionSaveDlg dlg;
        dlg.m_bNewKey = true;
        dlg.EnsureInitialized();
        dlg.SetItemText(SaveDlg::IDC_NAME, QString::fromUtf8(name));
        EXPECT_FALSE(PressOk(dlg)) << name;
    }
    EXPECT_EQ(prompter.shown.size(), 3u);
}

TEST_F(SaveDlgTest, PasswordAfterwards)
{
    const QString old = vm::HashKeyPassword("old");
    const struct {
        int check;
        const char* typed;
        const char* expectOpens; // nullptr: no password
    } cases[] = {
        {0, "", nullptr}, {0, "new", nullptr}, {1, "", "old"}, {1, "new", "new"},
    };
    for (const auto& c : cases) {
        CKey key;
        key.m_strPassword = old;
        CKeyDescriptionSaveDlg dlg;
        dlg.m_strName = "K";
        dlg.m_bHasPassword = true;
        dlg.EnsureInitialized();
        dlg.SetChecked(SaveDlg::IDC_PASSWORD_CHECK, c.check);
        dlg.SetItemText(SaveDlg::IDC_PASSWORD, c.typed);
        dlg.SetItemText(SaveDlg::IDC_PASSWORD_AGAIN, c.typed);
        ASSERT_TRUE(PressOk(dlg));
        // OK only accepts the dialog, and ApplyPassword is the step that writes the outcome into
        // the key.
        dlg.ApplyPassword(key);
        if (!c.expectOpens) {
            EXPECT_TRUE(key.m_strPassword.isEmpty()) << c.check << c.typed;
            continue;
        }
        // The stored value is a hash that opens with the expected text and not with another.
        EXPECT_TRUE(vm::IsHashedKeyPassword(key.m_strPassword));
        EXPECT_TRUE(vm::CheckKeyPassword(key.m_strPassword, c.expectOpens)) << c.typed;
        EXPECT_FALSE(vm::CheckKeyPassword(key.m_strPassword, "wrong"));
    }
}

} // namespace
