#include "deploy/keydatarecovery.h"

#include "deploy/ziparchive.h"
#include "framework/seams.h"
#include "keymodel/key.h"
#include "widgets/progressdlg.h"
#include "platform/edition.h"

#include "zipbuilder.h"
#include "ziptools.h"
#include "tests/support/fakes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <sys/stat.h>

using namespace vm;
using ziptest::ReadFile;
using ziptest::Tree;
using ziptest::WriteFile;

namespace {

class RecordingWaitWindow : public RecoveryWaitWindow {
public:
    QStringList events;
    void Open() override { events << "open"; }
    void EntryStarting(const QString& name) override { events << name; }
    void Close() override { events << "close"; }
};

ziptest::Entry ReadOnly(const QByteArray& name, const QByteArray& data)
{
    ziptest::Entry e;
    e.name = name;
    e.data = data;
    e.externalAttributes = 0100444u << 16;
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

bool Writable(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IWUSR);
}

class KeyDataRecovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_program));
    }
    void Archive(const QList<ziptest::Entry>& entries)
    {
        ASSERT_TRUE(WriteFile(m_program + "tolvik.lcf", ziptest::Build(entries).bytes));
    }

    QTemporaryDir m_dir;
    QString m_program = m_dir.filePath("program") + u'/';
};

} // namespace

TEST_F(KeyDataRecovery, FoldersAreMadeFilesWrittenAndLeftWritable)
{
    Archive({ReadOnly("model/Arvena/AV21.vif", "key AV21"), ReadOnly("readme.txt", "top"),
             Folder("blanks/SILCA/"), ReadOnly("model\\Borsk\\BK10.vif", "key BK10")});
    RecordingWaitWindow wait;
    RecoverKeyDataInto(m_program, wait);

    EXPECT_EQ(Tree(m_program), (QStringList{"blanks/", "blanks/SILCA/", "model/", "model/Arvena/",
                                            "model/Arvena/AV21.vif", "model/Borsk/", "model/Borsk/BK10.vif",
                                            "readme.txt", "tolvik.lcf"}));
    EXPECT_EQ(ReadFile(m_program + "model/Arvena/AV21.vif"), "key AV21");
    EXPECT_EQ(ReadFile(m_program + "readme.txt"), "top");
    for (const QString f : {"model/Arvena/AV21.vif", "readme.txt", "model/Borsk/BK10.vif"})
        EXPECT_TRUE(Writable(m_program + f)) << f.toStdString();
    EXPECT_EQ(wait.events, (QStringList{"open", "model/Arvena/AV21.vif", "readme.txt", "blanks/SILCA/",
                                        "model\\Borsk\\BK10.vif", "close"}));
    EXPECT_EQ(g_nLastZipResult, 0);
}

// Java's archivers list the folders first, each marked only by its name's
// last "/" (a DOS host, no attributes): they are folders, and every file
// below them comes back.
TEST_F(KeyDataRecovery, FoldersMarkedOnlyByTheirNameComeFirst)
{
    QList<ziptest::Entry> entries;
    for (const QByteArray name : {"model/", "model/Arvena/", "model/Arvena/AV21.vif", "model/Arvena/AV30.vif"}) {
        ziptest::Entry e;
        e.name = name;
        e.data = name.endsWith('/') ? QByteArray() : name;
        e.host = 0;
        e.externalAttributes = 0;
        entries << e;
    }
    Archive(entries);
    RecordingWaitWindow wait;
    RecoverKeyDataInto(m_program, wait);

    EXPECT_EQ(Tree(m_program), (QStringList{"model/", "model/Arvena/", "model/Arvena/AV21.vif",
                                            "model/Arvena/AV30.vif", "tolvik.lcf"}));
    EXPECT_EQ(ReadFile(m_program + "model/Arvena/AV30.vif"), "model/Arvena/AV30.vif");
}

