// The key database's current key: opening a key file, the bitting entry and
// its keypad, the memo, the key-code entry, the decode reply and the picture.
#include "framework/profile.h"
#include "browser/databasedlg.h"
#include "browser/keytreeview.h"
#include "machine/jobs/cutdatacommand.h"
#include "widgets/greetingdlg.h"
#include "widgets/imageviewerdlg.h"
#include "widgets/inputdialog.h"
#include "widgets/maskededit.h"
#include "keymodel/key.h"
#include "keymodel/keypassword.h"
#include "machine/dialogs/codeadjustdlg.h"
#include "machine/link/decodereply.h"
#include "machine/link/transmit.h"
#include "platform/edition.h"
#include "records/crmdlg.h"
#include "resources/desktop/desktop.h"
#include "tests/browser/desktopdatabasetest.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/keymodel/keyfixtures.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A flat key of four cuts with depths labelled "1" to "4" (or other labels).
void FourCuts(CKey& k, const char16_t* labels = u"1234")
{
    k.m_nCutCount = 4;
    k.m_nDepthCount = 4;
    k.m_dBladeWidth = 8.0;
    k.m_dThickness = 2.0;
    for (int i = 0; i < 4; ++i) {
        k.m_dPositionA[i] = k.m_dPositionB[i] = 4.0 + i * 3.0;
        k.m_dWidthA[i] = k.m_dWidthB[i] = 1.0;
        k.m_dDepthA[i] = k.m_dDepthB[i] = 7.5 - i * 0.5;
        k.m_szDepthLabels[i] = labels[i];
    }
}

class CurrentKeyTest : public vm::test::DesktopDatabaseTest {
protected:
    void SetUp() override
    {
        DesktopDatabaseTest::SetUp();
        runner.handler = [this](QDialog& d) { return Answer(d); };
        DecodeReply.Clear();
    }
    void TearDown() override
    {
        DecodeReply.Clear();
        DesktopDatabaseTest::TearDown();
    }
    // The sub-dialogs: the password or code typed (none: cancelled), the
    // notice and the memo looked at.
    int Answer(QDialog& d)
    {
        if (auto* input = qobject_cast<CInputDialog*>(&d)) {
            inputs.push_back({input->m_strCaption, input->m_strPrompt, input->m_bPassword});
            if (typed.empty())
                return vm::IDCANCEL;
            input->m_strValue = typed.front();
            typed.pop_front();
            return vm::IDOK;
        }
        if (auto* greeting = qobject_cast<CGreetingDlg*>(&d))
            notices.push_back(greeting->m_strTitle + u'|' + greeting->m_strMessage);
        if (auto* viewer = qobject_cast<CImageViewerDlg*>(&d))
            memos.push_back(viewer->m_strImagePath + u'|' + viewer->m_strText);
        return vm::IDOK;
    }
    QString K(const QString& name) { return f.Model() + "1.Automobile/Arvena/" + name + ".vif"; }
    QStringList Shown() const
    {
        QStringList out;
        for (const auto& s : prompter.shown)
            out << (s.caption.isEmpty() ? s.text : s.caption + u':' + s.text);
        return out;
    }

    struct Input {
        QString caption, prompt;
        bool password;
    };
    vm::test::ScriptedDialogRunner runner;
    vm::SeamScope<vm::DialogRunner> runScope{&runner};
    vm::test::RecordingLauncher launcher;
    vm::SeamScope<vm::Launcher> launchScope{&launcher};
    std::deque<QString> typed;
    std::vector<Input> inputs;
    QStringList notices;
    QStringList memos;
};

} // namespace

