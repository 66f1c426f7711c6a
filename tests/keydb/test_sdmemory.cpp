// Machine programs for the memory card: names, extensions, bytes, and the
// folder tree written from a key tree.
#include "keydb/sdmemory.h"
#include "keydb/keytree.h"
#include "keymodel/keydimple.h"
#include "machine/jobs/cutdatacommand.h"
#include "platform/ansicodec.h"
#include "tests/keydb/keydbfixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

using vm::test::KeyFolders;

namespace {

// Going by the cases: text after a comma is dropped; "Side-A" and "[1]" become "_A", and "Side-B"
// and "[2]" become "_B"; other bracketed parts are dropped; spaces are removed; and the name is
// cut to 8 characters, counting characters rather than bytes. A key text such as "1 22 3 4 55 66
// 7" becomes the places of its doubled numbers (2nd, 5th and 6th give "_256"), which the
// 8-character limit can shorten to "_25".
TEST(SdNames, KeyNamesBecomeShortProgramNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"HU66, Side-A", "HU66"},
        {"NE72 Side-A", "NE72_A"},
        {"NE72 Side-B", "NE72_B"},
        {"TOY4 - 1 22 3 4 55 66 7", "TOY4_256"},
        {"TOY43 - 1 22 3 4 55 66 7", "TOY43_25"},
        {"MIT8 - 1 22 3 44 5 66 7", "MIT8_246"},
        {"HON66[1]", "HON66_A"},
        {"HON66[2]", "HON66_B"},
        {"VA2T [6-6]", "VA2T"},
        {"X[10-10][11-11][4-4]", "X"},
        {"GM37[6]", "GM37"},
        {"A B C D E F G H I J", "ABCDEFGH"},
        {"LONGERNAME123", "LONGERNA"},
        {", only after the comma", ""},
        {"简体中文钥匙档案名称很长", "简体中文钥匙档案"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(vm::SdBaseName(QString::fromUtf8(text)), QString::fromUtf8(name)) << text;

    // Folders only lose their spaces and are shortened.
    EXPECT_EQ(vm::SdFolderName(QStringLiteral("1.Automobile")), "1.Automo");
    EXPECT_EQ(vm::SdFolderName(QStringLiteral("HONDA Side-A")), "HONDASid");
    EXPECT_EQ(vm::SdFolderName(QStringLiteral("A, B")), "A,B");
}

// The letter comes from the key type and the digits from the cut count. Going by the cases,
// double-sided types write the digit twice (D88, L99, N66) and single ones write it once (S8, T6).
// With 10 cuts, a double key gives "D00" while a single key writes the whole count, "S10".
TEST(SdNames, TheExtensionTellsTheKeyType)
{
    struct Case {
        int type;
        int cuts;
        const char* extension;
    };
    const Case cases[] = {
        {CKey::TypeBitDouble, 8, "D88"},    {CKey::TypeBitDouble, 10, "D00"}, {CKey::TypeBitSingle, 8, "S8"},
        {CKey::TypeBitSingle, 10, "S10"},   {CKey::TypeLaserInside, 9, "L99"}, {CKey::TypeLaserSingle, 8, "M8"},
        {CKey::TypeLaserOutside, 6, "N66"}, {CKey::TypeLaserRoute, 6, "H6"},  {CKey::TypeTibbe, 6, "T6"},
        {CKey::TypeTubular, 7, "U7"},       {CKey::TypeLDV, 8, "C8"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(c.type);
        key->m_nCutCount = c.cuts;
        QString extension;
        EXPECT_TRUE(vm::SdExtension(*key, extension));
        EXPECT_EQ(extension, c.extension) << c.type << " " << c.cuts;
    }

    // Dimple keys take their digits from the rows' dimple counts instead of the cut count: four
    // rows of 5, 6, 5, 6 give "565", and two rows of 10 and 12 give "02".
    CKeyDimple dimple;
    dimple.m_nType = CKey::TypeDimple;
    dimple.m_nRowCount = 4;
    dimple.m_nDimpleCount = {5, 6, 5, 6, 0};
    QString extension;
    EXPECT_TRUE(vm::SdExtension(dimple, extension));
    EXPECT_EQ(extension, "565");
    dimple.m_nRowCount = 2;
    dimple.m_nDimpleCount = {10, 12, 0, 0, 0};
    EXPECT_TRUE(vm::SdExtension(dimple, extension));
    EXPECT_EQ(extension, "02");

    CKey unknown;
    // Type 12 has no extension: SdExtension returns false and empties the string it is given.
    // Presetting "old" shows that a stale value is not kept.
    unknown.m_nType = 12;
    extension = QStringLiteral("old");
    EXPECT_FALSE(vm::SdExtension(unknown, extension));
    EXPECT_TRUE(extension.isEmpty());
}

TEST(SdBytes, AnsiTextWithItsZeroByteScrambledByteByByte)
{
    // The program mixes ';'-separated fields with Chinese text, so that the ANSI encoding is
    // exercised.
    const QString program = QStringLiteral("!SB0;8;备注;");
    const QByteArray plain = vm::SdProgramBytes(program, false);
    // The plain bytes are the ANSI encoding followed by exactly one zero byte.
    EXPECT_EQ(plain, vm::AnsiCodec::Encode(program) + QByteArray(1, '\0'));

    const QByteArray scrambled = vm::SdProgramBytes(program, true);
    ASSERT_EQ(scrambled.size(), plain.size());
    // Scrambling is done one byte at a time, with no dependence on position: every output byte is
    // ScrambleSdByte of the plain byte at the same place, including the final zero.
    for (qsizetype i = 0; i < plain.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(scrambled[i]), vm::ScrambleSdByte(static_cast<unsigned char>(plain[i])));

    // The machine can undo it only when no two bytes meet.
    std::set<unsigned char> images;
    for (int b = 0; b < 256; ++b)
        images.insert(vm::ScrambleSdByte(static_cast<unsigned char>(b)));
    // 256 distinct images mean the byte mapping is one-to-one and can be reversed. A zero that
    // stayed zero would leave the terminator unscrambled.
    EXPECT_EQ(images.size(), 256u);
    EXPECT_NE(vm::ScrambleSdByte(0), 0);
}

// Every entry below a folder: relative path -> bytes ("/" for a folder).
std::map<QString, QByteArray> Contents(const QString& folder)
{
    // Hidden and system entries are included, so that a stray file anywhere under the folder makes
    // a comparison fail.
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(folder).relativeFilePath(path);
        // The symlink test comes before isDir, so a link to a folder is recorded as "link" and is
        // not listed as a folder.
        if (info.isSymLink())
            out[rel] = "link";
        else if (info.isDir())
            out[rel] = "/";
        else {
            QFile f(path);
            // A file that cannot be opened is recorded as "unreadable" rather than skipped, so it
            // still shows up as a difference.
            out[rel] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
        }
    }
    return out;
}

QByteArray ProgramOf(const QString& keyPath, bool scramble = false)
{
    // Builds the expected bytes the way the writer is expected to: the key's cut-data command,
    // turned into bytes. If the key does not load, the result is empty, which matches no written
    // program.
    const std::unique_ptr<CKey> key = CKey::LoadFromFile(keyPath);
    return key ? vm::SdProgramBytes(vm::BuildCutDataCommand(*key, 0, true), scramble) : QByteArray();
}

class SdFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds a model tree: two keys under Cars/HONDA, a good key and one that will be broken
        // under "TOYOTA 2000", an empty folder, a key inside a folder named " ..", and a key at
        // the top level.
        const QString m = f.Model();
        // cuts(n) returns a setter that gives the created key n cuts.
        auto cuts = [](int n) { return [n](CKey& k) { k.m_nCutCount = n; }; };
        ASSERT_TRUE(f.Key(m + "Cars/HONDA/HU66, Side-A.vif", CKey::TypeBitDouble, cuts(8)));
        ASSERT_TRUE(f.Key(m + "Cars/HONDA/NE72 Side-A.vif", CKey::TypeBitSingle, cuts(10)));
        ASSERT_TRUE(f.Key(m + "Cars/TOYOTA 2000/TOY43 - 1 22 3 4 55 66 7.vif", CKey::TypeLaserInside, cuts(9)));
        ASSERT_TRUE(f.Key(m + "Cars/TOYOTA 2000/Broken.vif", CKey::TypeBitDouble, cuts(8)));
        ASSERT_TRUE(f.Folder(m + "Cars/Empty"));
        // A folder whose name becomes ".." once its spaces are gone.
        ASSERT_TRUE(f.Key(m + " ../Escape.vif", CKey::TypeBitDouble, cuts(8)));
        ASSERT_TRUE(f.Key(m + "Top.vif", CKey::TypeLDV, cuts(8)));
        // The tree is filled before Broken.vif is damaged, so the tree still holds an item whose
        // file no longer loads.
        tree.FillKeyTree(f.Model(), nullptr, vm::BlankMakerFilter{});
        // Damaged after the tree was made: it no longer loads and is left out.
        ASSERT_TRUE(f.Damaged(m + "Cars/TOYOTA 2000/Broken.vif"));
        // The card folder must exist before any writer writes into it.
        ASSERT_TRUE(QDir().mkpath(Card()));
    }
    QString Card() const { return out.path() + QStringLiteral("/card/"); }
    QStandardItem* Top(const QString& text) const
    {
        // A linear search of the top-level items by their text; it returns null when none matches.
        for (int r = 0; r < tree.Model().rowCount(); ++r)
            if (tree.TopLevelItem(r)->text() == text)
                return tree.TopLevelItem(r);
        return nullptr;
    }

    // The declaration order matters: f is built before tree, whose initializer reads f.Model().
    KeyFolders f;
    QTemporaryDir out;
    vm::KeyTree tree{f.Model()};
};