TEST_F(KeyDataRecovery, UnsafeNamesTouchNothing)
{
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("outside")));
    Archive({ReadOnly("model/../../outside/x.vif", "bad"), ReadOnly("model/../../x.vif", "bad"),
             ReadOnly("/abs.vif", "bad"), ReadOnly("C:x.vif", "bad"), ReadOnly("model/a.vif", "good")});
    RecordingWaitWindow wait;
    RecoverKeyDataInto(m_program, wait);

    EXPECT_EQ(Tree(m_dir.path()), (QStringList{"outside/", "program/", "program/model/", "program/model/a.vif",
                                               "program/tolvik.lcf"}));
    EXPECT_EQ(wait.events, (QStringList{"open", "model/a.vif", "close"}));
}

TEST_F(KeyDataRecovery, WithoutTheArchiveOnlyTheWaitWindowComesAndGoes)
{
    RecordingWaitWindow wait;
    g_nLastZipResult = 0;
    RecoverKeyDataInto(m_program, wait);
    EXPECT_EQ(wait.events, (QStringList{"open", "close"}));
    EXPECT_EQ(Tree(m_program), QStringList());
    EXPECT_EQ(g_nLastZipResult, int(ZIP_ERR_ARGUMENT));

    // A file that is no archive is named, and writes nothing.
    ASSERT_TRUE(WriteFile(m_program + "tolvik.lcf", "damaged"));
    wait.events.clear();
    test::ScriptedPrompter prompter;
    SeamScope<Prompter> seam(&prompter);
    RecoverKeyDataInto(m_program, wait);
    EXPECT_TRUE(wait.events.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(m_program + "tolvik.lcf is not a key data archive"));
    EXPECT_EQ(Tree(m_program), QStringList{"tolvik.lcf"});
}

TEST_F(KeyDataRecovery, AnEntryThatCannotBeWrittenIsPassedOver)
{
    // A file where the archive has a folder level: nothing below it can be
    // made, the walk goes on.
    ASSERT_TRUE(WriteFile(m_program + "model", "a file"));
    Archive({ReadOnly("model/Arvena/AV21.vif", "key"), ReadOnly("blanks/b.vif", "blank")});
    RecordingWaitWindow wait;
    RecoverKeyDataInto(m_program, wait);
    EXPECT_EQ(Tree(m_program), (QStringList{"blanks/", "blanks/b.vif", "model", "tolvik.lcf"}));
    EXPECT_EQ(ReadFile(m_program + "model"), "a file");
}

TEST_F(KeyDataRecovery, NamesBesideTheProgramAreOneWhateverTheirCase)
{
    ASSERT_TRUE(QDir().mkpath(m_program + "Model/ARVENA"));
    ASSERT_TRUE(WriteFile(m_program + "Model/ARVENA/av21.VIF", "old"));
    ASSERT_TRUE(WriteFile(m_program + "TOLVIK.LCF", ziptest::Build({ReadOnly("model/Arvena/AV21.vif", "new")}).bytes));
    EXPECT_FALSE(KeyDataMissing(m_program));
    RecordingWaitWindow wait;
    RecoverKeyDataInto(m_program, wait);
    EXPECT_EQ(Tree(m_program), (QStringList{"Model/", "Model/ARVENA/", "Model/ARVENA/av21.VIF", "TOLVIK.LCF"}));
    EXPECT_EQ(ReadFile(m_program + "Model/ARVENA/av21.VIF"), "new");
}