TEST_F(CurrentKeyTest, OpenKeyFileTable)
{
    enum Make { Damaged, Type, Hashed, Legacy };
    struct Case {
        const char* what;
        Make make;
        int type;
        QString password;  // stored
        std::deque<QString> typed;
        bool result;
        const char* current;  // the key open afterwards ("" none)
        bool previousWritten;
        QStringList shown;
        int passwordAsked;
    };
    const QString wrong = QStringLiteral("密码错误:密码不正确");
    const Case cases[] = {
        {"the file does not load", Damaged, 0, {}, {}, false, "", true, {}, 0},
        {"a dimple key is refused", Type, CKey::TypeDimple, {}, {}, false, "Prev", false, {"Velmor 5:Not Supported!!!"}, 0},
        {"a tubular key is refused", Type, CKey::TypeTubular, {}, {}, false, "Prev", false, {"Velmor 5:Not Supported!!!"}, 0},
        {"the password withheld", Hashed, 0, "1234", {}, false, "", true, {}, 1},
        {"a wrong password", Hashed, 0, "1234", {"1235"}, false, "", true, {wrong}, 1},
        {"the right password", Hashed, 0, "1234", {"1234"}, true, "Next", true, {}, 1},
        {"an old file's plain password, right", Legacy, 0, "abc", {"abc"}, true, "Next", true, {}, 1},
        {"an old file's plain password, wrong", Legacy, 0, "abc", {"ABC"}, false, "", true, {wrong}, 1},
        {"no password", Type, CKey::TypeBitSingle, {}, {}, true, "Next", true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.shown.clear();
        inputs.clear();
        typed = c.typed;
        const QString prev = K("Prev");
        const QString next = K("Next");
        QFile::remove(next);
        ASSERT_TRUE(f.Key(prev, 0, [](CKey& k) { FourCuts(k); }));
        switch (c.make) {
        case Damaged: ASSERT_TRUE(f.Damaged(next)); break;
        case Type: ASSERT_TRUE(f.Key(next, c.type)); break;
        case Hashed: ASSERT_TRUE(f.Key(next, 0, [&](CKey& k) { k.m_strPassword = c.password; })); break;
        case Legacy: {
            std::unique_ptr<CKey> key = CKey::CreateKeyOfType(0);
            key->m_strPassword = c.password;
            ASSERT_TRUE(WriteBytes(next, vm::test::WriteKeyFile(*key, 19)));
            break;
        }
        }

        CDatabaseDlg dlg(nullptr, f.Program());
        dlg.EnsureInitialized();
        ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
        ASSERT_TRUE(dlg.OpenKeyFile(prev));
        // What a cut flow leaves in the key: it goes back to the file when
        // the key is let go.
        dlg.CurrentKey()->m_nStopperChoice = 3;
        const QByteArray before = Bytes(prev);

        EXPECT_EQ(dlg.OpenKeyFile(next), c.result);
        EXPECT_EQ(dlg.CurrentKey() ? dlg.CurrentKey()->m_strName : QString(), QString::fromLatin1(c.current));
        std::unique_ptr<CKey> stored = CKey::LoadFromFile(prev);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->m_nStopperChoice, c.previousWritten ? 3 : -1);
        EXPECT_EQ(Bytes(prev) == before, !c.previousWritten);
        EXPECT_EQ(Shown(), c.shown);
        ASSERT_EQ(int(inputs.size()), c.passwordAsked);
        for (const Input& in : inputs) {
            EXPECT_EQ(in.caption, "密码");
            EXPECT_EQ(in.prompt, "输入密码");
            EXPECT_TRUE(in.password);
        }
        // An opened key has its bitting entry ready; a refused one keeps the
        // entry of the key still open.
        if (dlg.CurrentKey()) {
            EXPECT_TRUE(dlg.IsItemEnabled(CDatabaseDlg::IDC_BITTING));
        }
    }
}

TEST_F(CurrentKeyTest, AKeyGoesBackToItsFileOnlyWhenChangedAndNeverOverTheFileBeingOpened)
{
    const QString a = K("A");
    const QString b = K("B");
    ASSERT_TRUE(f.Key(a, 0, [](CKey& k) { FourCuts(k); }));
    ASSERT_TRUE(f.Key(b, 1));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));

    // Unchanged (the bitting is no part of the file): the file stays as
    // another program left it meanwhile.
    ASSERT_TRUE(dlg.OpenKeyFile(a));
    dlg.SetItemText(CDatabaseDlg::IDC_BITTING, "4321");
    ASSERT_TRUE(f.Key(a, 0, [](CKey& k) { k.m_nCutCount = 5; }));
    const QByteArray meanwhile = Bytes(a);
    ASSERT_TRUE(dlg.OpenKeyFile(b));
    EXPECT_EQ(Bytes(a), meanwhile);

    // The editor saved the open key's file and opens it again: the file
    // opened is the one on disk, not the key that was open.
    ASSERT_TRUE(dlg.OpenKeyFile(a));
    dlg.CurrentKey()->m_nClampChoice = 1;
    ASSERT_TRUE(f.Key(a, 0, [](CKey& k) { k.m_nCutCount = 6; }));
    const QByteArray saved = Bytes(a);
    ASSERT_TRUE(dlg.OpenKeyFile(a));
    EXPECT_EQ(dlg.CurrentKey()->m_nCutCount, 6);
    EXPECT_EQ(Bytes(a), saved);

    // Changed: written back in place, nothing left beside it.
    dlg.CurrentKey()->m_nRotation = 1;
    ASSERT_TRUE(dlg.OpenKeyFile(b));
    EXPECT_EQ(CKey::LoadFromFile(a)->m_nRotation, 1);
    EXPECT_EQ(QDir(f.Model() + "1.Automobile/Arvena").entryList(QDir::Files), QStringList({"A.vif", "B.vif"}));
}