TEST_F(SdFolderTest, WritesTheTreeWithShortNamesAndProgramBytes)
{
    std::vector<QString> noExtension;
    // The constructor arguments, as the tests use them, are: tree, card folder, scramble flag, a
    // callback for a missing extension, a callback for a bad label, and a callback for messages.
    vm::SdFolderWriter writer(tree, Card(), false, [&](const QString& p) { noExtension.push_back(p); });
    writer.WriteFolder(vm::SdFolderWriter::FirstItem(tree, nullptr), Card());

    const QString m = f.Model();
    // "TOYOTA 2000" becomes "TOYOTA20" (spaces removed, 8 characters). Broken.vif and the " .."
    // folder are absent, and the empty folder is still created.
    const std::map<QString, QByteArray> expected = {
        {"Cars", "/"},
        {"Cars/Empty", "/"},
        {"Cars/HONDA", "/"},
        {"Cars/HONDA/HU66.D88", ProgramOf(m + "Cars/HONDA/HU66, Side-A.vif")},
        {"Cars/HONDA/NE72_A.S10", ProgramOf(m + "Cars/HONDA/NE72 Side-A.vif")},
        {"Cars/TOYOTA20", "/"},
        {"Cars/TOYOTA20/TOY43_25.L99", ProgramOf(m + "Cars/TOYOTA 2000/TOY43 - 1 22 3 4 55 66 7.vif")},
        {"Top.C8", ProgramOf(m + "Top.vif")},
    };
    EXPECT_EQ(Contents(Card()), expected);
    EXPECT_TRUE(expected.at("Top.C8").startsWith("!SB"));
    EXPECT_TRUE(expected.at("Top.C8").endsWith(QByteArray("\0", 1)));
    // Nothing beside the chosen folder: the ".." folder was not followed.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"card"});
    EXPECT_TRUE(noExtension.empty());
    // FilesWritten counts only the four program files; folders are not counted.
    EXPECT_EQ(writer.FilesWritten(), 4);
}

