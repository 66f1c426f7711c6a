/*
 * Tests the SD-card upgrade dialog against a fake drive list, prompter, sleeper and dialog runner,
 * each installed as a seam for the fixture's lifetime. The fixture builds a temporary program
 * folder with an "update" subfolder and points the profile at a scratch file. Cards are plain
 * folders that the fake drive source reports. Each test creates the dialog and calls
 * EnsureInitialized before reading its items, then drives it through poll-timer deliveries,
 * selection calls or button presses. Tests that start the worker must wait for its queued calls
 * before checking cards, rows or prompts.
 */
#include "deploy/sdmemoryupgradedlg.h"
#include "deploy/workerrun.h"

#include "deploy/dialogview.h"
#include "deploy/packagesignature.h"
#include "deploy/targetvolume.h"
#include "framework/privateprofile.h"
#include "deploy/sdupgradeworker.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "platform/programfolder.h"
#include "tests/support/fakes.h"

#include "scratchvolume.h"
#include "zipbuilder.h"
#include "ziptools.h"
#include "tests/support/eventwait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vm;
using ziptest::Tree;
using ziptest::WriteFile;

namespace {

// List returns the vector as it is at each call, so a test changes the mounted cards by editing it
// between poll-timer deliveries.
class FakeDrives : public RemovableDriveSource {
public:
    std::vector<RemovableDrive> drives;
    std::vector<RemovableDrive> List() override { return drives; }
};

class SdDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_program + "update"));
        Profile::UseFile(m_dir.filePath("profile.ini"));
    }
    // The returned root ends in a slash, and rows are compared against it in that form, e.g.
    // "<dir>/a/|KEYS*" for a card labelled KEYS.
    QString Card(const QString& name, const QString& label = {})
    {
        const QString root = m_dir.filePath(name) + u'/';
        EXPECT_TRUE(QDir().mkpath(root));
        m_drives.drives.push_back({root, label});
        return root;
    }
    // Each top-level row becomes "column0|column1", with a trailing "*" when it is selected. If
    // the widget is missing, the list check in the loop yields an empty result instead of
    // dereferencing null.
    QStringList Rows(CSDMemoryUpgradeDlg& dlg, int id)
    {
        QStringList rows;
        auto* list = dlg.itemAs<QTreeWidget>(id);
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1)
                    + (list->topLevelItem(i)->isSelected() ? "*" : "");
        return rows;
    }
    // The worker reaches the dialog through queued calls: let them in until it ends.
    static bool WaitForWorker(CSDMemoryUpgradeDlg& dlg)
    {
        // Bounded only so that a hung worker fails the test instead of the run.
        const QDeadlineTimer limit(vm::test::kEventWaitMs);
        // Both conditions are waited on, so the loop does not stop while objects on the worker
        // thread still exist after Busy has cleared.
        while ((dlg.Run().Busy() || WorkerThreadObjects() > 0) && !limit.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        // One more pass delivers calls queued between the last check and the loop's exit.
        QCoreApplication::processEvents();
        return !dlg.Run().Busy();
    }

    // m_dir must be declared before m_program, and m_program before m_folder, because members
    // initialize in declaration order and each initializer uses the one before it.
    QTemporaryDir m_dir;
    QString m_program = m_dir.filePath("program") + u'/';
    ProgramFolderScope m_folder{m_program};
    FakeDrives m_drives;
    // Each seam scope is declared after the fake it installs, so it is destroyed first and the
    // seam never points at a destroyed fake.
    SeamScope<RemovableDriveSource> m_source{&m_drives};
    test::ScriptedPrompter m_prompter;
    SeamScope<Prompter> m_p{&m_prompter};
    test::RecordingSleeper m_sleeper;
    SeamScope<Sleeper> m_s{&m_sleeper};
    test::ScriptedDialogRunner m_runner;
    SeamScope<DialogRunner> m_r{&m_runner};
};

} // namespace