TEST_F(CurrentKeyTest, TheNoticeIsShownAfterThePassword)
{
    ASSERT_TRUE(f.Key(K("N"), 0, [](CKey& k) {
        k.m_strNotice = "Cut slowly.";
        k.m_strPassword = "7";
    }));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    typed = {"7"};
    ASSERT_TRUE(dlg.OpenKeyFile(K("N")));
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CInputDialog", "CGreetingDlg"}));
    EXPECT_EQ(notices, QStringList({"N 备注|Cut slowly."}));
}

TEST_F(CurrentKeyTest, PresetBittingKeypadAndCaret)
{
    ASSERT_TRUE(f.Key(K("P"), 0, [](CKey& k) {
        FourCuts(k);
        k.m_strPresetCode = "1*2*3*4";
    }));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.show();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    ASSERT_TRUE(dlg.OpenKeyFile(K("P")));
    auto* edit = dlg.itemAs<COXMaskedEdit>(CDatabaseDlg::IDC_BITTING);
    ASSERT_NE(edit, nullptr);
    const CKey& key = *dlg.CurrentKey();
    const auto bitting = [&] {
        return QString("%1%2%3%4").arg(key.m_dBittingA[0]).arg(key.m_dBittingA[1]).arg(key.m_dBittingA[2]).arg(
            key.m_dBittingA[3]);
    };
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "1234");
    EXPECT_EQ(bitting(), "1234");
    EXPECT_FALSE(edit->GetOptionFlag());  // overwrite
    // The keypad: one button per usable depth, captioned with its label.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(dlg.IsItemShown(CDatabaseDlg::IDC_DIGIT1 + i), i < 4) << i;
        EXPECT_EQ(dlg.IsItemEnabled(CDatabaseDlg::IDC_DIGIT1 + i), i < 4) << i;
    }
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_DIGIT4), "4");
    for (int id : {CDatabaseDlg::IDC_CARET_LEFT, CDatabaseDlg::IDC_CARET_RIGHT, CDatabaseDlg::IDC_RESET,
                   CDatabaseDlg::IDC_MEMO, CDatabaseDlg::IDC_PREVIEW, CDatabaseDlg::IDC_SAVE_RECORD,
                   CDatabaseDlg::IDC_START_CUT, CDatabaseDlg::IDC_FINE_ADJUST, CDatabaseDlg::IDC_DECODE,
                   CDatabaseDlg::IDC_SAVE_TO_SD})
        EXPECT_TRUE(dlg.IsItemEnabled(id)) << id;
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_DECODE));  // machine model 2 decodes
    EXPECT_FALSE(dlg.IsItemShown(CDatabaseDlg::IDC_BITTING_FROM_CODE));

    // As the operator moves: the caret starts on the first cut, "->" moves
    // it on, a digit typed at cut 2 moves the keypad to cut 3, one typed at
    // the last cut leaves it there.
    const auto click = [&](int id) {
        QTest::mouseClick(dlg.item(id), Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    EXPECT_EQ(edit->cursorPosition(), 0);
    click(CDatabaseDlg::IDC_CARET_RIGHT);
    click(CDatabaseDlg::IDC_CARET_RIGHT);
    EXPECT_EQ(dlg.CurrentCut(), 2);
    QTest::keyClick(edit, '1');
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "1214");
    EXPECT_EQ(bitting(), "1214");
    EXPECT_EQ(dlg.CurrentCut(), 3);
    QTest::keyClick(edit, '2');
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "1212");
    EXPECT_EQ(dlg.CurrentCut(), 3);

    // Reset puts the caret back on the first cut, where a keypad button
    // types its caption.
    click(CDatabaseDlg::IDC_RESET);
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "1234");
    click(CDatabaseDlg::IDC_DIGIT4);
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "4234");
    EXPECT_EQ(dlg.CurrentCut(), 1);

    // The caret buttons: "<-" from the first cut goes to -1, "->" back to
    // 0; "->" past the last cut labels nothing and the next "<-" comes back
    // to the last cut.
    click(CDatabaseDlg::IDC_RESET);
    click(CDatabaseDlg::IDC_CARET_LEFT);
    EXPECT_EQ(dlg.CurrentCut(), -1);
    click(CDatabaseDlg::IDC_CARET_RIGHT);
    EXPECT_EQ(dlg.CurrentCut(), 0);
    for (int i = 0; i < 3; ++i)
        click(CDatabaseDlg::IDC_CARET_RIGHT);
    EXPECT_EQ(dlg.CurrentCut(), 3);
    click(CDatabaseDlg::IDC_CARET_RIGHT);
    click(CDatabaseDlg::IDC_CARET_RIGHT);
    EXPECT_EQ(dlg.CurrentCut(), 5);
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_DIGIT1), "1");
    click(CDatabaseDlg::IDC_CARET_LEFT);
    EXPECT_EQ(dlg.CurrentCut(), 3);

    // Reset shows the preset again.
    dlg.SendCommand(CDatabaseDlg::IDC_RESET);
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "1234");
    EXPECT_EQ(bitting(), "1234");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(CurrentKeyTest, LetterLabelsAndTheFineAdjustment)
{
    ASSERT_TRUE(f.Key(K("L"), 0, [](CKey& k) { FourCuts(k, u"ABCD"); }));
    ASSERT_TRUE(f.Key(K("D"), 0, [](CKey& k) { FourCuts(k); }));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    ASSERT_TRUE(dlg.OpenKeyFile(K("L")));
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_DIGIT1), "A");
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_DIGIT4), "D");
    dlg.SendCommand(CDatabaseDlg::IDC_FINE_ADJUST);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "此型钥匙齿号无法微调");

    // Numeric labels reach the fine adjustment; the preview opens too.
    ASSERT_TRUE(dlg.OpenKeyFile(K("D")));
    dlg.SendCommand(CDatabaseDlg::IDC_FINE_ADJUST);
    dlg.SendCommand(CDatabaseDlg::IDC_PREVIEW);
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CCodeAdjustDlg", "CKeyPreviewDlg"}));
}