// A key file with a number no key has is passed over and told; the others
// are written.
TEST_F(SdFolderTest, AKeyWithANumberNoKeyHasIsPassedOverAndTold)
{
    const QString m = f.Model();
    // Top.vif is rewritten after SetUp built the tree, with a blade width of -4, so the item
    // already in the tree now loads with a value that no key can have.
    ASSERT_TRUE(f.Key(m + "Top.vif", CKey::TypeLDV, [](CKey& k) {
        k.m_nCutCount = 8;
        k.m_dBladeWidth = -4.0;
    }));
    std::vector<QString> told;
    vm::SdFolderWriter writer(tree, Card(), false, {}, {}, [&](const QString& message) { told.push_back(message); });
    writer.WriteFolder(vm::SdFolderWriter::FirstItem(tree, nullptr), Card());
    // The whole message, including its "\r\n" break, must match; it names the key by its tree
    // text, "Top".
    EXPECT_EQ(told, (std::vector<QString>{"The key Top holds a number no key can have: key width -4 mm.\r\nCorrect it in "
                                          "the key editor; nothing is cut or sent with this key."}));
    EXPECT_FALSE(QFile::exists(Card() + "Top.C8"));
    EXPECT_TRUE(QFile::exists(Card() + "Cars/HONDA/HU66.D88"));
    EXPECT_EQ(writer.FilesWritten(), 3);
}

