#include "deploy/sdupgradeworker.h"

#include "deploy/datestamp.h"
#include "deploy/entrylist.h"
#include "deploy/foldertree.h"
#include "deploy/makerfilter.h"
#include "deploy/packagesignature.h"
#include "deploy/removabledrives.h"
#include "deploy/utf16text.h"
#include "deploy/workerrun.h"
#include "framework/privateprofile.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "tests/support/fakes.h"

#include "deployrun.h"
#include "recordingview.h"
#include "scratchvolume.h"
#include "zipbuilder.h"
#include "ziptools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vm;
using deploytest::RecordingView;
using ziptest::ReadFile;
using ziptest::Tree;
using ziptest::WriteFile;

namespace {

using SdView = deploytest::SdTestView;

ziptest::Entry File(const QByteArray& name, const QByteArray& data, unsigned mode = 0100644u)
{
    ziptest::Entry e;
    e.name = name;
    e.data = data;
    e.externalAttributes = mode << 16;
    return e;
}

ziptest::Entry Folder(const QByteArray& name)
{
    ziptest::Entry e;
    e.name = name;
    e.method = 0;
    e.externalAttributes = (040755u << 16) | 0x10;
    return e;
}

QString Text(int id) { return LoadString(id); }

bool Writable(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IWUSR);
}

using Drives = deploytest::TestDrives;

class SdUpgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_update));
        Profile::UseFile(m_dir.filePath("profile.ini"));
        m_keys = MakeSigningKeyPair();
        ASSERT_TRUE(WriteFile(m_program + "package.pub", m_keys.publicKey));
        m_job.updateFolder = m_update;
        m_job.programFolder = m_program;
        m_job.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }

    // A card the operator put in and selected.
    QString Card(const QString& name)
    {
        const QString root = m_dir.filePath(name) + u'/';
        EXPECT_TRUE(QDir().mkpath(root));
        m_view.selected << root;
        m_drives.drives.push_back({root, name});
        return root;
    }
    void Package(const QList<ziptest::Entry>& entries, const QByteArray& secretKey = {})
    {
        const QString path = m_update + "sdm_update.lcf";
        ASSERT_TRUE(WriteFile(path, ziptest::Build(entries).bytes));
        ASSERT_TRUE(WriteFile(SignaturePath(path), SignFile(path, secretKey.isEmpty() ? m_keys.secretKey : secretKey)));
    }
    void OldList(const QStringList& lines)
    {
        ASSERT_TRUE(WriteFile(m_update + "sdm_update.old", EncodeUtf16Le(lines.join(u'\n') + u'\n')));
    }
    QStringList ListWritten() { return ReadEntryList(m_update + "sdm_update.old"); }
    QString Stamp() { return GetPrivateProfileString("Update", "SDM", "", m_update + "update.ini"); }
    int Run()
    {
        SeamScope<Prompter> p(&m_prompter);
        SeamScope<Sleeper> s(&m_sleeper);
        SeamScope<RemovableDriveSource> d(&m_drives);
        return SdUpgradeThreadProc(m_view, m_job, m_run);
    }
    QStringList Boxes()
    {
        QStringList texts;
        for (const auto& b : m_prompter.shown)
            texts << b.text;
        return texts;
    }

    QTemporaryDir m_dir;
    QString m_program = m_dir.filePath("program") + u'/';
    QString m_update = m_program + "update/";
    SigningKeyPair m_keys;
    SdUpgradeJob m_job;
    WorkerRun m_run;
    SdView m_view;
    Drives m_drives;
    test::ScriptedPrompter m_prompter;
    test::RecordingSleeper m_sleeper;
};

} // namespace