TEST_F(CurrentKeyTest, WithoutAKeyTheHandlersDoNothing)
{
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    for (int id : {CDatabaseDlg::IDC_DIGIT1, CDatabaseDlg::IDC_CARET_LEFT, CDatabaseDlg::IDC_CARET_RIGHT,
                   CDatabaseDlg::IDC_RESET, CDatabaseDlg::IDC_FINE_ADJUST, CDatabaseDlg::IDC_PREVIEW,
                   CDatabaseDlg::IDC_MEMO, CDatabaseDlg::IDC_BITTING_FROM_CODE})
        dlg.SendCommand(id);
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(runner.classNames.empty());
    EXPECT_FALSE(dlg.IsItemEnabled(CDatabaseDlg::IDC_BITTING));
}

TEST_F(CurrentKeyTest, TheMemoPictureIsLookedUpOnlyInImgs)
{
    struct Case {
        const char* stored;
        const char* path;  // below the program folder, "" none
    };
    const Case cases[] = {
        {"DV40", "imgs/DV40.bmp"},
        {"../../secret", "imgs/secret.bmp"},
        {"/etc/passwd", "imgs/passwd.bmp"},
        {"C:\\keys\\..\\DV41", "imgs/DV41.bmp"},
        {"sub/", ""},
    };
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        memos.clear();
        ASSERT_TRUE(f.Key(K("M"), 0, [&](CKey& k) {
            k.m_strMemoPicture = c.stored;
            k.m_strRemark = "Remark";
        }));
        ASSERT_TRUE(dlg.OpenKeyFile(K("M")));
        dlg.SendCommand(CDatabaseDlg::IDC_MEMO);
        const QString path = *c.path ? f.Program() + c.path : QString();
        EXPECT_EQ(memos, QStringList({path + "|Remark"}));
    }

    // The notice follows the remark; a key with none of the three shows nothing.
    ASSERT_TRUE(f.Key(K("M"), 0, [](CKey& k) { k.m_strNotice = "Note this."; }));
    ASSERT_TRUE(dlg.OpenKeyFile(K("M")));
    memos.clear();
    dlg.SendCommand(CDatabaseDlg::IDC_MEMO);
    EXPECT_EQ(memos, QStringList({"|\r\n备注\r\nNote this."}));
    ASSERT_TRUE(f.Key(K("E"), 0));
    ASSERT_TRUE(dlg.OpenKeyFile(K("E")));
    memos.clear();
    dlg.SendCommand(CDatabaseDlg::IDC_MEMO);
    EXPECT_TRUE(memos.isEmpty());
}