TEST_F(SdFolderTest, ScramblesEveryByteWhenAsked)
{
    vm::SdFolderWriter writer(tree, Card(), true);
    // Writing starts at the Top item itself, which writes that item and the siblings after it. Top
    // is the last top-level item here, so only Top.C8 appears.
    writer.WriteFolder(Top("Top"), Card());
    const std::map<QString, QByteArray> expected = {{"Top.C8", ProgramOf(f.Model() + "Top.vif", true)}};
    EXPECT_EQ(Contents(Card()), expected);
}

TEST_F(SdFolderTest, StartsFromTheSelectionsFolder)
{
    QStandardItem* cars = Top("Cars");
    ASSERT_NE(cars, nullptr);
    QStandardItem* honda = nullptr;
    for (int r = 0; r < cars->rowCount(); ++r)
        if (cars->child(r)->text() == "HONDA")
            honda = cars->child(r);
    ASSERT_NE(honda, nullptr);
    // The second child of HONDA must be a key file. Starting from it or from its folder gives the
    // same first item: HONDA's first child.
    QStandardItem* key = honda->child(1);
    ASSERT_TRUE(vm::KeyTree::IsKeyFileItem(key));

    EXPECT_EQ(vm::SdFolderWriter::FirstItem(tree, honda), honda->child(0));
    EXPECT_EQ(vm::SdFolderWriter::FirstItem(tree, key), honda->child(0));
    // A top-level key and a null selection both lead to the first top-level item, so the whole
    // tree is written.
    EXPECT_EQ(vm::SdFolderWriter::FirstItem(tree, Top("Top")), tree.TopLevelItem(0));
    EXPECT_EQ(vm::SdFolderWriter::FirstItem(tree, nullptr), tree.TopLevelItem(0));
    // A key-information line has no children: nothing is written.
    auto* info = tree.NewItem(QStringLiteral("info"), vm::ItemKeyInfo, vm::ImageKeyInfo);
    key->appendRow(info);
    // An information item is neither a folder nor a key, so FirstItem returns null.
    EXPECT_EQ(vm::SdFolderWriter::FirstItem(tree, info), nullptr);

    vm::SdFolderWriter writer(tree, Card(), false);
    writer.WriteFolder(vm::SdFolderWriter::FirstItem(tree, key), Card());
    // Starting inside HONDA writes its two programs directly into the card folder, without the
    // Cars/HONDA folders above them.
    EXPECT_EQ(Contents(Card()).size(), 2u);
    EXPECT_TRUE(QFile::exists(Card() + "HU66.D88"));
    EXPECT_TRUE(QFile::exists(Card() + "NE72_A.S10"));
}