TEST_F(SdDialog, DrivesAreListedAndFollowTheMountedVolumes)
{
    const QString a = Card("a", "KEYS");
    CSDMemoryUpgradeDlg dlg;
    dlg.EnsureInitialized();
    // The only card starts selected, so OK is enabled and the progress bar stays hidden while
    // idle.
    EXPECT_EQ(Rows(dlg, IDC_DEPLOY_TARGETS), QStringList{a + "|KEYS*"});
    EXPECT_TRUE(dlg.IsItemEnabled(IDOK));
    EXPECT_FALSE(dlg.IsItemShown(IDC_DEPLOY_PROGRESS));
    EXPECT_EQ(dlg.GetNextSelectedDrive(), a);

    // With no row selected, OK is disabled and GetNextSelectedDrive returns an empty string.
    dlg.itemAs<QTreeWidget>(IDC_DEPLOY_TARGETS)->topLevelItem(0)->setSelected(false);
    EXPECT_FALSE(dlg.IsItemEnabled(IDOK));
    EXPECT_EQ(dlg.GetNextSelectedDrive(), QString());

    // A card put in while the dialog is open: the list is filled again.
    const QString b = Card("b");
    // Refilling the list keeps a's selection and adds b unselected.
    dlg.DeliverTimer(CSDMemoryUpgradeDlg::kDrivePollTimer);
    EXPECT_EQ(Rows(dlg, IDC_DEPLOY_TARGETS), (QStringList{a + "|KEYS*", b + "|"}));
    dlg.OnSelectAllDrives();
    EXPECT_EQ(Rows(dlg, IDC_DEPLOY_TARGETS), (QStringList{a + "|KEYS*", b + "|*"}));

    // An empty drive list leaves no rows, so OK is disabled again.
    m_drives.drives.clear();
    dlg.DeliverTimer(CSDMemoryUpgradeDlg::kDrivePollTimer);
    EXPECT_EQ(Rows(dlg, IDC_DEPLOY_TARGETS), QStringList());
    EXPECT_FALSE(dlg.IsItemEnabled(IDOK));
}

TEST_F(SdDialog, StartRunsTheWorkerOnItsThreadAndReturnsToIdle)
{
    ziptest::Entry entry;
    entry.name = "model/a.vif";
    entry.data = "a";
    const QString package = m_program + "update/sdm_update.lcf";
    ASSERT_TRUE(WriteFile(package, ziptest::Build({entry}).bytes));
    // A fresh key pair signs the package, and its public half goes in the program folder, where
    // the worker checks the signature.
    const SigningKeyPair keys = MakeSigningKeyPair();
    ASSERT_TRUE(WriteFile(m_program + "package.pub", keys.publicKey));
    ASSERT_TRUE(WriteFile(SignaturePath(package), SignFile(package, keys.secretKey)));
    // The notes file holds the UTF-16LE bytes of "note", which the dialog shows decoded.
    ASSERT_TRUE(WriteFile(m_program + "update/sdm_update.nfo", QByteArray("n\0o\0t\0e\0", 8)));
    const QString a = Card("a"), b = Card("b");
    // The runner accepts the maker dialog and the prompter confirms, so the second prompt is the
    // completion message.
    m_runner.handler = [](QDialog&) { return int(IDOK); };
    m_prompter.answers = {IDYES};
    CSDMemoryUpgradeDlg dlg;
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.ItemText(IDC_DEPLOY_NOTES), "note");
    dlg.OnSelectAllDrives();

    dlg.OnStartStop();
    EXPECT_EQ(m_runner.classNames, std::vector<QString>{"CFavoriteBlankMaker"});
    ASSERT_TRUE(WaitForWorker(dlg));

    EXPECT_EQ(Tree(a), (QStringList{"model/", "model/a.vif"}));
    EXPECT_EQ(Tree(b), (QStringList{"model/", "model/a.vif"}));
    // Cards finished by the worker are deselected.
    EXPECT_EQ(Rows(dlg, IDC_DEPLOY_TARGETS), (QStringList{a + "|", b + "|"}));
    EXPECT_EQ(dlg.ItemText(IDOK), LoadString(IDS_SD_START));
    EXPECT_TRUE(dlg.IsItemEnabled(IDCANCEL));
    EXPECT_FALSE(dlg.IsItemShown(IDC_DEPLOY_PROGRESS));
    EXPECT_EQ(dlg.ItemText(IDC_DEPLOY_STATUS), LoadString(IDS_DEPLOY_DONE));
    ASSERT_EQ(m_prompter.Snapshot().size(), 2u);
    EXPECT_EQ(m_prompter.Snapshot()[1].text, LoadString(IDS_SD_COMPLETED));
}