// Each folder is read once for the whole recovery: what earlier entries made
// is found by the later ones whatever their case, as what was there before.
TEST_F(KeyDataRecovery, LaterEntriesFindWhatEarlierOnesMadeWhateverTheirCase)
{
    ASSERT_TRUE(QDir().mkpath(m_program + "Blanks"));
    ASSERT_TRUE(WriteFile(m_program + "Blanks/B.vif", "old"));
    Archive({ReadOnly("model/Arvena/a.vif", "a"), ReadOnly("MODEL/ARVENA/b.vif", "b"),
             ReadOnly("Model/arvena/A.VIF", "a2"), ReadOnly("blanks/b.VIF", "new"), Folder("model/arvena/Empty/"),
             ReadOnly("MODEL/ARVENA/EMPTY/c.vif", "c")});
    RecordingWaitWindow wait;
    RecoverKeyDataInto(m_program, wait);
    EXPECT_EQ(Tree(m_program), (QStringList{"Blanks/", "Blanks/B.vif", "model/", "model/Arvena/", "model/Arvena/Empty/",
                                            "model/Arvena/Empty/c.vif", "model/Arvena/a.vif", "model/Arvena/b.vif",
                                            "tolvik.lcf"}));
    EXPECT_EQ(ReadFile(m_program + "model/Arvena/a.vif"), "a2");
    EXPECT_EQ(ReadFile(m_program + "Blanks/B.vif"), "new");
    for (const QString f : {"model/Arvena/a.vif", "model/Arvena/b.vif", "Blanks/B.vif"})
        EXPECT_TRUE(Writable(m_program + f)) << f.toStdString();
}

TEST_F(KeyDataRecovery, KeyDataIsMissingWhenNothingIsNamedModel)
{
    EXPECT_TRUE(KeyDataMissing(m_program));
    ASSERT_TRUE(QDir().mkpath(m_program + "models"));
    EXPECT_TRUE(KeyDataMissing(m_program));
    ASSERT_TRUE(WriteFile(m_program + "MODEL", ""));
    EXPECT_FALSE(KeyDataMissing(m_program));
}

namespace {

// The wait window as the launchers show it, looked at while an entry is
// being written.
class WatchedWaitWindow : public ProgressDlgWaitWindow {
public:
    QStringList shownTexts;
    void EntryStarting(const QString& name) override
    {
        ProgressDlgWaitWindow::EntryStarting(name);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<CProgressDlg*>(w); dlg && dlg->isVisible())
                shownTexts << dlg->ItemText(CProgressDlg::IDC_MESSAGE);
    }
};

int OpenWaitWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<CProgressDlg*>(w) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(KeyDataRecovery, TheWaitWindowShowsTheEditionsTexts)
{
    Archive({ReadOnly("model/a.vif", "a"), ReadOnly("model/b.vif", "b")});
    {
        WatchedWaitWindow wait;
        RecoverKeyDataInto(m_program, wait);
        EXPECT_EQ(wait.shownTexts, (QStringList{"Recovering Key Data...wait...", "Recovering Key Data...wait..."}));
    }
    {
        EditionScope handheld(Edition::Handheld);
        WatchedWaitWindow wait;
        RecoverKeyDataInto(m_program, wait);
        EXPECT_EQ(wait.shownTexts, (QStringList{"model/a.vif is being recorved...", "model/b.vif is being recorved..."}));
        EXPECT_EQ(ProgressDlgWaitWindow::WaitText(), "Recovering Key Profile...\nPlease, wait...");
    }
    EXPECT_EQ(OpenWaitWindows(), 0);

    QDir(m_program + "model").removeRecursively();
    RecoverKeyData(m_program);
    EXPECT_EQ(ReadFile(m_program + "model/b.vif"), "b");
    EXPECT_EQ(OpenWaitWindows(), 0);
}