TEST_F(SdFolderTest, LinksInTheChosenFolderAreNotFollowed)
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.path() + QStringLiteral("/victim");
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("keep");
    }
    // The card folder already holds a link named Cars that points to a folder outside it, and a
    // link named Top.C8 that points to a file outside it.
    ASSERT_TRUE(QFile::link(elsewhere.path(), Card() + "Cars"));
    ASSERT_TRUE(QFile::link(victim, Card() + "Top.C8"));

    vm::SdFolderWriter writer(tree, Card(), false);
    writer.WriteFolder(vm::SdFolderWriter::FirstItem(tree, nullptr), Card());

    // The outside folder still holds only its own file, with its content unchanged, and nothing
    // was written: the writer neither descended into the linked folder nor wrote through the
    // linked file.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"victim"});
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), "keep");
    EXPECT_EQ(writer.FilesWritten(), 0);
}

TEST_F(SdFolderTest, AKeyTypeWithoutExtensionIsToldAndStillWritten)
{
    ASSERT_TRUE(f.Key(f.Model() + "Odd.vif", 12, [](CKey& k) { k.m_nCutCount = 8; }));
    // A fresh tree is needed because the fixture's tree was filled before Odd.vif existed.
    vm::KeyTree odd{f.Model()};
    odd.FillKeyTree(f.Model(), nullptr, vm::BlankMakerFilter{});
    QStandardItem* item = nullptr;
    for (int r = 0; r < odd.Model().rowCount(); ++r)
        if (odd.TopLevelItem(r)->text() == "Odd")
            item = odd.TopLevelItem(r);
    ASSERT_NE(item, nullptr) << "a key of an unknown type loads";
    std::vector<QString> told;
    vm::SdFolderWriter writer(odd, Card(), false, [&](const QString& p) { told.push_back(p); });
    // From "Odd" on: "Odd" and "Top".
    writer.WriteFolder(item, Card());
    // The missing-extension callback receives the full path, which ends in a bare dot, and the
    // file is still written under that name.
    EXPECT_EQ(told, std::vector<QString>{Card() + "Odd."});
    EXPECT_EQ(Contents(Card()).count("Odd."), 1u);
    EXPECT_EQ(Contents(Card()).count("Top.C8"), 1u);
}

TEST_F(SdFolderTest, AKeyWhoseLabelWouldBreakItsProgramIsToldAndLeftOut)
{
    ASSERT_TRUE(f.Key(f.Model() + "Semi.vif", CKey::TypeBitDouble, [](CKey& k) {
        k.m_nCutCount = 8;
        // A ';' depth label. The program text separates its fields with ';', as the program string
        // tested above shows, so such a label would break the fields.
        k.m_szDepthLabels[2] = u';';
    }));
    vm::KeyTree keys{f.Model()};
    keys.FillKeyTree(f.Model(), nullptr, vm::BlankMakerFilter{});
    QStandardItem* item = nullptr;
    for (int r = 0; r < keys.Model().rowCount(); ++r)
        if (keys.TopLevelItem(r)->text() == "Semi")
            item = keys.TopLevelItem(r);
    ASSERT_NE(item, nullptr);
    const QByteArray file = [&] {
        QFile in(f.Model() + "Semi.vif");
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    std::vector<std::pair<QString, char16_t>> told;
    vm::SdFolderWriter writer(keys, Card(), false, {},
                              [&](const QString& name, char16_t label) { told.emplace_back(name, label); });
    // From "Semi" on: "Semi" and "Top".
    writer.WriteFolder(item, Card());
    // The label callback receives the key's tree text and the label that caused the problem;
    // Semi's program is not written.
    EXPECT_EQ(told, (std::vector<std::pair<QString, char16_t>>{{"Semi", u';'}}));
    const auto written = Contents(Card());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.begin()->first, "Top.C8");
    QFile again(f.Model() + "Semi.vif");
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Leaving the key out does not touch its source file: the file's bytes match those read before
    // writing.
    EXPECT_EQ(again.readAll(), file);
}

} // namespace