// The operator presses Start with a card too small for the package: the
// dialog tells so, the card keeps its files, and no update date is recorded.
TEST_F(SdDialog, ACardTooSmallIsToldAndKeepsItsFiles)
{
    ziptest::Entry entry;
    entry.name = "model/big.bin";
    entry.data = ziptest::NoiseBytes(300 * 1024, 5);
    const QString package = m_program + "update/sdm_update.lcf";
    ASSERT_TRUE(WriteFile(package, ziptest::Build({entry}).bytes));
    const SigningKeyPair keys = MakeSigningKeyPair();
    ASSERT_TRUE(WriteFile(m_program + "package.pub", keys.publicKey));
    ASSERT_TRUE(WriteFile(SignaturePath(package), SignFile(package, keys.secretKey)));
    const QString card = Card("card", "KEYS");
    ASSERT_TRUE(WriteFile(card + "own.vif", "the operator's"));
    deploytest::PlayedVolume small;
    small.root = card;
    // The probe reports 100 KiB free, less than the package needs, so the run stops before writing
    // anything.
    small.freeBytes = 100 * 1024;
    SeamScope<VolumeProbe> probe(&small);
    m_runner.handler = [](QDialog&) { return int(IDOK); };
    m_prompter.answers = {IDYES};
    CSDMemoryUpgradeDlg dlg;
    dlg.EnsureInitialized();
    dlg.show();

    // The start comes from clicking the shown button, not from calling OnStartStop directly.
    dlg.itemAs<QPushButton>(IDOK)->click();
    ASSERT_TRUE(WaitForWorker(dlg));

    ASSERT_EQ(m_prompter.Snapshot().size(), 2u);
    const QString told = m_prompter.Snapshot()[1].text;
    EXPECT_TRUE(told.startsWith(LoadString(IDS_SD_NO_ROOM).section(u'%', 0, 0) + card)) << told.toStdString();
    // 300 KiB in whole 4 KiB units, and one more for its folder entry: 304 KB needed, 100 free.
    EXPECT_TRUE(told.contains(u" 304 KB") && told.contains(u" 100 KB")) << told.toStdString();
    EXPECT_EQ(Tree(card), QStringList{"own.vif"});
    // An empty SDM value in update.ini means no update date was recorded.
    EXPECT_EQ(GetPrivateProfileString("Update", "SDM", "", m_program + "update/update.ini"), "");
    // The status line and the last log row take only the first line of the message.
    EXPECT_EQ(dlg.ItemText(IDC_DEPLOY_STATUS), told.section(u'\n', 0, 0));
    EXPECT_EQ(Rows(dlg, IDC_DEPLOY_LOG).last(), told.section(u'\n', 0, 0) + "|");
    EXPECT_EQ(Rows(dlg, IDC_DEPLOY_TARGETS), QStringList{card + "|KEYS*"});
    EXPECT_EQ(dlg.ItemText(IDOK), LoadString(IDS_SD_START));
    EXPECT_TRUE(dlg.IsItemEnabled(IDCANCEL));
}

TEST_F(SdDialog, NoWorkerUnlessTheOperatorConfirms)
{
    const QString a = Card("a");
    ASSERT_TRUE(WriteFile(a + "x.txt", "x"));
    CSDMemoryUpgradeDlg dlg;
    // Erase mode is set before initialization, so the dialog starts with it.
    dlg.m_bErase = 1;
    dlg.EnsureInitialized();

    // Cancelling the maker dialog stops the start before any confirmation prompt.
    m_runner.handler = [](QDialog&) { return int(IDCANCEL); };
    dlg.OnStartStop();
    EXPECT_TRUE(m_prompter.shown.empty());

    m_runner.handler = [](QDialog&) { return int(IDOK); };
    // Answering no to the confirmation starts no worker, and the card keeps its file.
    m_prompter.answers = {IDNO};
    dlg.OnStartStop();
    EXPECT_FALSE(dlg.Run().Busy());
    EXPECT_EQ(Tree(a), QStringList{"x.txt"});
    // The button text is checked against a literal rather than LoadString.
    EXPECT_EQ(dlg.ItemText(IDOK), "开始");
}