TEST_F(SdUpgrade, EveryCardIsCleanedAndWrittenInTurn)
{
    Package({Folder("model/"), File("model/Arvena/AV21.vif", "av21", 0100444u), File("mat.ini", "m")});
    OldList({"model/old.vif", "gone.vif"});
    QStringList cards;
    for (const char* name : {"cardA", "cardB", "cardC"}) {
        cards << Card(name);
        ASSERT_TRUE(QDir().mkpath(cards.last() + "model/empty"));
        ASSERT_TRUE(WriteFile(cards.last() + "model/old.vif", "old"));
        ASSERT_TRUE(WriteFile(cards.last() + "own.txt", "kept"));
    }

    EXPECT_EQ(Run(), 1);

    // The first card is cleaned by the list of the previous run; the others
    // by the list the card before them left, which names what it wrote.
    EXPECT_EQ(Tree(cards[0]), (QStringList{"mat.ini", "model/", "model/Arvena/", "model/Arvena/AV21.vif", "own.txt"}));
    for (const QString& card : {cards[1], cards[2]})
        EXPECT_EQ(Tree(card), (QStringList{"mat.ini", "model/", "model/Arvena/", "model/Arvena/AV21.vif",
                                           "model/old.vif", "own.txt"}));
    for (const QString& card : cards)
        EXPECT_TRUE(Writable(card + "model/Arvena/AV21.vif"));
    EXPECT_EQ(m_view.deselected, cards);
    EXPECT_EQ(ListWritten(), (QStringList{"model/Arvena/AV21.vif", "mat.ini"}));
    EXPECT_TRUE(ParseDateStamp(Stamp(), m_job.locale).valid);
    EXPECT_EQ(Boxes(), QStringList{Text(IDS_SD_COMPLETED)});
    // Each listed file gets its row, also one that is gone.
    EXPECT_EQ(m_view.logged.count(cards[0] + "model/old.vif|" + Text(IDS_DEPLOY_DELETED)), 1);
    EXPECT_EQ(m_view.logged.count(cards[0] + "gone.vif|" + Text(IDS_DEPLOY_DELETED)), 1);
    EXPECT_EQ(m_view.logged.count(cards[1] + "model/Arvena/AV21.vif|" + Text(IDS_DEPLOY_DELETED)), 1);
    // Each card's files are written first, the old ones deleted after.
    EXPECT_EQ(m_view.logged.mid(0, 2), (QStringList{"model/Arvena/AV21.vif|" + Text(IDS_DEPLOY_DONE),
                                                    "mat.ini|" + Text(IDS_DEPLOY_DONE)}));
    EXPECT_EQ(m_view.Rows().last(), Text(IDS_DEPLOY_DONE) + "|");
    EXPECT_EQ(m_sleeper.Pauses(), (std::vector<int>{1500, 1500, 1500}));
    // Nothing of the run is left beside the card's files.
    for (const QString& card : cards)
        EXPECT_EQ(Tree(card).filter(".sdm_update").size(), 0);
    EXPECT_FALSE(m_view.progressShown);
    EXPECT_TRUE(m_view.enabled[IDCANCEL]);
    EXPECT_EQ(m_view.texts[IDOK], Text(IDS_SD_START));
    EXPECT_EQ(m_view.statusLines.last(), Text(IDS_DEPLOY_DONE));
    EXPECT_FALSE(m_run.Busy());
}

// A card stopped halfway is left as it was: its new files are all written
// before any is switched in.
TEST_F(SdUpgrade, StopDuringTheSecondCardLeavesItAndTheThirdAsTheyWere)
{
    Package({File("a.vif", "a"), File("_startup", "marker"), File("b.vif", "b")});
    const QString first = Card("cardA"), second = Card("cardB"), third = Card("cardC");
    ASSERT_TRUE(WriteFile(second + "a.vif", "old a"));
    ASSERT_TRUE(WriteFile(third + "keep.txt", "untouched"));
    int writes = 0;
    m_view.onRow = [&](const QString& name) {
        if (name == "_startup" && ++writes == 2)
            m_run.RequestStop();
    };

    Run();

    EXPECT_EQ(Tree(first), (QStringList{"a.vif", "b.vif"}));
    EXPECT_EQ(Tree(second), QStringList{"a.vif"});
    EXPECT_EQ(ReadFile(second + "a.vif"), "old a");
    EXPECT_EQ(Tree(third), QStringList{"keep.txt"});
    EXPECT_EQ(m_view.deselected, QStringList{first});
    EXPECT_EQ(Boxes(), QStringList{Text(IDS_SD_CANCELLED)});
    EXPECT_EQ(m_view.statusLines.last(), Text(IDS_DEPLOY_CANCELLED));
    EXPECT_EQ(m_view.Rows().last(), Text(IDS_SD_CANCELLED) + "|");
    // The list still names what the first card holds.
    EXPECT_EQ(ListWritten(), (QStringList{"a.vif", "_startup", "b.vif"}));
    EXPECT_FALSE(m_run.StopRequested());
}

