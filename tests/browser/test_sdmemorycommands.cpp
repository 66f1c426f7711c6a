// The key database's memory-card commands: the current key's program into a
// chosen file (IDC_SAVE_TO_SD) and a part of the key tree into a chosen folder (32896).
#include "framework/profile.h"
#include "browser/databasedlg.h"
#include "keydb/sdmemory.h"
#include "keymodel/key.h"
#include "keymodel/keypassword.h"
#include "machine/link/transmit.h"
#include "platform/edition.h"
#include "resources/desktop/desktop.h"
#include "tests/browser/desktopdatabasetest.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SdCommandsTest : public vm::test::DesktopDatabaseTest {
protected:
    void SetUp() override
    {
        DesktopDatabaseTest::SetUp();
        ASSERT_TRUE(f.Key(Key(), CKey::TypeBitDouble, [](CKey& k) { k.m_nCutCount = 8; }));
        ASSERT_TRUE(f.Key(f.Model() + "Cars/NE72 Side-A.vif", CKey::TypeBitSingle));
        // The operator's choice in the file and folder dialogs.
        runner.handler = [this](QDialog& d) {
            auto& files = static_cast<QFileDialog&>(d);
            titles.push_back(files.windowTitle());
            initialNames.push_back(files.selectedFiles().value(0).section(u'/', -1));
            if (chosen.isEmpty())
                return int(QDialog::Rejected);
            files.selectFile(chosen);
            return int(QDialog::Accepted);
        };
    }
    QString Key() const { return f.Model() + QStringLiteral("Cars/HU66, Side-A.vif"); }
    QByteArray Plain() const
    {
        return vm::SdProgramBytes(CKey::LoadFromFile(Key())->BuildCutDataCommand(0, true), false);
    }

    QTemporaryDir out;
    QString chosen;
    std::vector<QString> titles;
    std::vector<QString> initialNames;
    vm::test::ScriptedDialogRunner runner;
    vm::SeamScope<vm::DialogRunner> runScope{&runner};
    vm::test::RecordingSleeper sleeper;
    vm::SeamScope<vm::Sleeper> sleepScope{&sleeper};
};

TEST_F(SdCommandsTest, SaveToSdMemoryWritesTheCurrentKeysProgram)
{
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    // No key open: nothing is asked.
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_SD);
    EXPECT_TRUE(runner.classNames.empty());

    ASSERT_TRUE(dlg.OpenKeyFile(Key()));
    EXPECT_TRUE(dlg.IsItemEnabled(CDatabaseDlg::IDC_SAVE_TO_SD));
    chosen = out.path() + QStringLiteral("/one.bin");
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_SD);
    ASSERT_EQ(runner.classNames.size(), 1u);
    EXPECT_EQ(initialNames[0], "HU66, Side-A");
    EXPECT_EQ(FileBytes(chosen), Plain());
    EXPECT_TRUE(prompter.shown.empty());

    // Cancel writes nothing.
    QFile::remove(chosen);
    const QString wanted = chosen;
    chosen.clear();
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_SD);
    EXPECT_FALSE(QFile::exists(wanted));
}

TEST_F(SdCommandsTest, EncryptedSdAsksBeforeScramblingOneFileButNotATree)
{
    vm::Profile::App().WriteInt("General", "EncryptedSD", 1);
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    ASSERT_TRUE(dlg.OpenKeyFile(Key()));
    const QByteArray plain = Plain();
    QByteArray scrambled = plain;
    for (char& c : scrambled)
        c = static_cast<char>(vm::ScrambleSdByte(static_cast<unsigned char>(c)));

    for (const auto& [answer, expected] : {std::pair{vm::IDYES, scrambled}, std::pair{vm::IDNO, plain}}) {
        prompter.shown.clear();
        prompter.answers = {answer};
        chosen = out.path() + QStringLiteral("/key%1").arg(answer);
        dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_SD);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, vm::LoadString(246));
        EXPECT_EQ(prompter.shown[0].type & 0xF, vm::MB_YESNO);
        EXPECT_EQ(FileBytes(chosen), expected) << answer;
    }

    prompter.shown.clear();
    const QString card = out.path() + QStringLiteral("/card");
    ASSERT_TRUE(QDir().mkpath(card));
    chosen = card;
    dlg.SendCommand(32896);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(FileBytes(card + "/HU66.D88"), scrambled);
}

TEST_F(SdCommandsTest, ComposeWritesTheSelectedFolderFromTheKeyTreeEvenWhileSearching)
{
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    ASSERT_TRUE(dlg.OpenKeyFile(Key()));
    chosen = out.path() + QStringLiteral("/one.bin");
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_SD);

    // The selected key's folder "Cars" is written, from the key tree although
    // the search tree is shown.
    QStandardItem* key = dlg.Database().Tree(vm::KeyDatabase::KeyTreeId).FindItemContaining(nullptr, "HU66");
    ASSERT_NE(key, nullptr);
    dlg.Database().SelectItem(vm::KeyDatabase::KeyTreeId, key);
    dlg.Database().OnSearch(QStringLiteral("nothing like it"));
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    ASSERT_FALSE(dlg.Database().IsShowAll());
    const QString card = out.path() + QStringLiteral("/card");
    ASSERT_TRUE(QDir().mkpath(card));
    chosen = card;
    dlg.SendCommand(32896);
    ASSERT_EQ(titles.back(), "Select Folder");
    EXPECT_EQ(QDir(card).entryList(QDir::Files), (QStringList{"HU66.D88", "NE72_A.S8"}));
    // Both commands give the same bytes for the same key.
    EXPECT_EQ(FileBytes(card + "/HU66.D88"), FileBytes(out.path() + "/one.bin"));

    // Cancel in the folder browser writes nothing.
    QDir(card).removeRecursively();
    chosen.clear();
    dlg.SendCommand(32896);
    EXPECT_FALSE(QFile::exists(card));
}

TEST_F(SdCommandsTest, AFileThatCannotBeWrittenIsReported)
{
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    ASSERT_TRUE(dlg.OpenKeyFile(Key()));
    // A folder stands where the file is to go.
    chosen = out.path() + QStringLiteral("/taken");
    ASSERT_TRUE(QDir().mkpath(chosen));
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_SD);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains(chosen)) << prompter.shown[0].text.toStdString();
}

} // namespace