TEST(KeyDataArchive, TheBuildsArchiveRestoresTheSampleKeyData)
{
    const QString built = QStringLiteral(VM_PROGRAM_FOLDER);
    const QString packed = QStringLiteral(VM_KEYDATA_FOLDER); // what the build put into the archive
    ASSERT_TRUE(QFile::exists(built + "tolvik.lcf"));
    QTemporaryDir dir;
    const QString program = dir.path() + u'/';
    ASSERT_TRUE(QFile::copy(built + "tolvik.lcf", program + "tolvik.lcf"));
    EXPECT_TRUE(KeyDataMissing(program));

    RecordingWaitWindow wait;
    RecoverKeyDataInto(program, wait);
    EXPECT_FALSE(KeyDataMissing(program));
    QStringList restored = Tree(program);
    restored.removeAll("tolvik.lcf");
    EXPECT_EQ(restored, Tree(packed));
    EXPECT_GT(restored.filter(".vif").size(), 10);
    for (const QString& path : restored) {
        if (!path.endsWith(u'/')) {
            EXPECT_EQ(ReadFile(program + path), ReadFile(packed + path)) << path.toStdString();
        }
    }
    // The handheld recovers from the same archive: it reads every key in
    // it, dimple keys (which it reads no later form of) too.
    EditionScope handheld(Edition::Handheld);
    std::set<int> types;
    for (const QString& path : restored.filter(".vif")) {
        const std::unique_ptr<CKey> key = CKey::LoadFromFile(program + path);
        EXPECT_NE(key, nullptr) << path.toStdString();
        if (key)
            types.insert(key->m_nType);
    }
    EXPECT_EQ(types.size(), 10u);
}

// What the files of a recovery take in all, as their entries declare it
// (no entry is written past that), is checked before anything is written:
// an archive that would take more than the cap writes nothing and the
// operator is told; one that fits is written whole.
TEST_F(KeyDataRecovery, AnArchiveThatWouldPassTheCapWritesNothing)
{
    Archive({ReadOnly("model/a.vif", QByteArray(600, 'a')), Folder("model/empty/"),
             ReadOnly("model/b.vif", QByteArray(400, 'b')), ReadOnly("../outside.vif", QByteArray(5000, 'x'))});
    for (const qint64 cap : {qint64(999), qint64(1000)}) {
        SCOPED_TRACE(cap);
        test::ScriptedPrompter prompter;
        SeamScope<Prompter> seam(&prompter);
        RecordingWaitWindow wait;
        EXPECT_EQ(RecoverKeyDataInto(m_program, wait, cap), cap >= 1000);
        if (cap < 1000) {
            EXPECT_EQ(Tree(m_program), QStringList{"tolvik.lcf"});
            EXPECT_TRUE(wait.events.isEmpty());
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_TRUE(prompter.shown[0].text.contains(m_program + "tolvik.lcf"));
        } else {
            EXPECT_EQ(Tree(m_program), (QStringList{"model/", "model/a.vif", "model/b.vif", "model/empty/",
                                                    "tolvik.lcf"}));
            EXPECT_TRUE(prompter.shown.empty());
        }
    }
}

// The operator is told what the whole archive would take, not the part
// counted until the cap was passed: three entries declaring 1 MiB each
// against a cap of 1.5 MiB.
TEST_F(KeyDataRecovery, ARefusalNamesWhatTheWholeArchiveWouldTake)
{
    QList<ziptest::Entry> entries;
    for (const char* name : {"model/a.vif", "model/b.vif", "model/c.vif"}) {
        ziptest::Entry e = ReadOnly(name, "key");
        e.declaredSize = 1u << 20;
        entries.push_back(e);
    }
    Archive(entries);
    test::ScriptedPrompter prompter;
    SeamScope<Prompter> seam(&prompter);
    RecordingWaitWindow wait;
    EXPECT_FALSE(RecoverKeyDataInto(m_program, wait, qint64(3) << 19));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "The key data in " + m_program +
                                          "tolvik.lcf would take 3.0 MB, more than the 1.5 MB the disk has room for "
                                          "or key data take.\r\nNothing was recovered; the file is left as it is.");
    EXPECT_EQ(Tree(m_program), QStringList{"tolvik.lcf"});
}

