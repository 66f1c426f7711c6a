/*
 * Tests for how key trees are built from folders and how keys turn into information lines.
 * Synchronous fills (Fill, FillKeyTree, FillSearchTree) serve as the reference for the background
 * fill (StartFill and KeyTreeFill), which adds items only while this thread's events are pumped.
 * Helpers flatten a tree into '/'-joined outlines or into file paths, and read Linux /proc
 * counters to check that an oversized file costs neither memory nor reads. Other tests check which
 * files become items, their images, their order, and how names, links and blank-maker folders are
 * handled.
 */
#include "keydb/keyinfo.h"
#include "keydb/keytree.h"
#include "keydb/keytreefill.h"
#include "framework/profile.h"
#include "platform/filenames.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/eventwait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

using vm::KeyTree;
using vm::test::KeyFolders;

namespace {

// Every item as the texts from the top joined by '/', in tree order.
void OutlineInto(const QStandardItem* item, const QString& prefix, QStringList& out)
{
    // Pre-order walk: each child's line is followed by its subtree with the line plus '/' as
    // prefix. For example, "1.Automobile" is followed by "1.Automobile/Arvena".
    for (int r = 0; r < item->rowCount(); ++r) {
        const QStandardItem* c = item->child(r);
        const QString line = prefix + c->text();
        out << line;
        OutlineInto(c, line + u'/', out);
    }
}

QStringList Outline(const KeyTree& tree)
{
    QStringList out;
    // An empty prefix keeps top-level lines free of a leading '/'.
    OutlineInto(tree.Model().invisibleRootItem(), {}, out);
    return out;
}

QStandardItem* Item(const KeyTree& tree, const QString& outlinePath)
{
    QStandardItem* at = tree.Model().invisibleRootItem();
    for (const QString& part : outlinePath.split(u'/')) {
        QStandardItem* next = nullptr;
        for (int r = 0; r < at->rowCount() && !next; ++r)
            if (at->child(r)->text() == part)
                next = at->child(r);
        if (!next)
            return nullptr;
        at = next;
    }
    return at;
}

void PathsInto(const KeyTree& tree, const QStandardItem* item, QStringList& out)
{
    // The file-system path of every item, in tree order; folder paths end with '/'.
    for (int r = 0; r < item->rowCount(); ++r) {
        out << tree.GetItemPath(item->child(r));
        PathsInto(tree, item->child(r), out);
    }
}

// The peak of this process's resident memory, from the last reset.
void ResetPeakMemory()
{
    // Writing "5" to clear_refs resets the peak resident size (VmHWM) to the current size.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The bytes this process has taken in through read() and its kin so far.
long long BytesRead()
{
    // rchar counts every byte passed through read-like calls, cached or not. It returns -1 when
    // the field is missing, which the caller asserts against.
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

long PeakMemoryKiB()
{
    // VmHWM is given in KiB; the result is -1 when the line is not found.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The synchronous tree `here` is the reference. Its paths must each be either found or still
// undecided at every step of the background fill, and the `absent` paths must never be found. The
// Ilco folder is left out by the filter. At the end, both trees must match in snapshot and in
// loaded-key count. `earlyAnswers` counts paths found while the fill was still running.
TEST(KeyTree, ABackgroundFillEndsAsAFillHereAndNeverSaysNotThereTooEarly)
{
    KeyFolders f;
    ASSERT_GT(vm::test::MakeKeyTree(f.Model(), 3000), 0);
    ASSERT_TRUE(f.Key(f.Model() + "Maker 03/Ilco/left out.vif"));
    ASSERT_TRUE(f.Key(f.Model() + "Maker 03/" + vm::FileNameFromBytes("Bad\xff") + "/K\xfe.vif"));
    vm::KeyTreeWalk walk;
    walk.folder = f.Model();
    walk.filter.ilco = false;
    walk.expandTopLevel = true;

    KeyTree here(f.Model());
    here.Fill(walk, nullptr);
    QStringList paths;
    PathsInto(here, here.Model().invisibleRootItem(), paths);
    const QStringList absent = {f.Model() + "Maker 03/Ilco/left out.vif", f.Model() + "Maker 01/K000012.vif",
                                f.Model() + "Maker 03/Ilco/"};

    KeyTree background(f.Model());
    int steps = 0;
    int earlyAnswers = 0;
    background.StartFill(walk, [&] {
        ++steps;
        // Whatever is there is placed for good; whatever is not is either
        // still awaited or truly absent.
        for (const QString& path : paths) {
            bool undecided = false;
            QStandardItem* item = background.FindItemByPath(path, &undecided);
            EXPECT_TRUE(item || undecided) << path.toStdString();
            if (item && background.IsFilling())
                ++earlyAnswers;
        }
        for (const QString& path : absent) {
            bool undecided = false;
            EXPECT_EQ(background.FindItemByPath(path, &undecided), nullptr) << path.toStdString();
        }
    });
    EXPECT_TRUE(background.IsFilling());
    // StartFill adds nothing by itself; items arrive only when this thread's events run.
    EXPECT_EQ(background.Model().rowCount(), 0) << "nothing is added before this thread runs its events";
    ASSERT_TRUE(vm::test::PumpUntil([&] { return !background.IsFilling(); }));
    EXPECT_GE(steps, 1);
    EXPECT_EQ(vm::test::TreeSnapshot(background), vm::test::TreeSnapshot(here));
    EXPECT_EQ(background.FilledKeys(), here.FilledKeys());
    // Stored as properties in the test's XML report.
    RecordProperty("steps", steps);
    RecordProperty("early_answers", earlyAnswers);
}

// The owner takes batches only when woken; a walk that ends while the owner
// is taking must still end with a wake that says so, or the tree fills for
// ever. Many short walks give that moment many chances.
TEST(KeyTreeFill, EveryWalkEndsWithAWakeThatSaysSoAndHandsOverEveryFolder)
{
    KeyFolders f;
    ASSERT_GT(vm::test::MakeKeyTree(f.Model(), 40), 0);
    vm::KeyTreeWalk walk;
    walk.folder = f.Model();
    std::size_t folders = 0;
    // A synchronous walk first counts the batches handed over; each run must then deliver exactly
    // that many.
    vm::WalkKeyFolders(walk, [&](vm::KeyTreeBatch&&) { return ++folders > 0; });
    ASSERT_GT(folders, 2u);

    for (int run = 0; run < 400; ++run) {
        // `fill` is declared outside the block so it outlives `owner`; Wait() then lets the fill's
        // thread finish before `owner` is destroyed at the block's end.
        std::unique_ptr<vm::KeyTreeFill> fill;
        std::size_t batches = 0;
        bool ended = false;
        {
            QObject owner;
            fill = std::make_unique<vm::KeyTreeFill>(walk, &owner, [&] {
                // Each wake takes everything queued so far. A wake may bring batches, the end of
                // the walk, or both.
                vm::KeyTreeFill::Taken taken = fill->Take();
                batches += taken.batches.size();
                ended = ended || taken.walkEnded;
            });
            ASSERT_TRUE(vm::test::PumpUntil([&] { return ended; })) << "run " << run;
            fill->Wait();  // its last wake is posted before the owner goes
        }
        EXPECT_EQ(batches, folders) << "run " << run;
    }
}

TEST(KeyTree, AKeyFileLargerThanAnyKeyIsLeftOutUnreadInConstantMemory)
{
    KeyFolders f;
    ASSERT_TRUE(f.Key(f.Model() + "small.vif"));
    QFile huge(f.Model() + "huge.vif");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // On file systems that support sparse files, resizing allocates no blocks, so the file is
    // large without using disk space.
    ASSERT_TRUE(huge.resize(qint64(3) << 30));  // sparse: costs no room, would cost 3 GiB read
    huge.close();

    ResetPeakMemory();
    const long before = PeakMemoryKiB();
    const long long readBefore = BytesRead();
    ASSERT_GE(readBefore, 0);
    KeyTree tree(f.Model());
    tree.FillKeyTree(f.Model(), nullptr, {});
    EXPECT_EQ(Outline(tree), QStringList{"small"});
    // The peak grows by less than 8 MiB while a 3 GiB file sits in the folder.
    EXPECT_LT(PeakMemoryKiB() - before, 8 * 1024);
    // Not even streamed through a small buffer: the sparse file would cost
    // gigabytes of reads.
    EXPECT_LT(BytesRead() - readBefore, 1 << 20);

    // The limit itself: a key of exactly that size is listed, one byte more is not.
    std::unique_ptr<CKey> key = CKey::CreateKeyOfType(CKey::TypeBitDouble);
    // The size of a key with no picture. Padding the picture with the difference gives a record of
    // exactly kMaxFileBytes.
    const qsizetype bare = CKey::SaveToBytes(*key).size();
    key->m_hPicture = QByteArray(qsizetype(CKey::kMaxFileBytes - bare), 'p');
    const QByteArray largest = CKey::SaveToBytes(*key);
    ASSERT_EQ(largest.size(), CKey::kMaxFileBytes);
    ASSERT_TRUE(QFile::remove(f.Model() + "huge.vif"));
    ASSERT_TRUE(WriteBytes(f.Model() + "largest.vif", largest));
    // One byte past the limit, so it is refused by its size even though the record inside is
    // whole.
    ASSERT_TRUE(WriteBytes(f.Model() + "over.vif", largest + 'x'));  // what follows the record is never read
    KeyTree limits(f.Model());
    limits.FillKeyTree(f.Model(), nullptr, {});
    EXPECT_EQ(Outline(limits), QStringList({"largest", "small"}));
}

TEST(KeyTree, NamesThatAreNotTextKeepTheirBytesAndShowAMark)
{
    KeyFolders f;
    const QString folder = vm::FileNameFromBytes("Bad\xff\xfe");
    const QString key = vm::FileNameFromBytes("Key\xfe.vif");
    ASSERT_TRUE(f.Key(f.Model() + folder + u'/' + key, CKey::TypeTibbe));
    ASSERT_TRUE(f.Key(f.Model() + folder + u'/' + vm::FileNameFromBytes("Key\xfd.vif"), CKey::TypeDimple));
    KeyTree tree(f.Model());
    tree.FillKeyTree(f.Model(), nullptr, {});
    ASSERT_EQ(Outline(tree), QStringList({"Bad\uFFFD\uFFFD", "Bad\uFFFD\uFFFD/Key\uFFFD",
                                          "Bad\uFFFD\uFFFD/Key\uFFFD"}));
    // Two names that show alike are two items, each leading to its own file.
    QStandardItem* top = tree.TopLevelItem(0);
    // Sorting puts the \xfd name first, so row 0 is the Dimple key and row 1 is the Tibbe key.
    // Each item's path keeps its own bytes and finds its own item again.
    for (int r = 0; r < 2; ++r) {
        QStandardItem* item = top->child(r);
        const QString path = tree.GetItemPath(item);
        EXPECT_EQ(vm::FileNameToBytes(path).mid(vm::FileNameToBytes(f.Model()).size()),
                  QByteArray("Bad\xff\xfe/Key") + (r == 0 ? "\xfd" : "\xfe") + ".vif");
        EXPECT_EQ(tree.FindItemByPath(path), item);
        const std::unique_ptr<CKey> loaded = CKey::LoadFromFile(path);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->m_nType, r == 0 ? CKey::TypeDimple : CKey::TypeTibbe);
    }
    EXPECT_EQ(tree.GetItemPath(top), f.Model() + folder + u'/');
}

// For each blank maker, the profile switch is read from "FavoriteBlankMaker". With no value
// written, every folder shows; "deep" matches both "deep" and "deeper". Once the switch is written
// as 0, a folder named after the maker in any case, at any depth, is dropped with everything below
// it. The top-level one is dropped too, but "<name> keys" stays because its name differs.
TEST(KeyTree, BlankMakerFolderIsLeftOutWithItsContentsAtEveryDepth)
{
    struct Case {
        const char* key;  // profile switch
        const char* folder;
    };
    const Case cases[] = {{"Silca", "SILCA"}, {"Ilco", "Ilco"}, {"JMA", "jma"}, {"KeyLine", "KeyLine"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        KeyFolders f;
        const QString name = QString::fromLatin1(c.folder);
        ASSERT_TRUE(f.Key(f.Model() + name + "/top.vif"));
        ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Arvena/" + name.toUpper() + "/deep.vif"));
        ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Arvena/" + name.toLower() + "/sub/deeper.vif"));
        ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/" + name + " keys/stays.vif"));
        ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Arvena/own.vif"));

        vm::Profile profile(f.ProfilePath());
        KeyTree shown(f.Model());
        shown.FillKeyTree(f.Model(), nullptr, vm::BlankMakerFilter::FromProfile(profile));
        EXPECT_EQ(Outline(shown).filter(QStringLiteral("deep")).size(), 2);
        EXPECT_TRUE(Outline(shown).contains(name + "/top"));

        profile.WriteInt("FavoriteBlankMaker", QString::fromLatin1(c.key).toLower(), 0);
        KeyTree filtered(f.Model());
        filtered.FillKeyTree(f.Model(), nullptr, vm::BlankMakerFilter::FromProfile(profile));
        EXPECT_EQ(Outline(filtered),
                  QStringList({"1.Automobile", "1.Automobile/Arvena", "1.Automobile/Arvena/own",
                               "1.Automobile/" + name + " keys", "1.Automobile/" + name + " keys/stays"}));
    }
}

TEST(KeyTree, ImagesFollowTheKeyTypeAndDamagedFilesAreLeftOut)
{
    KeyFolders f;
    // Expected image per type, by index. Types 2 to 5, 9, 10 and the unknown 42 share image 5;
    // types 6, 7 and 8 each get their own image.
    const int expected[] = {2, 2, 5, 5, 5, 5, 7, 6, 8, 5, 5, 5};
    const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 42};
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(f.Key(f.Model() + QStringLiteral("t%1.vif").arg(i, 2, 10, QChar(u'0')), types[i]));
    ASSERT_TRUE(f.Damaged(f.Model() + "damaged.vif"));
    // Emptied, so t00 is left out. The loop below therefore starts at 1.
    QFile::resize(f.Model() + "t00.vif", 0);
    ASSERT_TRUE(f.Key(f.Model() + "cut.vif"));
    // Three bytes short, so it fails to load and is left out.
    QFile::resize(f.Model() + "cut.vif", QFileInfo(f.Model() + "cut.vif").size() - 3);
    ASSERT_TRUE(f.Key(f.Model() + "notes.vif.txt"));   // holds "vif": tried, and it loads
    ASSERT_TRUE(f.Key(f.Model() + "plain.key"));        // no "vif": never tried
    ASSERT_TRUE(f.Key(f.Model() + "upper.VIF"));        // the extension is matched as written

    KeyTree tree(f.Model());
    tree.FillKeyTree(f.Model(), nullptr, {});
    // Only names containing lower-case "vif" are tried. notes.vif.txt loads, while plain.key and
    // upper.VIF never appear.
    QStringList texts = Outline(tree);
    EXPECT_EQ(texts, QStringList({"notes", "t01", "t02", "t03", "t04", "t05", "t06", "t07", "t08", "t09", "t10",
                                  "t11"}));
    for (int i = 1; i < 12; ++i) {
        const QStandardItem* item = Item(tree, QStringLiteral("t%1").arg(i, 2, 10, QChar(u'0')));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->data(vm::ImageRole).toInt(), expected[i]) << "type " << types[i];
        EXPECT_EQ(KeyTree::ItemData(item), vm::ItemKeyFile);
    }
    // Shown by its name up to the first dot, opened by its own file name.
    EXPECT_EQ(tree.GetItemPath(Item(tree, "notes")), f.Model() + "notes.vif.txt");
}

TEST(KeyTree, AFolderIsAFolderWhateverItsName)
{
    KeyFolders f;
    ASSERT_TRUE(f.Key(f.Model() + "old.vif/inside.vif"));
    ASSERT_TRUE(f.Key(f.Model() + "HU66.V2.vif"));
    KeyTree tree(f.Model());
    tree.FillKeyTree(f.Model(), nullptr, {});
    // "old.vif" is a directory, so it is a folder item. "HU66.V2.vif" shows only "HU66".
    ASSERT_EQ(Outline(tree), QStringList({"HU66", "old.vif", "old.vif/inside"}));
    const QStandardItem* folder = Item(tree, "old.vif");
    EXPECT_EQ(KeyTree::ItemData(folder), vm::ItemFolder);
    EXPECT_EQ(folder->data(vm::ImageRole).toInt(), vm::ImageFolder);
    EXPECT_EQ(tree.GetItemPath(folder), f.Model() + "old.vif/");
    EXPECT_EQ(tree.GetItemPath(Item(tree, "old.vif/inside")), f.Model() + "old.vif/inside.vif");
    EXPECT_EQ(tree.GetItemPath(Item(tree, "HU66")), f.Model() + "HU66.V2.vif");
}

TEST(KeyTree, SymbolicLinksAreNeverFollowed)
{
    KeyFolders f;
    ASSERT_TRUE(f.Key(f.Model() + "a/key.vif"));
    ASSERT_TRUE(QFile::link(f.Model(), f.Model() + "a/loop"));          // a folder link back up
    ASSERT_TRUE(QFile::link(f.Model() + "a/key.vif", f.Model() + "a/alias.vif"));
    ASSERT_TRUE(QFile::link(f.Blanks(), f.Model() + "outside"));
    KeyTree tree(f.Model());
    tree.FillKeyTree(f.Model(), nullptr, {});
    // The folder link, the file link and the link outside the tree all stay out; only the real
    // folder and file appear.
    EXPECT_EQ(Outline(tree), QStringList({"a", "a/key"}));
}

TEST(KeyTree, ItemsAreSortedWithoutRegardToCase)
{
    KeyFolders f;
    for (const char* name : {"b.vif", "C.vif", "a.vif", "Ab.vif"})
        ASSERT_TRUE(f.Key(f.Model() + "x/" + name));
    ASSERT_TRUE(f.Folder(f.Model() + "x/B folder"));
    KeyTree tree(f.Model());
    tree.FillKeyTree(f.Model(), nullptr, {});
    // Keys and folders are sorted together regardless of case, so "B folder" falls between "b" and
    // "C".
    EXPECT_EQ(Outline(tree), QStringList({"x", "x/a", "x/Ab", "x/b", "x/B folder", "x/C"}));
}

TEST(KeyTree, PathsAndFindingItems)
{
    KeyFolders f;
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Arvena/HU66.vif"));
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Arvena/HU66R.vif"));
    ASSERT_TRUE(f.Key(f.Model() + "1.Automobile/Borsk/AHU66.vif"));
    ASSERT_TRUE(f.Key(f.Model() + "2.Moto/HU66.vif"));
    KeyTree tree(f.Model());
    tree.FillKeyTree(f.Model(), nullptr, {});

    for (const QString& outline : Outline(tree)) {
        QStandardItem* item = Item(tree, outline);
        // Path to item and back gives the same item for every entry.
        EXPECT_EQ(tree.FindItemByPath(tree.GetItemPath(item)), item) << outline.toStdString();
    }
    EXPECT_EQ(tree.GetItemPath(Item(tree, "1.Automobile/Arvena")), f.Model() + "1.Automobile/Arvena/");
    // A shorter name, a file path with a trailing '/', and a path outside the root each give null.
    EXPECT_EQ(tree.FindItemByPath(f.Model() + "1.Automobile/Arvena/HU6.vif"), nullptr);
    EXPECT_EQ(tree.FindItemByPath(f.Model() + "1.Automobile/Arvena/HU66.vif/"), nullptr);
    EXPECT_EQ(tree.FindItemByPath(f.Blanks() + "HU66.vif"), nullptr);

    // Depth first from the top; from a start item never above its level.
    EXPECT_EQ(tree.FindItemContaining(nullptr, "HU66"), Item(tree, "1.Automobile/Arvena/HU66"));
    EXPECT_EQ(tree.FindItemContaining(Item(tree, "1.Automobile/Borsk"), "HU66"),
              Item(tree, "1.Automobile/Borsk/AHU66"));
    EXPECT_EQ(tree.FindItemContaining(Item(tree, "1.Automobile/Borsk/AHU66"), "HU66R"), nullptr);
    EXPECT_EQ(tree.FindItemContaining(nullptr, "hu66"), nullptr);
}

TEST(KeyTree, SearchIgnoresCaseKeepsEveryFolderExpandedAndAnEmptyTextListsAll)
{
    KeyFolders f;
    for (const char* name : {"SILCA/HU66.vif", "SILCA/hu100.vif", "Other/Hu43.vif", "Other/TOY40.vif",
                             "Empty/TOY41.vif", "Ilco/HU1.vif"})
        ASSERT_TRUE(f.Key(f.Blanks() + name));
    vm::BlankMakerFilter noIlco;
    noIlco.ilco = false;

    KeyTree search(f.Blanks());
    // The search ignores case. Every folder is kept and expanded, even "Empty", whose only key
    // does not match; Ilco is dropped by the filter.
    search.FillSearchTree(f.Blanks(), nullptr, "hu", noIlco);
    EXPECT_EQ(Outline(search), QStringList({"Empty", "Other", "Other/Hu43", "SILCA", "SILCA/hu100", "SILCA/HU66"}));
    for (const char* folder : {"Empty", "Other", "SILCA"})
        EXPECT_TRUE(KeyTree::IsExpanded(Item(search, folder))) << folder;

    KeyTree all(f.Blanks());
    all.FillSearchTree(f.Blanks(), nullptr, "", {});
    // With empty text and no filter, all 4 folders and 6 keys are listed: 10 items.
    EXPECT_EQ(Outline(all).size(), 10);
}

TEST(KeyInfo, LinesFollowTheKey)
{
    struct Case {
        const char* what;
        std::function<void(CKey&)> set;
        QStringList lines;
    };
    const QStringList base = {"钥匙型号: Flat(Sgl)", "钥匙齿数: 6", "定位方式: 钥匙肩", "深度数: 4"};
    const Case cases[] = {
        {"plain", [](CKey&) {}, base},
        {"tip", [](CKey& k) { k.m_nAlignment = 1; },
         {"钥匙型号: Flat(Sgl)", "钥匙齿数: 6", "定位方式: 钥匙头尖部", "深度数: 4"}},
        {"ranges with both ends", [](CKey& k) {
             k.m_nIgnitionCodeFrom = 1; k.m_nIgnitionCodeTo = 500;
             k.m_nDoorCodeFrom = 0; k.m_nDoorCodeTo = 9;
             k.m_nTrunkCodeFrom = 7; k.m_nTrunkCodeTo = 8;
         }, base + QStringList({"点火锁: 1~500", "后箱锁: 7~8"})},
        {"clockwise", [](CKey& k) { k.m_nRotation = 0; }, base + QStringList({"Rotation: Clockwise"})},
        {"counter", [](CKey& k) { k.m_nRotation = 1; }, base + QStringList({"Rotation: Counter-Clockwise"})},
        {"type 10", [](CKey& k) { k.m_nType = 10; }, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a single-bit key with 6 cuts and 4 depths. Its alignment of 0
        // gives the shoulder line, and its rotation of -1 gives no rotation line.
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(CKey::TypeBitSingle);
        key->m_nCutCount = 6;
        key->m_nDepthCount = 4;
        key->m_nAlignment = 0;
        key->m_nRotation = -1;
        // The case then changes fields. Alignment 1 changes the alignment line. A range adds a
        // line only when it starts above 0, so door 0~9 adds nothing. Rotation 0 or 1 adds a line.
        // Type 10 gives no lines at all.
        c.set(*key);
        EXPECT_EQ(vm::KeyInfoLines(*key), c.lines) << c.what;
    }
}