TEST_F(CurrentKeyTest, KeyCodeEntryForAnLdvKey)
{
    ASSERT_TRUE(f.Key(K("LDV"), CKey::TypeLDV, [](CKey& k) {
        k.m_nCutCount = 4;
        k.m_nDepthCount = 4;
        for (int i = 0; i < 4; ++i)
            k.m_szDepthLabels[i] = char16_t(u'1' + i);
    }));
    ASSERT_TRUE(f.Key(K("F"), 0, [](CKey& k) { FourCuts(k); }));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    ASSERT_TRUE(dlg.OpenKeyFile(K("F")));
    EXPECT_FALSE(dlg.IsItemShown(CDatabaseDlg::IDC_BITTING_FROM_CODE));
    ASSERT_TRUE(dlg.OpenKeyFile(K("LDV")));
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_BITTING_FROM_CODE));

    // Two code digits for four cuts; three digits must start with "C".
    typed = {"13", "123"};
    dlg.SendCommand(CDatabaseDlg::IDC_BITTING_FROM_CODE);
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "4123");
    EXPECT_EQ(dlg.CurrentKey()->m_dBittingA[0], 4.0);
    EXPECT_EQ(dlg.CurrentKey()->m_dBittingA[3], 3.0);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].prompt, "输入密码");
    dlg.SendCommand(CDatabaseDlg::IDC_BITTING_FROM_CODE);
    EXPECT_EQ(Shown(), QStringList({"Velmor 5:所输入密码无效"}));
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "4123");
    dlg.SendCommand(CDatabaseDlg::IDC_BITTING_FROM_CODE);  // cancelled
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(CurrentKeyTest, TheDecodeReplyLandsOnlyOnTheKeyItWasAskedFor)
{
    ASSERT_TRUE(f.Key(K("A"), 0, [](CKey& k) { FourCuts(k); }));
    ASSERT_TRUE(f.Key(K("B"), 0, [](CKey& k) { FourCuts(k); }));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));

    // No key open: the reply is dropped and the timer stops.
    DecodeReply.Expect(dlg.Database().KeyToken());
    DecodeReply.Put("2222");
    dlg.SetTimer(3, 500);
    dlg.DeliverTimer(3);
    EXPECT_FALSE(dlg.HasTimer(3));
    EXPECT_TRUE(DecodeReply.IsEmpty());
    EXPECT_TRUE(prompter.shown.empty());

    // The key asked for: the bitting as the key converts it, and the message.
    ASSERT_TRUE(dlg.OpenKeyFile(K("A")));
    DecodeReply.Expect(dlg.Database().KeyToken());
    DecodeReply.Put("4321");
    dlg.SetTimer(3, 500);
    dlg.DeliverTimer(3);
    EXPECT_FALSE(dlg.HasTimer(3));
    EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "4321");
    EXPECT_EQ(dlg.CurrentKey()->m_dBittingA[0], 4.0);
    EXPECT_EQ(Shown(), QStringList({"Velmor 5:原钥匙判读为\n\n4321"}));
    EXPECT_TRUE(DecodeReply.IsEmpty());

    // Asked for A, answered after B was opened (also when A is opened again).
    for (const char* other : {"B", "A"}) {
        SCOPED_TRACE(other);
        prompter.shown.clear();
        DecodeReply.Expect(dlg.Database().KeyToken());
        ASSERT_TRUE(dlg.OpenKeyFile(K(other)));
        DecodeReply.Put("1111");
        dlg.SetTimer(3, 500);
        dlg.DeliverTimer(3);
        EXPECT_FALSE(dlg.HasTimer(3));
        EXPECT_TRUE(DecodeReply.IsEmpty());
        EXPECT_EQ(dlg.ItemText(CDatabaseDlg::IDC_BITTING), "____");
        EXPECT_TRUE(prompter.shown.empty());
    }
}

TEST_F(CurrentKeyTest, HidingAndShowingTheKeyPage)
{
    ASSERT_TRUE(f.Key(K("A"), 0, [](CKey& k) { FourCuts(k); }));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    ASSERT_TRUE(dlg.OpenKeyFile(K("A")));
    const QRect area = dlg.PictureArea();
    dlg.SendCommand(CDatabaseDlg::IDC_HIDE_KEY_PAGE);
    dlg.SendCommand(CDatabaseDlg::IDC_HIDE_KEY_PAGE);
    EXPECT_TRUE(dlg.IsKeyPageHidden());
    EXPECT_EQ(dlg.PictureArea(), area.adjusted(0, 0, 0, 170));
    for (int id : {CDatabaseDlg::IDC_KEY_INFO, CDatabaseDlg::IDC_BITTING, CDatabaseDlg::IDC_DIGIT1,
                   CDatabaseDlg::IDC_DIGIT9, CDatabaseDlg::IDC_RESET, CDatabaseDlg::IDC_BITTING_FROM_CODE})
        EXPECT_FALSE(dlg.IsItemShown(id)) << id;
    dlg.SendCommand(CDatabaseDlg::IDC_SHOW_KEY_PAGE);
    EXPECT_FALSE(dlg.IsKeyPageHidden());
    EXPECT_EQ(dlg.PictureArea(), area);
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_BITTING));
    EXPECT_TRUE(dlg.IsItemShown(CDatabaseDlg::IDC_DIGIT1));
}