TEST_F(SdUpgrade, StartupMarkerStaysOnlyWhereThereWasOne)
{
    Package({File("_startup", "from the package"), File("a.vif", "a")});
    const QString without = Card("without"), with = Card("with");
    ASSERT_TRUE(WriteFile(with + "_STARTUP", "own"));
    m_job.erase = true;
    // Erasing takes the card's own marker too; it counted before the clean-up.
    Run();
    EXPECT_EQ(Tree(without), QStringList{"a.vif"});
    EXPECT_EQ(Tree(with), (QStringList{"_startup", "a.vif"}));
    EXPECT_EQ(ReadFile(with + "_startup"), "from the package");
}

TEST_F(SdUpgrade, EraseModeEmptiesTheCardButNothingBeyondIt)
{
    Package({File("model/a.vif", "a")});
    const QString card = Card("card");
    const QString outside = m_dir.filePath("outside") + u'/';
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(WriteFile(outside + "precious.txt", "p"));
    ASSERT_TRUE(QDir().mkpath(card + "deep/er/still"));
    ASSERT_TRUE(WriteFile(card + "deep/er/still/x.bin", "x"));
    ASSERT_TRUE(WriteFile(card + "ro.txt", "r"));
    ASSERT_TRUE(QFile::setPermissions(card + "ro.txt", QFileDevice::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(card + "deep/er", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ASSERT_TRUE(QFile::link(outside, card + "link"));
    m_job.erase = true;

    Run();

    EXPECT_EQ(Tree(card), (QStringList{"model/", "model/a.vif"}));
    EXPECT_EQ(Tree(outside), QStringList{"precious.txt"});
    EXPECT_EQ(m_sleeper.Pauses(), std::vector<int>{});
}

// Another volume mounted below the card (a second card reader's folder) is
// not the card's: erasing the card leaves it and its files alone.
TEST_F(SdUpgrade, EraseModeLeavesAVolumeMountedBelowTheCardAlone)
{
    if (!deploytest::ScratchVolume::CanMount())
        GTEST_SKIP() << "no volumes of this process's own here";
    const QString card = Card("card");
    deploytest::ScratchVolume inner;
    ASSERT_TRUE(inner.Mount(card + "other", 256 * 1024));
    ASSERT_TRUE(QDir().mkpath(card + "other/model"));
    ASSERT_TRUE(WriteFile(card + "other/model/keep.vif", "another volume's"));
    ASSERT_TRUE(WriteFile(card + "old.vif", "old"));
    Package({File("model/a.vif", "a")});
    m_job.erase = true;
    Run();
    EXPECT_EQ(Boxes(), QStringList{Text(IDS_SD_COMPLETED)});
    EXPECT_EQ(Tree(card), (QStringList{"model/", "model/a.vif", "other/", "other/model/", "other/model/keep.vif"}));
    EXPECT_EQ(ReadFile(card + "other/model/keep.vif"), "another volume's");
}

TEST_F(SdUpgrade, MakersTheOperatorDoesNotUseAreNeitherWrittenNorListed)
{
    Package({File("model/Ilco/x.vif", "x"), File("blanks/SILCA-ilco.vif", "y"), File("model/jma/z.vif", "z"),
             File("model/Silca/s.vif", "s")});
    const QString card = Card("card");
    m_job.makers.ilco = false;
    Run();
    EXPECT_EQ(Tree(card), (QStringList{"model/", "model/Silca/", "model/Silca/s.vif", "model/jma/", "model/jma/z.vif"}));
    EXPECT_EQ(ListWritten(), (QStringList{"model/jma/z.vif", "model/Silca/s.vif"}));
}

// Names stored with "\" between their levels, as DOS archivers write them,
// land in their folders and are listed as stored.
TEST_F(SdUpgrade, NamesWithBackslashesLandInTheirFolders)
{
    Package({File("model\\Borsk\\BK10.vif", "bk10"), File("mat.ini", "m")});
    const QString card = Card("card");
    Run();
    EXPECT_EQ(Tree(card), (QStringList{"mat.ini", "model/", "model/Borsk/", "model/Borsk/BK10.vif"}));
    EXPECT_EQ(ReadFile(card + "model/Borsk/BK10.vif"), "bk10");
    EXPECT_EQ(ListWritten(), (QStringList{"model\\Borsk\\BK10.vif", "mat.ini"}));
    EXPECT_EQ(Boxes(), QStringList{Text(IDS_SD_COMPLETED)});
}

TEST_F(SdUpgrade, MakerFilterTable)
{
    struct Case {
        const char* name;
        FavoriteMakers makers;
        bool filtered;
    } cases[] = {
        {"model/a.vif", {false, false, false, false}, false},
        {"model/silca/a.vif", {false, true, true, true}, true},
        {"model/silca/a.vif", {true, false, true, true}, false},
        // Each maker named counts, not only the first.
        {"SILCA/ilco.vif", {true, false, true, true}, true},
        {"x/KeyLine/y.vif", {true, true, true, false}, true},
        {"x/jMa.vif", {true, true, false, true}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilteredByMaker(c.name, c.makers), c.filtered) << c.name;
}

TEST_F(SdUpgrade, UnsafeNamesInThePackageOrTheOldListTouchNothingOutsideTheCard)
{
    const QString card = Card("card");
    const QString outside = m_dir.filePath("outside") + u'/';
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(WriteFile(outside + "victim.txt", "v"));
    ASSERT_TRUE(QDir().mkpath(card + "model"));
    ASSERT_TRUE(WriteFile(card + "model/x", ""));
    OldList({"../outside/victim.txt", "model/../../outside/victim.txt", "/etc/hostname", "C:victim.txt"});
    Package({File("../outside/new.txt", "bad"), File("model/../../outside/new2.txt", "bad"),
             File("/tmp/abs.txt", "bad"), File("C:x.txt", "bad"), File("ok.txt", "good")});
    Run();
    EXPECT_EQ(Tree(outside), QStringList{"victim.txt"});
    EXPECT_EQ(Tree(card), (QStringList{"model/", "model/x", "ok.txt"}));
    EXPECT_EQ(ListWritten(), QStringList{"ok.txt"});
    EXPECT_EQ(m_view.logged.filter("victim").size(), 0);
}

// The SD-card package is taken only with a good signature by the
// installation's key, like the others.
TEST_F(SdUpgrade, APackageThatFailsItsSignatureChangesNoCard)
{
    const SigningKeyPair other = MakeSigningKeyPair();
    const QString card = Card("card");
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"no package", [&] { QFile::remove(m_update + "sdm_update.lcf"); }},
        {"no signature", [&] { QFile::remove(m_update + "sdm_update.lcf.sig"); }},
        {"changed",
         [&] { ASSERT_TRUE(WriteFile(m_update + "sdm_update.lcf", ziptest::Build({File("a.vif", "x")}).bytes)); }},
        {"other key", [&] { Package({File("a.vif", "new")}, other.secretKey); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Package({File("a.vif", "new")});
        c.make();
        ASSERT_TRUE(WriteFile(card + "a.vif", "old"));
        OldList({"a.vif"});
        m_prompter.shown.clear();
        m_view.selected = {card};
        for (const bool erase : {false, true}) {
            m_job.erase = erase;
            Run();
            EXPECT_EQ(Tree(card), QStringList{"a.vif"});
            EXPECT_EQ(ReadFile(card + "a.vif"), "old");
            EXPECT_EQ(ListWritten(), QStringList{"a.vif"});
            EXPECT_EQ(Stamp(), "");
            EXPECT_EQ(Boxes().last(), Text(IDS_SD_NOT_SIGNED));
            EXPECT_EQ(m_view.statusLines.last(), Text(IDS_SD_NOT_SIGNED).section(u'\n', 0, 0));
        }
    }
}

// An entry that does not decompress (a checksum that does not match) stops
// the card with the old files whole.
TEST_F(SdUpgrade, ADamagedEntryLeavesTheCardAsItWas)
{
    ziptest::Entry damaged = File("model/b.vif", "b");
    damaged.crc = 0x12345678u;
    Package({File("model/a.vif", "new a"), damaged, File("model/c.vif", "c")});
    const QString card = Card("card");
    ASSERT_TRUE(QDir().mkpath(card + "model"));
    ASSERT_TRUE(WriteFile(card + "model/a.vif", "old a"));
    OldList({"model/a.vif"});

    Run();

    EXPECT_EQ(Tree(card), (QStringList{"model/", "model/a.vif"}));
    EXPECT_EQ(ReadFile(card + "model/a.vif"), "old a");
    EXPECT_EQ(ListWritten(), QStringList{"model/a.vif"});
    EXPECT_EQ(Stamp(), "");
    EXPECT_EQ(Boxes(), QStringList{Text(IDS_DEPLOY_DAMAGED).arg("model/b.vif")});
    EXPECT_EQ(m_view.logged.filter("model/b.vif|" + Text(IDS_DEPLOY_FAILED)).size()
                  + m_view.Rows().filter("model/b.vif|" + Text(IDS_DEPLOY_FAILED)).size(),
              1);
}

// A card too small, a read-only card, a card filled while the package goes
// in, and a card pulled out halfway whose mount point stays: each ends with a
// message saying so, no stamp, the card's old files whole, and nothing
// written to the computer's own disk. Played through the probe, and on a
// real small volume too where this process may mount one.
TEST_F(SdUpgrade, FullReadOnlyAndPulledCardsStopWithTheOldFilesWhole)
{
    int n = 0;
    for (const deploytest::TroubleCase& c : deploytest::TroubleCases()) {
        SCOPED_TRACE(c.Name());
        const QString root = m_dir.filePath(QStringLiteral("card%1").arg(++n)) + u'/';
        deploytest::TroubledVolume volume(c, root);
        ASSERT_TRUE(volume.Ready());
        ASSERT_TRUE(QDir().mkpath(root + "model"));
        ASSERT_TRUE(WriteFile(root + "model/a.vif", "old a"));
        ASSERT_TRUE(WriteFile(root + "own.txt", "the operator's"));
        OldList({"model/a.vif"});
        const int bigSize = c.trouble == deploytest::Trouble::TooSmall ? 2 * 1024 * 1024 : 100 * 1024;
        Package({File("model/a.vif", "new a"), File("model/big.bin", ziptest::NoiseBytes(bigSize, unsigned(n))),
                 File("model/c.vif", "c")});
        ASSERT_TRUE(volume.Prepare());
        m_view = SdView();
        m_view.selected = {root};
        m_view.onRow = [&](const QString& name) {
            EXPECT_TRUE(name != "model/big.bin" || volume.Strike());
        };
        m_drives.drives = {{root, "CARD"}};
        m_prompter.shown.clear();

        Run();

        EXPECT_EQ(ReadFile(volume.Held() + "model/a.vif"), "old a");
        EXPECT_EQ(ReadFile(volume.Held() + "own.txt"), "the operator's");
        EXPECT_FALSE(QFile::exists(volume.Held() + "model/c.vif"));
        EXPECT_EQ(ListWritten(), QStringList{"model/a.vif"});
        EXPECT_EQ(Stamp(), "");
        ASSERT_EQ(Boxes().size(), 1u);
        const QString told = Boxes()[0];
        switch (c.trouble) {
        case deploytest::Trouble::TooSmall:
            EXPECT_TRUE(told.startsWith(Text(IDS_SD_NO_ROOM).section(u'%', 0, 0) + root)) << told.toStdString();
            break;
        case deploytest::Trouble::ReadOnly:
            EXPECT_EQ(told, Text(IDS_SD_CANNOT_WRITE).arg(root)) << told.toStdString();
            break;
        case deploytest::Trouble::FilledWhileWriting:
            EXPECT_EQ(told, Text(IDS_SD_CANNOT_WRITE).arg(root + "model/big.bin")) << told.toStdString();
            break;
        case deploytest::Trouble::PulledOut:
            EXPECT_EQ(told, Text(IDS_SD_REMOVED).arg(root)) << told.toStdString();
            // The mount point left behind lies on the computer's disk: nothing went there.
            EXPECT_TRUE(!c.real || Tree(root).isEmpty());
            break;
        }
        // The status line says what failed.
        EXPECT_EQ(m_view.statusLines.last(), told.section(u'\n', 0, 0));
        EXPECT_TRUE(m_view.deselected.isEmpty());
    }
}

// A card pulled out at any moment of a run, its switch too, and then put
// back: the next run on it rolls back what the cut switch left and leaves
// the card whole and new, with nothing of the runs beside its files.
TEST_F(SdUpgrade, ACardPulledAtAnyMomentIsWholeAfterTheNextRun)
{
    const QString root = m_dir.filePath("card") + u'/';
    deploytest::PullingVolume volume;
    volume.root = root;
    SeamScope<VolumeProbe> probe(&volume);
    Package({File("model/a.vif", "new a"), File("model/b.vif", "new b"), File("c.vif", "new c")});
    const QStringList whole{"c.vif", "model/", "model/a.vif", "model/b.vif", "own.txt"};
    int cutSwitches = 0, pullsTried = 0;
    for (int pullAt = 0;; ++pullAt) {
        SCOPED_TRACE(pullAt);
        QDir(root).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(root + "model"));
        ASSERT_TRUE(WriteFile(root + "model/a.vif", "old a"));
        ASSERT_TRUE(WriteFile(root + "model/old.vif", "old"));
        ASSERT_TRUE(WriteFile(root + "own.txt", "the operator's"));
        OldList({"model/a.vif", "model/old.vif"});
        m_drives.drives = {{root, "CARD"}};
        volume.looks = 0;
        volume.pullAt = pullAt;
        m_view = SdView();
        m_view.selected = {root};
        Run();
        const bool cut = volume.pulled;
        pullsTried += cut ? 1 : 0;
        if (QFile::exists(root + ".sdm_update.new.journal"))
            ++cutSwitches;
        volume.PutBack();
        if (!cut) {
            EXPECT_EQ(Tree(root), whole);
            break;
        }
        m_view = SdView();
        m_view.selected = {root};
        Run();
        EXPECT_EQ(Tree(root), whole);
        EXPECT_EQ(ReadFile(root + "model/a.vif"), "new a");
        EXPECT_EQ(ReadFile(root + "own.txt"), "the operator's");
        ASSERT_LT(pullAt, 2000);
    }
    EXPECT_GT(cutSwitches, 0);
    RecordProperty("runs_cut", pullsTried);
    RecordProperty("switches_cut", cutSwitches);
}

// Pulled once the new files are all in place, while the old ones are being
// deleted: the message says so, and the next run deletes what is left.
TEST_F(SdUpgrade, ACardPulledWhileItsOldFilesGoIsToldSo)
{
    const QString root = Card("card");
    deploytest::PlayedVolume volume;
    volume.root = root;
    SeamScope<VolumeProbe> probe(&volume);
    ASSERT_TRUE(WriteFile(root + "old.vif", "old"));
    OldList({"old.vif"});
    Package({File("new.vif", "new")});
    m_sleeper.onSleep = [&](int) { volume.pulled = true; };
    Run();
    EXPECT_EQ(Boxes(), QStringList{Text(IDS_SD_REMOVED_CLEANING).arg(root)});
    EXPECT_EQ(Stamp(), "");
    volume.pulled = false;
    m_sleeper.onSleep = nullptr;
    m_view = SdView();
    m_view.selected = {root};
    Run();
    EXPECT_EQ(Tree(root), QStringList{"new.vif"});
}

// In erase mode a card too full for the new data beside the old is erased
// first when the operator says so, and then written; told no, it is left as
// it was, with the message that there is no room.
TEST_F(SdUpgrade, EraseModeOffersToEraseFirstWhenTheOldDataAreInTheWay)
{
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        const QString root = m_dir.filePath(answer == IDYES ? "yes" : "no") + u'/';
        ASSERT_TRUE(QDir().mkpath(root + "model"));
        ASSERT_TRUE(WriteFile(root + "model/old.bin", ziptest::NoiseBytes(300 * 1024, 1)));
        Package({File("model/new.bin", ziptest::NoiseBytes(200 * 1024, 2))});
        deploytest::SizedVolume volume;
        volume.root = root;
        volume.capacity = 450 * 1024;
        SeamScope<VolumeProbe> probe(&volume);
        m_job.erase = true;
        m_view = SdView();
        m_view.selected = {root};
        m_drives.drives = {{root, "CARD"}};
        m_prompter.shown.clear();
        m_prompter.answers = {answer};
        Run();
        ASSERT_GE(Boxes().size(), 2u);
        EXPECT_TRUE(Boxes()[0].startsWith(Text(IDS_SD_ERASE_FIRST).section(u'%', 0, 0) + root));
        if (answer == IDYES) {
            EXPECT_EQ(Tree(root), (QStringList{"model/", "model/new.bin"}));
            EXPECT_EQ(Boxes()[1], Text(IDS_SD_COMPLETED));
        } else {
            EXPECT_EQ(Tree(root), (QStringList{"model/", "model/old.bin"}));
            EXPECT_TRUE(Boxes()[1].startsWith(Text(IDS_SD_NO_ROOM).section(u'%', 0, 0) + root));
        }
    }
}

// A card erased first, as the operator agreed, and then filled while the
// new data go in: the box says what failed, and that the old data are gone,
// not that they stay.
TEST_F(SdUpgrade, AFailureAfterTheCardWasErasedFirstSaysTheOldDataAreGone)
{
    if (!deploytest::ScratchVolume::CanMount())
        GTEST_SKIP() << "no volumes of this process's own here";
    const QString root = m_dir.filePath("erased") + u'/';
    deploytest::ScratchVolume volume;
    ASSERT_TRUE(volume.Mount(root, 512 * 1024));
    ASSERT_TRUE(QDir().mkpath(root + "model"));
    ASSERT_TRUE(WriteFile(root + "model/old.bin", ziptest::NoiseBytes(300 * 1024, 1)));
    Package({File("model/a.vif", "a"), File("model/new.bin", ziptest::NoiseBytes(200 * 1024, 2)),
             File("model/c.vif", "c")});
    m_job.erase = true;
    m_view.selected = {root};
    m_drives.drives = {{root, "CARD"}};
    m_prompter.answers = {IDYES};
    m_view.onRow = [&](const QString& name) {
        if (name == "model/new.bin")
            volume.Fill();
    };
    Run();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_TRUE(Boxes()[0].startsWith(Text(IDS_SD_ERASE_FIRST).section(u'%', 0, 0) + root));
    EXPECT_EQ(Boxes()[1], Text(IDS_SD_CANNOT_WRITE).arg(root + "model/new.bin").section(u'\n', 0, 0) + u'\n'
                              + Text(IDS_SD_ERASED_BEFORE));
    QStringList left = Tree(root);
    left.removeAll("filler.bin");
    EXPECT_EQ(left, QStringList{});
    EXPECT_EQ(Stamp(), "");
}

// A card with room for the bytes but not for as many files and folders:
// not enough room, said before anything is written.
TEST_F(SdUpgrade, ACardOutOfFileEntriesIsToldThereIsNoRoom)
{
    if (!deploytest::ScratchVolume::CanMount())
        GTEST_SKIP() << "no volumes of this process's own here";
    const QString root = m_dir.filePath("entries") + u'/';
    deploytest::ScratchVolume volume;
    // The root, "model" and its file take three of the eight entries.
    ASSERT_TRUE(volume.Mount(root, 1024 * 1024, 8));
    ASSERT_TRUE(QDir().mkpath(root + "model"));
    ASSERT_TRUE(WriteFile(root + "model/a.vif", "old a"));
    QList<ziptest::Entry> entries;
    for (int i = 0; i < 6; ++i)
        entries << File("model/k" + QByteArray::number(i) + ".vif", "k");
    Package(entries);
    m_view.selected = {root};
    m_drives.drives = {{root, "CARD"}};
    Run();
    // Six files, the staged "model" folder, and the switch's own four.
    EXPECT_EQ(Boxes(), QStringList{Text(IDS_SD_NO_ENTRIES).arg(root, "11", "5")});
    EXPECT_EQ(Tree(root), (QStringList{"model/", "model/a.vif"}));
    EXPECT_EQ(ReadFile(root + "model/a.vif"), "old a");
}

TEST_F(SdUpgrade, PercentTable)
{
    EXPECT_EQ(DeploymentPercent(0, 1), "100%");
    EXPECT_EQ(DeploymentPercent(0, 3), "0%");
    EXPECT_EQ(DeploymentPercent(1, 3), "50%");
    EXPECT_EQ(DeploymentPercent(2, 3), "100%");
    EXPECT_EQ(DeploymentPercent(1, 7), "17%"); // 16.67 rounds up
    EXPECT_EQ(DeploymentPercent(1, 9), "13%"); // 12.5 rounds up
}

TEST(RemovableDrives, KernelFlagOfTheDeviceOrOfItsDisk)
{
    QTemporaryDir sys;
    const QString devices = sys.filePath("devices") + u'/';
    const QString block = sys.filePath("block");
    ASSERT_TRUE(QDir().mkpath(block));
    // Disks with their partitions as sub-folders; the class folder links to them.
    for (auto [disk, flag] : {std::pair{"sda", "0"}, {"sdb", "1"}}) {
        ASSERT_TRUE(QDir().mkpath(devices + disk + "/" + disk + "1"));
        ASSERT_TRUE(WriteFile(devices + disk + "/removable", QByteArray(flag) + "\n"));
        ASSERT_TRUE(WriteFile(devices + disk + "/" + disk + "1/partition", "1\n"));
        ASSERT_TRUE(QFile::link(devices + disk, block + "/" + disk));
        ASSERT_TRUE(QFile::link(devices + disk + "/" + disk + "1", block + "/" + disk + "1"));
    }
    EXPECT_FALSE(IsRemovableBlockDevice("/dev/sda", block));
    EXPECT_FALSE(IsRemovableBlockDevice("/dev/sda1", block));
    EXPECT_TRUE(IsRemovableBlockDevice("/dev/sdb", block));
    EXPECT_TRUE(IsRemovableBlockDevice("/dev/sdb1", block));
    EXPECT_TRUE(IsRemovableBlockDevice("/dev/mmcblk0p1", block));
    EXPECT_FALSE(IsRemovableBlockDevice("/dev/nvme0n1p1", block));
}
