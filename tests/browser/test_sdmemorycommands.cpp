// The key database's memory-card commands: the current key's program into a
// chosen file (IDC_SAVE_TO_SD) and a part of the key tree into a chosen folder (32896).
#include "framework/profile.h"
#include "browser/databasedlg.h"
#include "keydb/sdmemory.h"
#include "keymodel/key.h"
#include "keymodel/keypassword.h"
#include "machine/jobs/cutdatacommand.h"
#include "machine/link/transmit.h"
#include "platform/edition.h"
#include "resources/desktop/desktop.h"
#include "framework/messagetexts.h"
#include "tests/browser/desktopdatabasetest.h"
#include "tests/deploy/scratchvolume.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/statvfs.h>

namespace {

// An empty array comes back both for a missing file and for an empty one, so a check against ""
// passes either way.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Before each test the database gets two keys in its Cars folder, the one Key() names with its cut
// count set to 8 and NE72 Side-A, so composing that folder gives two program files.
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
            // Tests clear chosen to stand for the operator pressing Cancel.
            if (chosen.isEmpty())
                return int(QDialog::Rejected);
            files.selectFile(chosen);
            return int(QDialog::Accepted);
        };
    }
    QString Key() const { return f.Model() + QStringLiteral("Cars/HU66, Side-A.vif"); }
    // The dialog with its trees filled and the key open.
    void OpenOnKey(CDatabaseDlg& dlg)
    {
        dlg.EnsureInitialized();
        ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
        ASSERT_TRUE(dlg.OpenKeyFile(Key()));
    }
    // The expected file when nothing is scrambled. It is built from the key file as it lies on
    // disk, so it matches what either command writes for that key.
    QByteArray Plain() const
    {
        return vm::SdProgramBytes(vm::BuildCutDataCommand(*CKey::LoadFromFile(Key()), 0, true), false);
    }

    QTemporaryDir out;
    QString chosen;
    std::vector<QString> titles;
    std::vector<QString> initialNames;
    vm::test::ScriptedDialogRunner runner;
    // The scope is declared after runner and is destroyed first, so it never points at a runner
    // that is already gone.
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
    // Exactly one dialog was shown for the one save.
    ASSERT_EQ(runner.classNames.size(), 1u);
    // The proposed name is the key file's name without ".vif".
    EXPECT_EQ(initialNames[0], "HU66, Side-A");
    EXPECT_EQ(FileBytes(chosen), Plain());
    // A save that succeeds shows no message, since EncryptedSD is not set in this test.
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
    // Turns the scrambling question on before the dialog is built.
    vm::Profile::App().WriteInt("General", "EncryptedSD", 1);
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    ASSERT_TRUE(dlg.OpenKeyFile(Key()));
    const QByteArray plain = Plain();
    // The expected scrambled file maps each byte on its own, so it keeps the length of the plain
    // one.
    QByteArray scrambled = plain;
    for (char& c : scrambled)
        c = static_cast<char>(vm::ScrambleSdByte(static_cast<unsigned char>(c)));

    // Yes expects the scrambled bytes and No the plain ones. Each answer writes its own file,
    // named after the answer, so the second run cannot hide a wrong first result.
    for (const auto& [answer, expected] : {std::pair{vm::IDYES, scrambled}, std::pair{vm::IDNO, plain}}) {
        prompter.shown.clear();
        prompter.answers = {answer};
        chosen = out.path() + QStringLiteral("/key%1").arg(answer);
        dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_SD);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, vm::LoadString(246));
        // The low four bits hold only the button set, so icon or default-button flags do not
        // affect the check.
        EXPECT_EQ(prompter.shown[0].type & 0xF, vm::MB_YESNO);
        EXPECT_EQ(FileBytes(chosen), expected) << answer;
    }

    prompter.shown.clear();
    const QString card = out.path() + QStringLiteral("/card");
    ASSERT_TRUE(QDir().mkpath(card));
    chosen = card;
    dlg.SendCommand(32896);
    // The folder command asks nothing and always writes scrambled bytes while EncryptedSD is on.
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
    // This single-file save gives the reference bytes for the comparison at the end.
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_SD);

    // The selected key's folder "Cars" is written, from the key tree although
    // the search tree is shown.
    QStandardItem* key = dlg.Database().Tree(vm::KeyDatabase::KeyTreeId).FindItemContaining(nullptr, "HU66");
    ASSERT_NE(key, nullptr);
    dlg.Database().SelectItem(vm::KeyDatabase::KeyTreeId, key);
    // A search that matches nothing switches the view to the search tree, which IsShowAll then
    // reports as false.
    dlg.Database().OnSearch(QStringLiteral("nothing like it"));
    // The search rebuilds the trees, so the test waits again before it uses them.
    ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg.Database()));
    ASSERT_FALSE(dlg.Database().IsShowAll());
    const QString card = out.path() + QStringLiteral("/card");
    ASSERT_TRUE(QDir().mkpath(card));
    chosen = card;
    dlg.SendCommand(32896);
    ASSERT_EQ(titles.back(), "Select Folder");
    // The two keys of Cars come out with different extensions, HU66.D88 and NE72_A.S8.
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
    // Opening the path as a file fails because a folder is already there.
    ASSERT_TRUE(QDir().mkpath(chosen));
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_SD);
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The error message has to name the path that failed.
    EXPECT_TRUE(prompter.shown[0].text.contains(chosen)) << prompter.shown[0].text.toStdString();
}