namespace {

// Pixels in a rectangle darker than the grey of the empty picture's X.
int InkedPixels(const QImage& shot, const QRect& r)
{
    int inked = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            inked += qGray(shot.pixel(x, y)) < 0xB0;
    return inked;
}

} // namespace

TEST_F(CurrentKeyTest, TheKeyIsDrawnInThePictureArea)
{
    ASSERT_TRUE(f.Key(K("A"), 0, [](CKey& k) {
        FourCuts(k);
        k.m_strPresetCode = "1432";
    }));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.resize(dlg.sizeHint().expandedTo(QSize(900, 700)));
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    const QRect area = dlg.PictureArea().translated(dlg.Client()->pos());
    ASSERT_FALSE(area.isEmpty());

    // Without a key: white with a grey X in the middle, nothing else.
    QImage empty = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(empty.pixel(area.left() + 12, area.top() + 12), qRgb(255, 255, 255));
    int grey = 0;
    for (int y = area.center().y() - 30; y < area.center().y() + 30; ++y)
        for (int x = area.center().x() - 30; x < area.center().x() + 30; ++x)
            grey += empty.pixel(x, y) == qRgb(0xC4, 0xC4, 0xC4);
    EXPECT_GT(grey, 50);
    // Above the logo's band nothing else is drawn; the logo sits in the
    // lower right corner, 32 and 24 pixels in.
    const QRect upper = area.adjusted(2, 2, -2, -50);
    EXPECT_EQ(InkedPixels(empty, upper), 0);
    const QRect logo(area.right() + 1 - 32 - 72, area.bottom() + 1 - 24 - 20, 72, 20);
    EXPECT_GT(InkedPixels(empty, logo), 100);
    EXPECT_EQ(InkedPixels(empty, logo.translated(-80, 0)), 0);

    ASSERT_TRUE(dlg.OpenKeyFile(K("A")));
    QImage drawn = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(InkedPixels(drawn, upper), 500);
    // Outside the picture area the dialog's own background is untouched.
    EXPECT_EQ(drawn.pixel(area.left() - 20, area.top() + 5), empty.pixel(area.left() - 20, area.top() + 5));
}

TEST_F(CurrentKeyTest, ClicksOnThePictureShowTheCutterPath)
{
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    const QPoint inside = dlg.PictureArea().center();
    const auto click = [&](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, dlg.Client()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.Client(), &press);
    };
    // Clicks elsewhere do not count.
    for (int i = 0; i < 2 * CDatabaseDlg::CutPathClicks(); ++i)
        click(dlg.PictureArea().topLeft() + QPoint(1, 1));
    EXPECT_FALSE(dlg.IsCutPathShown());
    int clicks = 0;
    while (!dlg.IsCutPathShown() && clicks < 2 * CDatabaseDlg::CutPathClicks()) {
        click(inside);
        ++clicks;
    }
    EXPECT_TRUE(dlg.IsCutPathShown());
    EXPECT_LE(clicks, CDatabaseDlg::CutPathClicks());

    // A new dialog starts without it and needs fewer clicks.
    CDatabaseDlg again(nullptr, f.Program());
    again.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(again.Database()));
    EXPECT_FALSE(again.IsCutPathShown());
    int more = 0;
    while (!again.IsCutPathShown() && more < 2 * CDatabaseDlg::CutPathClicks()) {
        QMouseEvent press(QEvent::MouseButtonPress, inside, again.Client()->mapToGlobal(inside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(again.Client(), &press);
        ++more;
    }
    EXPECT_TRUE(again.IsCutPathShown());
    EXPECT_LT(more, CDatabaseDlg::CutPathClicks());
}

TEST_F(CurrentKeyTest, SavingARecordOpensTheCustomerBookWithTheKey)
{
    ASSERT_TRUE(f.Key(K("Cust"), 0, [](CKey& k) { FourCuts(k); }));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_RECORD); // no key yet: nothing opens
    EXPECT_TRUE(runner.classNames.empty());

    QStandardItem* item = dlg.Database().Tree(vm::KeyDatabase::KeyTreeId).FindItemContaining(nullptr, "Cust");
    ASSERT_NE(item, nullptr);
    dlg.KeyTreeView()->setCurrentIndex(item->index());
    ASSERT_NE(dlg.CurrentKey(), nullptr);
    dlg.SetItemText(CDatabaseDlg::IDC_BITTING, "1234");
    QStringList presets;
    runner.handler = [&](QDialog& d) {
        if (auto* book = qobject_cast<CCRMDlg*>(&d))
            presets << book->m_strPresetKeyName << book->m_strPresetKeyCode << book->m_strPresetKeyReference;
        return vm::IDCANCEL;
    };
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_RECORD);
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CCRMDlg"});
    EXPECT_FALSE(dlg.CurrentKey()->m_strName.isEmpty());
    EXPECT_EQ(presets, (QStringList{dlg.CurrentKey()->m_strName, "1234", K("Cust")}));
}