// A pipe in the archive's place is refused, not waited on.
TEST_F(KeyDataRecovery, APipeInTheArchivesPlaceIsRefused)
{
    const QByteArray pipe = QFile::encodeName(m_program + "tolvik.lcf");
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    test::ScriptedPrompter prompter;
    SeamScope<Prompter> seam(&prompter);
    RecordingWaitWindow wait;
    EXPECT_FALSE(RecoverKeyDataInto(m_program, wait));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains(m_program + "tolvik.lcf"));
    EXPECT_EQ(Tree(m_program), QStringList{"tolvik.lcf"});
}

TEST(KeyDataRecoveryCap, KeyDataTakeSixteenTimesTheArchiveAndLeaveTheDiskItsReserve)
{
    constexpr qint64 MiB = qint64(1) << 20;
    constexpr qint64 plenty = qint64(1) << 50;
    const struct {
        qint64 archive, free, cap;
    } cases[] = {
        {1 * MiB, plenty, 64 * MiB},        // a small archive still gets the least cap
        {100 * MiB, plenty, 1600 * MiB},    // sixteen times the archive
        {1 * MiB, 100 * MiB, 36 * MiB},     // the free room less the 64 MiB reserve
        {1 * MiB, 10 * MiB, 0},             // no room at all
        {qint64(1) << 62, plenty, plenty - 64 * MiB}, // no overflow on a huge size
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecoveryCap(c.archive, c.free), c.cap) << c.archive << " " << c.free;
}

// An archive that cannot be key data is named with what is wrong with it,
// and nothing is written: bytes that are no archive, a file larger than key
// data archives are (a sparse 2 GiB, read no further), an archive whose
// entry declares all a ZIP's 4 GiB field holds, and one whose second entry
// cannot be read (its local header damaged: the first is not written
// either).
TEST_F(KeyDataRecovery, AnUnusableArchiveIsNamedWithWhatIsWrongAndNothingIsWritten)
{
    ziptest::Entry huge = ReadOnly("model/huge.vif", "key");
    huge.declaredSize = 0xFFFFFFFFu;
    QByteArray random(64 * 1024, '\0');
    quint32 seed = 48;
    for (char& c : random) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    ziptest::Archive damaged = ziptest::Build({ReadOnly("model/a.vif", "key"), ReadOnly("model/b.vif", "key")});
    damaged.bytes[damaged.localHeaders[1]] = 'X';
    const QString archive = m_program + "tolvik.lcf";
    const QString kept = "\r\nNothing was recovered; the file is left as it is.";
    const struct Case {
        const char* what;
        std::function<bool()> make;
        QString says;
    } cases[] = {
        {"random bytes", [&] { return WriteFile(archive, random); },
         archive + " is not a key data archive: it holds no list of entries that can be read." + kept},
        {"a sparse 2 GiB",
         [&] {
             QFile f(archive);
             return f.open(QIODevice::WriteOnly) && f.resize(qint64(2) << 30);
         },
         archive + " is 2048.0 MB, larger than a key data archive can be (1024.0 MB)." + kept},
        {"an entry declaring 4 GiB",
         [&] { return WriteFile(archive, ziptest::Build({ReadOnly("model/a.vif", "key"), huge}).bytes); },
         "The key data in " + archive + " would take 4096.0 MB, more than the 64.0 MB the disk has room for or key "
                                        "data take." + kept},
        {"a damaged entry", [&] { return WriteFile(archive, damaged.bytes); },
         archive + " is damaged: entry 2 of 2 cannot be read." + kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(archive);
        ASSERT_TRUE(c.make());
        test::ScriptedPrompter prompter;
        SeamScope<Prompter> seam(&prompter);
        RecordingWaitWindow wait;
        EXPECT_FALSE(RecoverKeyDataInto(m_program, wait, kKeyDataLeastCap));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, c.says);
        EXPECT_EQ(Tree(m_program), QStringList{"tolvik.lcf"});
        EXPECT_TRUE(wait.events.isEmpty());
    }
}