// A full card: the program saved over an old one fails, the old one stays
// whole, and the operator is told there is no room; composing tells which
// programs did not reach the card, and keeps the old ones; on a card with
// room for one more, the first is written whole and the second said.
TEST_F(SdCommandsTest, AFullCardKeepsItsOldProgramsAndTheOperatorIsTold)
{
    if (!deploytest::ScratchVolume::CanMount())
        GTEST_SKIP() << "no volumes of this process's own here";
    CDatabaseDlg dlg(nullptr, f.Program());
    OpenOnKey(dlg);
    ASSERT_FALSE(HasFatalFailure());
    QStandardItem* key = dlg.Database().Tree(vm::KeyDatabase::KeyTreeId).FindItemContaining(nullptr, "HU66");
    ASSERT_NE(key, nullptr);
    dlg.Database().SelectItem(vm::KeyDatabase::KeyTreeId, key);

    struct Case {
        const char* what;
        bool oldPrograms;    // the card holds the two programs already
        bool roomForOne;     // one allocation unit is left, else none
        QStringList missing; // of the files composed
    } cases[] = {
        {"old programs on a full card", true, false, {"HU66.D88", "NE72_A.S8"}},
        {"new programs, room for one", false, true, {"NE72_A.S8"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case mounts its own volume, card1 and then card2.
        const QString card = out.path() + QStringLiteral("/card%1").arg(++n);
        deploytest::ScratchVolume volume;
        ASSERT_TRUE(volume.Mount(card, 16 * 1024));
        for (const char* name : {"/HU66.D88", "/NE72_A.S8"}) {
            QFile old(card + name);
            // With old programs, each file gets the 11 bytes "old program". Without them, the
            // short-circuit skips the open and nothing is made.
            ASSERT_TRUE(!c.oldPrograms || (old.open(QIODevice::WriteOnly) && old.write("old program") == 11));
        }
        volume.Fill();
        if (c.roomForOne) {
            QFile filler(card + "/filler.bin");
            // Shrinking the filler by 4096 bytes frees one allocation unit, and the statvfs check
            // below shows that exactly one unit is free.
            ASSERT_TRUE(filler.resize(filler.size() - 4096));
        }
        struct statvfs vfs {};
        ASSERT_EQ(::statvfs(QFile::encodeName(card).constData(), &vfs), 0);
        ASSERT_EQ(vfs.f_bavail, c.roomForOne ? 1u : 0u);

        if (c.oldPrograms) {
            prompter.shown.clear();
            chosen = card + "/HU66.D88";
            dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_SD);
            // The failed save left the old program whole.
            EXPECT_EQ(FileBytes(chosen), "old program");
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text, vm::msg::Text(vm::msg::kNoRoomFor).arg(chosen));
        }

        prompter.shown.clear();
        chosen = card;
        dlg.SendCommand(32896);
        QStringList missingPaths;
        for (const QString& name : c.missing)
            missingPaths << card + u'/' + name;
        ASSERT_EQ(prompter.shown.size(), 1u);
        // The arguments are the count missing, the count composed, the folder with its slash, and
        // the missing paths one per line. In the room-for-one case that is "1", "2", "card2/" and
        // "card2/NE72_A.S8".
        EXPECT_EQ(prompter.shown[0].text, vm::msg::Text(vm::msg::kProgramsNotWritten)
                                              .arg(QString::number(c.missing.size()), "2", card + u'/',
                                                   missingPaths.join(u'\n')));
        for (const QString& name : c.missing) {
            EXPECT_EQ(FileBytes(card + u'/' + name), c.oldPrograms ? "old program" : "") << name.toStdString();
        }
        if (!c.oldPrograms) {
            // In the room-for-one case the first program takes the one free unit and is written
            // whole.
            EXPECT_EQ(FileBytes(card + "/HU66.D88"), Plain());
        }
        // Nothing half-written is left beside them.
        EXPECT_EQ(QDir(card).entryList(QDir::Files | QDir::Hidden).size(), 1 + (c.oldPrograms ? 2 : 1));
    }
}

// A card whose lock is on: saving and composing say so in words.
TEST_F(SdCommandsTest, AReadOnlyCardIsSaidInWords)
{
    if (!deploytest::ScratchVolume::CanMount())
        GTEST_SKIP() << "no volumes of this process's own here";
    CDatabaseDlg dlg(nullptr, f.Program());
    OpenOnKey(dlg);
    ASSERT_FALSE(HasFatalFailure());
    const QString card = out.path() + QStringLiteral("/locked");
    deploytest::ScratchVolume volume;
    ASSERT_TRUE(volume.Mount(card, 64 * 1024));
    ASSERT_TRUE(volume.MakeReadOnly());

    chosen = card + "/HU66.D88";
    dlg.SendCommand(CDatabaseDlg::IDC_SAVE_TO_SD);
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The save's message names the folder without a trailing slash, while the compose message
    // below names it with one.
    EXPECT_EQ(prompter.shown[0].text, vm::msg::Text(vm::msg::kFolderReadOnly).arg(card));

    prompter.shown.clear();
    chosen = card;
    dlg.SendCommand(32896);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, vm::msg::Text(vm::msg::kFolderReadOnly).arg(card + u'/'));
    // Neither command left any file or folder on the locked card.
    EXPECT_TRUE(QDir(card).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