namespace {

// The depth numbers the key's data command carries for side A, as the
// machine reads them: "!SB" type, alignment, side mode, five lengths, the
// cut count c, c positions and c widths, the depth count k, k depths, the
// mode value, then c depth numbers.
QString CommandDepths(const CKey& key)
{
    QString command = vm::BuildCutDataCommand(key, 0, false);
    if (!command.startsWith("!SB") || !command.endsWith(u';'))
        return "no command: " + command;
    const QStringList f = command.mid(3).chopped(1).split(u',');
    const int c = f.value(8).toInt();
    const int k = f.value(9 + 2 * c).toInt();
    const int first = 9 + 2 * c + 1 + k + 1;
    return f.mid(first, c).join(u',');
}

// The depth numbers the entry shows, as the operator reads them: a label's
// place among the labels, counting from 1; a blank or an "X" is no depth.
QString ShownDepths(const QString& shown, const QString& labels)
{
    QStringList out;
    for (const QChar ch : shown) {
        const qsizetype at = labels.indexOf(ch);
        out << QString::number(ch == u'_' || ch == u'X' || at < 0 ? 0 : at + 1);
    }
    return out.join(u',');
}

} // namespace

// Every way the bitting changes leaves the entry and the key agreeing: the
// machine is sent the depths the entry shows. A code the key cannot take
// whole is refused with its message and changes nothing; a character the
// key has no depth for never gets into the entry.
TEST_F(CurrentKeyTest, TheEntryAndTheKeysCommandAgreeWhicheverWayTheBittingChanges)
{
    // The Part's LDV example: six cuts, five depths; the file's preset 543215.
    ASSERT_TRUE(f.Key(K("LDV6"), CKey::TypeLDV, [](CKey& k) {
        k.m_nCutCount = 6;
        k.m_nDepthCount = 5;
        k.m_nSideMode = 2;
        k.m_dBladeWidth = 4.0;
        for (int i = 0; i < 6; ++i) {
            k.m_dPositionA[i] = k.m_dPositionB[i] = 3.0 + 2.5 * i;
            k.m_dWidthA[i] = k.m_dWidthB[i] = 2.0;
        }
        for (int i = 0; i < 5; ++i)
            k.m_dDepthA[i] = k.m_dDepthB[i] = 1.0 + 0.2 * i;
        k.m_strPresetCode = "543215";
    }));
    // A flat key of eight cuts and four depths.
    ASSERT_TRUE(f.Key(K("AV21"), CKey::TypeBitDouble, [](CKey& k) {
        FourCuts(k);
        k.m_nCutCount = 8;
        k.m_nSideMode = 2;
        for (int i = 0; i < 8; ++i) {
            k.m_dPositionA[i] = k.m_dPositionB[i] = 4.0 + i * 2.5;
            k.m_dWidthA[i] = k.m_dWidthB[i] = 1.0;
        }
    }));

    // Typed from the first cut, or typed on from where the caret stands.
    enum Way { Open, Typed, TypedOn, Code, Decode, Reopen, Adjust, Preset };
    struct Case {
        const char* what;
        Way way;
        const char* key;
        QString input;     // typed, the code, the machine's reply, the preset bitting, "cut=value"
        QString shown;     // the entry afterwards, worked out by hand
        bool refused;      // the code's message was shown
    };
    const Case cases[] = {
        {"opened: the file's preset", Open, "LDV6", {}, "543215", false},
        {"code C135, the Part's example", Code, "LDV6", "C135", "513315", false},
        {"code 13: four of six cuts", Code, "LDV6", "13", "513315", true},
        {"code 1: two of six cuts", Code, "LDV6", "1", "513315", true},
        {"code C214", Code, "LDV6", "C214", "425124", false},
        {"code C13: the C would be cut as a depth", Code, "LDV6", "C13", "425124", true},
        {"code with a blank after it", Code, "LDV6", "C135 ", "513315", false},
        {"full-width digits", Code, "LDV6", QString::fromUtf16(u"\uFF19\uFF19\uFF19"), "513315", true},
        {"code C136: 6 is no depth of five", Code, "LDV6", "C136", "513315", true},
        {"typed at the first cut", Typed, "LDV6", "2", "213315", false},
        {"typed on: 9 is no depth, 5 is", TypedOn, "LDV6", "95", "253315", false},
        {"decoded: the sixth depth is none", Decode, "LDV6", "123456", "12345_", false},
        {"reopened", Reopen, "LDV6", {}, "543215", false},
        {"fine adjustment of cut 2 to 3", Adjust, "LDV6", "2=3", "533215", false},
        {"document preset of two cuts", Preset, "LDV6", "12", "12____", false},
        {"a flat key opened", Open, "AV21", {}, "________", false},
        {"typed 12345123 on four depths", Typed, "AV21", "12345123", "1234123_", false},
        {"decoded with a fifth depth", Decode, "AV21", "12345123", "1234_123", false},
        {"X marks an uncut place", Typed, "AV21", "X", "X234_123", false},
    };

    std::unique_ptr<CDatabaseDlg> dlg;
    const auto newDialog = [&](const QString& presetPath, const QString& presetBitting) {
        dlg.reset();
        dlg = std::make_unique<CDatabaseDlg>(nullptr, f.Program());
        dlg->m_strPresetKeyPath = presetPath;
        dlg->m_strPresetBitting = presetBitting;
        dlg->show();
        return vm::test::WaitForKeyTrees(dlg->Database());
    };
    ASSERT_TRUE(newDialog({}, {}));

    // The code is typed into the input box and confirmed; the fine
    // adjustment takes one cut's value the same way.
    QString code;
    int adjustCut = 0;
    QString adjustValue;
    runner.handler = [&](QDialog& d) {
        if (auto* input = qobject_cast<CInputDialog*>(&d)) {
            input->EnsureInitialized();
            auto* edit = input->itemAs<QLineEdit>(CInputDialog::IDC_VALUE);
            EXPECT_NE(edit, nullptr);
            // Characters beyond ASCII come as an input method commits them.
            for (const QChar ch : code) {
                if (!edit)
                    break;
                if (ch.unicode() < 128) {
                    QTest::keyClick(edit, char(ch.unicode()));
                    continue;
                }
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QCoreApplication::sendEvent(edit, &commit);
            }
            EXPECT_EQ(input->ItemText(CInputDialog::IDC_VALUE), code);
            input->setResult(0);
            input->SendCommand(vm::IDOK);
            return input->result();
        }
        if (auto* adjust = qobject_cast<CCodeAdjustDlg*>(&d)) {
            adjust->EnsureInitialized();
            adjust->SetItemText(CCodeAdjustDlg::EditOfSideA(adjustCut - 1), adjustValue);
            adjust->setResult(0);
            adjust->SendCommand(vm::IDOK);
            return adjust->result();
        }
        return int(vm::IDOK);
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.shown.clear();
        auto* edit = dlg->itemAs<COXMaskedEdit>(CDatabaseDlg::IDC_BITTING);
        ASSERT_NE(edit, nullptr);
        switch (c.way) {
        case Open:
        case Reopen:
            ASSERT_TRUE(dlg->OpenKeyFile(K(c.key)));
            break;
        case Typed:
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Home);
            QTest::keyClicks(edit, c.input);
            break;
        case TypedOn:
            QTest::keyClicks(edit, c.input);
            break;
        case Code:
            code = c.input;
            QTest::mouseClick(dlg->item(CDatabaseDlg::IDC_BITTING_FROM_CODE), Qt::LeftButton);
            break;
        case Decode:
            DecodeReply.Expect(dlg->Database().KeyToken());
            DecodeReply.Put(c.input);
            dlg->SetTimer(3, 500);
            dlg->DeliverTimer(3);
            break;
        case Adjust:
            adjustCut = c.input.section(u'=', 0, 0).toInt();
            adjustValue = c.input.section(u'=', 1);
            dlg->SendCommand(CDatabaseDlg::IDC_FINE_ADJUST);
            break;
        case Preset:
            ASSERT_TRUE(newDialog(K(c.key), c.input));
            break;
        }
        QCoreApplication::processEvents();

        const CKey* key = dlg->CurrentKey();
        ASSERT_NE(key, nullptr);
        const QString shown = dlg->ItemText(CDatabaseDlg::IDC_BITTING);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(CommandDepths(*key), ShownDepths(shown, "123456789ABCDEF"));
        const bool refusedMessage = std::any_of(prompter.shown.begin(), prompter.shown.end(),
                                                [](const auto& s) { return s.text == "所输入密码无效"; });
        EXPECT_EQ(refusedMessage, c.refused);
    }
}
