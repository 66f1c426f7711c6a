/*
 * Tests of the key database, run on a small model folder. The folder holds two maker folders under
 * "1.Automobile", one empty folder, a key with a password and one blank key. SetUp builds the key
 * tree with RebuildKeyTree and then FinishFills, so the items exist before any test looks for
 * them. A scripted prompter is installed through a SeamScope for the fixture's lifetime: each
 * dialog takes its text from `inputs` or its button from `answers`, and records what it asked in
 * `prompts` and what it showed in `shown`. Tests find items by their outline of texts, run a
 * command, then check the selection, the open key and the files on disk.
 */
#include "keydb/keydatabase.h"
#include "keydb/keyfolders.h"
#include "framework/profile.h"
#include "keymodel/keypassword.h"
#include "platform/filenames.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using vm::KeyDatabase;
using vm::KeyTree;
using vm::test::KeyFolders;

namespace {

// Walks down from the invisible root one '/'-separated part at a time, taking the first child
// whose text equals that part, and returns null as soon as a part has no match. For example,
// "1.Automobile/Arvena/HU66" descends three levels. Because the first match wins, two siblings
// with the same text always give the earlier one.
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

// The texts of the item's direct children, joined by commas. It gives an empty string for a null
// item or for an item with no children, so tests can compare information lines or count a name
// among siblings.
QString Texts(const QStandardItem* item)
{
    QStringList texts;
    for (int r = 0; item && r < item->rowCount(); ++r)
        texts << item->child(r)->text();
    return texts.join(u',');
}

// A small key database: two makers, a blank folder, a key with a password.
class KeyDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any key is written, since Locked.vif gets a password below.
        vm::SetPasswordHashCost(vm::PasswordHashCost::Minimal);
        const QString a = f.Model() + "1.Automobile/";
        // Type 0 with 5 cuts; the paste tests later check m_nCutCount == 5 on the pasted copy to
        // show it came from this file.
        ASSERT_TRUE(f.Key(a + "Arvena/AHU66.vif", 0, [](CKey& k) { k.m_nCutCount = 5; }));
        // Type 3 with an ignition range of 1 to 99, which becomes the last information line
        // checked in the selection test. A zero m_bSystemFile leaves it editable, which the
        // menu-state test relies on.
        ASSERT_TRUE(f.Key(a + "Arvena/HU66.vif", 3, [](CKey& k) {
            k.m_nIgnitionCodeFrom = 1;
            k.m_nIgnitionCodeTo = 99;
            k.m_bSystemFile = 0;
        }));
        ASSERT_TRUE(f.Key(a + "Arvena/HU66R.vif", 2));
        ASSERT_TRUE(f.Key(a + "Borsk/TOY40.vif", 1));
        ASSERT_TRUE(f.Key(a + "Borsk/HU66.vif", 1));
        // The password keeps this key from opening when selected in these tests, so the selection
        // stays on the previous key.
        ASSERT_TRUE(f.Key(a + "Borsk/Locked.vif", 0, [](CKey& k) { k.m_strPassword = "1234"; }));
        // An empty folder, used as the target for paste and new-folder commands.
        ASSERT_TRUE(f.Folder(a + "Borsk/Empty"));
        // This key sits under the blanks folder, outside the model folder, so only the search tree
        // reaches it.
        ASSERT_TRUE(f.Key(f.Blanks() + "SILCA/HU66SI.vif", 0));
        db = std::make_unique<KeyDatabase>(f.Program(), profile);
        // The fill started here is finished synchronously by FinishFills; without it, K() would
        // find no items.
        db->RebuildKeyTree();
        db->FinishFills();
    }
    const KeyTree& Keys() { return db->Tree(KeyDatabase::KeyTreeId); }
    // Every fixture key lies under "1.Automobile", so outlines in the tests start at the maker.
    QStandardItem* K(const QString& outline) { return Item(Keys(), "1.Automobile/" + outline); }
    void Select(const QString& outline)
    {
        QStandardItem* item = K(outline);
        // Asserting here ends only this helper, but the test is still marked failed rather than
        // going on with a null item.
        ASSERT_NE(item, nullptr) << outline.toStdString();
        db->SelectItem(KeyDatabase::KeyTreeId, item);
    }
    QString A(const QString& rest) { return f.Model() + "1.Automobile/" + rest; }

    // Members are built in declaration order, so `f` exists before `profile` reads its path. They
    // are destroyed in reverse, so the database goes first, while the scripted prompter and the
    // temporary folder still exist.
    KeyFolders f;
    vm::Profile profile{f.ProfilePath()};
    vm::test::ScriptedPrompter prompter;
    vm::SeamScope<vm::Prompter> scope{&prompter};
    std::unique_ptr<KeyDatabase> db;
};

} // namespace

// Each case resolves presets against the filled tree without changing the database. The cases show
// the rules: maker and model match by part of the name and by exact case ("ors" and "OY4" find
// Borsk/TOY40, but "hu66r" finds nothing). A model alone picks the first item holding it, depth
// first ("HU6" gives Arvena/AHU66). A maker alone resolves to None. A document outside the tree is
// still a Document plan, but with nothing to select.
TEST_F(KeyDatabaseTest, PresetResolution)
{
    struct Case {
        const char* what;
        vm::KeyPresets presets;
        vm::PresetPlan::Kind kind;
        const char* expand;  // outline below 1.Automobile, or "" for none
        const char* select;
    };
    const QString doc = A("Arvena/HU66.vif");
    const Case cases[] = {
        {"document preset: the item whose path is equal", {doc, "123", "", "", ""}, vm::PresetPlan::Document, "",
         "Arvena/HU66"},
        {"document preset outside the tree", {f.Program() + "else/HU66.vif", "", "", "", ""},
         vm::PresetPlan::Document, "", ""},
        {"maker and model", {"", "", "Borsk", "HU66", "12"}, vm::PresetPlan::MakerAndModel, "Borsk", "Borsk/HU66"},
        {"maker and a model it lacks", {"", "", "Borsk", "HU66R", ""}, vm::PresetPlan::None, "", ""},
        {"a model of another maker", {"", "", "Arvena", "TOY40", ""}, vm::PresetPlan::None, "", ""},
        {"a maker found by part of its name", {"", "", "ors", "OY4", ""}, vm::PresetPlan::MakerAndModel, "Borsk",
         "Borsk/TOY40"},
        {"model only", {"", "", "", "HU66R", ""}, vm::PresetPlan::ModelOnly, "Arvena", "Arvena/HU66R"},
        {"model only, the first item holding it", {"", "", "", "HU6", ""}, vm::PresetPlan::ModelOnly, "Arvena",
         "Arvena/AHU66"},
        {"case as written", {"", "", "", "hu66r", ""}, vm::PresetPlan::None, "", ""},
        {"maker only", {"", "", "Arvena", "", ""}, vm::PresetPlan::None, "", ""},
        {"not found", {"", "", "Nobody", "Nothing", ""}, vm::PresetPlan::None, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const vm::PresetPlan plan = vm::ResolvePresets(Keys(), c.presets);
        EXPECT_EQ(plan.kind, c.kind);
        // An empty outline in the table means the plan must hold null for that item.
        EXPECT_EQ(plan.expand, *c.expand ? K(c.expand) : nullptr);
        EXPECT_EQ(plan.select, *c.select ? K(c.select) : nullptr);
        if (c.kind == vm::PresetPlan::MakerAndModel || c.kind == vm::PresetPlan::ModelOnly) {
            // For the two tree-based kinds, the path to open is always the file path of the item
            // chosen for selection.
            EXPECT_EQ(plan.openPath, Keys().GetItemPath(plan.select));
        }
    }
}

// A document preset opens the key, selects its item and takes its bitting. It also empties both
// document fields in the caller's presets, so applying the same presets again does nothing more.
TEST_F(KeyDatabaseTest, DocumentPresetOpensSelectsAndIsUsedOnce)
{
    vm::KeyPresets presets{A("Arvena/HU66.vif"), "1234", {}, {}, {}};
    db->ApplyPresets(presets);
    ASSERT_NE(db->CurrentKey(), nullptr);
    EXPECT_EQ(db->SelectedItem(KeyDatabase::KeyTreeId), K("Arvena/HU66"));
    EXPECT_EQ(db->OpenKeyPath(), A("Arvena/HU66.vif"));
    EXPECT_EQ(db->Bitting(), "1234");
    EXPECT_TRUE(presets.documentKeyPath.isEmpty());
    EXPECT_TRUE(presets.documentBitting.isEmpty());

    // A document that does not exist leaves no key open and keeps its path in the presets.
    vm::KeyPresets missing{A("Arvena/Gone.vif"), "1", {}, {}, {}};
    db->ApplyPresets(missing);
    EXPECT_EQ(db->CurrentKey(), nullptr);
    EXPECT_EQ(missing.documentKeyPath, A("Arvena/Gone.vif"));
}

TEST_F(KeyDatabaseTest, MakerAndModelPresetExpandsSelectsAndOpens)
{
    vm::KeyPresets presets{{}, {}, "Borsk", "TOY40", "21"};
    // Collapsed first, so the expansion checked below can only come from ApplyPresets.
    KeyTree::SetExpanded(K("Borsk"), false);
    db->ApplyPresets(presets);
    EXPECT_TRUE(KeyTree::IsExpanded(K("Borsk")));
    EXPECT_EQ(db->SelectedItem(KeyDatabase::KeyTreeId), K("Borsk/TOY40"));
    EXPECT_EQ(db->OpenKeyPath(), A("Borsk/TOY40.vif"));
    EXPECT_EQ(db->Bitting(), "21");

    // A maker and model that match nothing leave the earlier selection as it was.
    vm::KeyPresets nowhere{{}, {}, "Nobody", "Nothing", "1"};
    db->ApplyPresets(nowhere);
    EXPECT_EQ(db->SelectedItem(KeyDatabase::KeyTreeId), K("Borsk/TOY40"));
}

TEST_F(KeyDatabaseTest, SelectingAKeyOpensItAndAddsItsInformationLines)
{
    // After the fill, the first top-level item is selected, and a folder's path ends with '/'.
    EXPECT_EQ(db->SelectedPath(), f.Model() + "1.Automobile/");  // the first top-level item
    Select("Arvena/HU66");
    ASSERT_NE(db->CurrentKey(), nullptr);
    EXPECT_EQ(db->SelectedPath(), A("Arvena/HU66.vif"));
    EXPECT_TRUE(db->IsKeyFileSelected());
    EXPECT_EQ(db->InfoLine(), "[ Arvena ] -> HU66");
    QStandardItem* key = K("Arvena/HU66");
    // A type 3 key gets five information lines as children of its item; the last shows the 1~99
    // ignition range set in SetUp.
    EXPECT_EQ(Texts(key), "钥匙型号: Laser(Sgl),钥匙齿数: 8,定位方式: 钥匙肩,深度数: 4,点火锁: 1~99");
    EXPECT_EQ(KeyTree::ItemData(key->child(0)), vm::ItemKeyInfo);
    EXPECT_TRUE(KeyTree::IsExpanded(key));
    // A line cut by a narrow tree still tells its value.
    EXPECT_EQ(key->child(0)->data(Qt::ToolTipRole).toString(), "钥匙型号: Laser(Sgl)");
    // Only the information lines carry a tooltip; the key item itself has none.
    EXPECT_FALSE(key->data(Qt::ToolTipRole).isValid());

    // An information line changes nothing; a key that does not open leaves
    // the path and the line as they were.
    db->SelectItem(KeyDatabase::KeyTreeId, key->child(1));
    EXPECT_EQ(db->SelectedPath(), A("Arvena/HU66.vif"));
    Select("Borsk/Locked");
    EXPECT_EQ(db->SelectedPath(), A("Arvena/HU66.vif"));
    EXPECT_EQ(db->InfoLine(), "[ Arvena ] -> HU66");

    Select("Borsk/Empty");
    EXPECT_EQ(db->SelectedPath(), A("Borsk/Empty/"));
    EXPECT_FALSE(db->IsKeyFileSelected());
}

// A search fills the search tree in the same way as the key tree, so FinishFills must run before
// lookup. Searching also turns off show-all. A key chosen in the search tree opens from the blanks
// folder, gets its own information lines, and uses a different info-line form from the key tree.
TEST_F(KeyDatabaseTest, SearchTreeSelectionAndSwitching)
{
    db->OnSearch("si");
    db->FinishFills();
    EXPECT_FALSE(db->IsShowAll());
    QStandardItem* key = Item(db->Tree(KeyDatabase::SearchTreeId), "SILCA/HU66SI");
    ASSERT_NE(key, nullptr);
    db->SelectItem(KeyDatabase::SearchTreeId, key);
    EXPECT_EQ(db->SelectedPath(), f.Blanks() + "SILCA/HU66SI.vif");
    EXPECT_EQ(db->InfoLine(), "【 SILCA 】- 『 HU66SI 』");
    EXPECT_TRUE(key->hasChildren());
    db->OnShowAll();
    EXPECT_TRUE(db->IsShowAll());
}

// A rebuild reselects by file path, not by text: AHU66 comes first and also contains "HU66", so a
// search by text would land on it. When the selected folder is gone from disk, nothing is selected
// after the rebuild.
TEST_F(KeyDatabaseTest, RebuildSelectsTheItemWhosePathIsEqual)
{
    Select("Arvena/HU66");
    db->RebuildKeyTree();  // AHU66 comes first and holds the text too
    db->FinishFills();
    EXPECT_EQ(db->SelectedItem(KeyDatabase::KeyTreeId), K("Arvena/HU66"));

    Select("Borsk/Empty");
    ASSERT_TRUE(QDir(A("Borsk/Empty")).removeRecursively());
    db->RebuildKeyTree();
    db->FinishFills();
    EXPECT_EQ(db->SelectedItem(KeyDatabase::KeyTreeId), nullptr);
}

// Copy records the selected key's path. Paste asks for exactly one name and writes the copy into
// the selected folder, or into the folder of the selected key. It then opens and selects the new
// item with the flat-key image.
TEST_F(KeyDatabaseTest, CopyAndPasteOnAFolderOrAKeyKeepAnExistingFile)
{
    Select("Arvena/AHU66");
    db->OnEditCopy();
    EXPECT_EQ(db->CopiedPath(), A("Arvena/AHU66.vif"));

    Select("Borsk/Empty");
    prompter.inputs = {"Copy1"};
    db->OnEditPaste();
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(prompter.prompts[0], "输入钥匙档案名称");
    std::unique_ptr<CKey> pasted = CKey::LoadFromFile(A("Borsk/Empty/Copy1.vif"));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->m_nCutCount, 5);
    EXPECT_EQ(db->OpenKeyPath(), A("Borsk/Empty/Copy1.vif"));
    EXPECT_EQ(db->SelectedItem(KeyDatabase::KeyTreeId), K("Borsk/Empty/Copy1"));
    EXPECT_EQ(K("Borsk/Empty/Copy1")->data(vm::ImageRole).toInt(), vm::ImageFlatKey);

    // On a key item: into that key's folder; a name that is there keeps its file.
    Select("Borsk/TOY40");
    // "HU66" already exists in Borsk. The type-1 file stays as it was instead of becoming the
    // type-0 copy, no second item appears, and the selection moves to the existing key.
    prompter.inputs = {"HU66"};
    db->OnEditPaste();
    std::unique_ptr<CKey> kept = CKey::LoadFromFile(A("Borsk/HU66.vif"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->m_nType, 1);
    EXPECT_EQ(Texts(K("Borsk")).count("HU66"), 1);
    EXPECT_EQ(db->SelectedPath(), A("Borsk/HU66.vif"));

    // A folder is never copied.
    Select("Borsk/Empty");
    // Copying with a folder selected leaves the earlier copied path in place.
    db->OnEditCopy();
    EXPECT_EQ(db->CopiedPath(), A("Arvena/AHU66.vif"));
}

TEST_F(KeyDatabaseTest, TypedNamesNeverLeaveTheTargetFolder)
{
    Select("Arvena/AHU66");
    db->OnEditCopy();
    Select("Borsk/Empty");
    const QString before = QDir(f.Program()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u',');
    // Each name is fed to all three commands. Every command takes its one input, so `inputs` is
    // refilled before each call. Three shown messages per round (with `shown` cleared each time)
    // means each command refused its name with one message. The empty folder and the program
    // folder stay unchanged.
    for (const char* name : {"", "  ", ".", "..", "../x", "a/b", "a\\b"}) {
        SCOPED_TRACE(name);
        prompter.shown.clear();
        prompter.inputs = {name};
        db->OnEditPaste();
        prompter.inputs = {name};
        db->OnNewFolder();
        prompter.inputs = {name};
        db->OnNewTopLevelFolder();
        EXPECT_EQ(prompter.shown.size(), 3u);
        EXPECT_TRUE(QDir(A("Borsk/Empty")).isEmpty());
    }
    EXPECT_EQ(QDir(f.Program()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u','), before);
}

TEST_F(KeyDatabaseTest, NothingSelectedMeansTheModelFolder)
{
    ASSERT_TRUE(f.Folder(f.Model() + "Spare"));
    db->RebuildKeyTree();
    db->FinishFills();
    Select("Arvena/AHU66");
    db->OnEditCopy();
    db->SelectItem(KeyDatabase::KeyTreeId, Item(Keys(), "Spare"));
    prompter.answers = {vm::IDYES};
    // Deleting a top-level folder leaves no selection, and the target folder then falls back to
    // the model folder.
    db->OnDelete();  // a top-level folder: nothing is selected afterwards
    ASSERT_FALSE(QFileInfo::exists(f.Model() + "Spare"));
    ASSERT_TRUE(db->SelectedPath().isEmpty());
    EXPECT_EQ(db->TargetFolder(), f.Model());

    // The inputs are used in order: paste takes "P" and the new folder takes "Top". Both land in
    // the model folder, not in the process's current directory.
    prompter.inputs = {"P", "Top"};
    db->OnEditPaste();
    db->OnNewFolder();
    EXPECT_NE(CKey::LoadFromFile(f.Model() + "P.vif"), nullptr);
    EXPECT_TRUE(QFileInfo(f.Model() + "Top").isDir());
    EXPECT_NE(Item(Keys(), "P"), nullptr);
    EXPECT_NE(Item(Keys(), "Top"), nullptr);
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/P.vif"));
}

TEST_F(KeyDatabaseTest, NewFolderUnderAFolderAKeyAndAtTheTop)
{
    Select("Borsk/Empty");
    // The name holds ".vif", yet it becomes a directory with the new-folder image.
    prompter.inputs = {"old.vif"};
    db->OnNewFolder();
    EXPECT_EQ(prompter.prompts.back(), "输入新资料夹名称");
    ASSERT_TRUE(QFileInfo(A("Borsk/Empty/old.vif")).isDir());
    QStandardItem* made = K("Borsk/Empty/old.vif");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->data(vm::ImageRole).toInt(), vm::ImageNewFolder);
    // A folder whose name holds "vif" is a folder: selected as one, not copied.
    EXPECT_EQ(db->SelectedPath(), A("Borsk/Empty/old.vif/"));
    EXPECT_FALSE(db->IsKeyFileSelected());
    EXPECT_FALSE(db->ContextMenuStates().edit);

    // With a key selected, the new folder is made beside the key, in its folder.
    Select("Arvena/HU66");
    prompter.inputs = {"Sub"};
    db->OnNewFolder();
    EXPECT_TRUE(QFileInfo(A("Arvena/Sub")).isDir());
    EXPECT_NE(K("Arvena/Sub"), nullptr);

    // Making a folder that already exists adds no second item.
    prompter.inputs = {"Sub"};  // there already: no second item
    Select("Arvena/HU66");
    db->OnNewFolder();
    EXPECT_EQ(Texts(K("Arvena")).count("Sub"), 1);

    prompter.inputs = {"3.Truck"};
    db->OnNewTopLevelFolder();
    EXPECT_TRUE(QFileInfo(f.Model() + "3.Truck").isDir());
    // A new top-level folder is created in the model folder and selected.
    EXPECT_EQ(db->SelectedItem(KeyDatabase::KeyTreeId), Item(Keys(), "3.Truck"));
}

TEST_F(KeyDatabaseTest, DeleteAKeyAskedFirstAndChecked)
{
    // Answering no keeps the file. The question shown begins with the file name.
    Select("Arvena/HU66R");
    prompter.answers = {vm::IDNO};
    db->OnDelete();
    EXPECT_TRUE(QFile::exists(A("Arvena/HU66R.vif")));
    EXPECT_EQ(prompter.shown.back().text, "HU66R.vif 即将删除.\n你确定吗?");

    // The file became a folder that cannot go: the item stays.
    ASSERT_TRUE(QFile::remove(A("Arvena/HU66R.vif")));
    ASSERT_TRUE(f.Key(A("Arvena/HU66R.vif/inside.vif")));
    prompter.answers = {vm::IDYES};
    db->OnDelete();
    EXPECT_NE(K("Arvena/HU66R"), nullptr);
    EXPECT_EQ(prompter.shown.size(), 3u);
    EXPECT_NE(db->CurrentKey(), nullptr);
}

// Deleting the open key closes it and moves the selection to its parent folder. Opening another
// key afterwards must not write the deleted key back to disk.
TEST_F(KeyDatabaseTest, DeletingTheOpenKeyLeavesItDeleted)
{
    Select("Arvena/HU66");
    ASSERT_EQ(db->OpenKeyPath(), A("Arvena/HU66.vif"));
    prompter.answers = {vm::IDYES};
    db->OnDelete();
    EXPECT_FALSE(QFile::exists(A("Arvena/HU66.vif")));
    EXPECT_EQ(K("Arvena/HU66"), nullptr);
    EXPECT_EQ(db->CurrentKey(), nullptr);
    EXPECT_EQ(db->SelectedItem(KeyDatabase::KeyTreeId), K("Arvena"));
    EXPECT_EQ(db->SelectedPath(), A("Arvena/"));

    Select("Borsk/TOY40");
    EXPECT_NE(db->CurrentKey(), nullptr);
    EXPECT_FALSE(QFile::exists(A("Arvena/HU66.vif")));
}

// A folder whose only content is an empty folder is refused with one message and no question: no
// answer was scripted and only one message was shown. Once the inner folder is deleted, the outer
// folder becomes the selection.
TEST_F(KeyDatabaseTest, AFolderHoldingOnlyAnEmptyFolderIsNotDeleted)
{
    ASSERT_TRUE(f.Folder(A("Borsk/Empty/Inner")));
    db->RebuildKeyTree();
    db->FinishFills();
    Select("Borsk/Empty");
    db->OnDelete();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "资料夹尚有档案,删除资料夹内的档案后 再试一次");
    EXPECT_TRUE(QFileInfo(A("Borsk/Empty/Inner")).isDir());

    Select("Borsk/Empty/Inner");
    prompter.answers = {vm::IDYES};
    db->OnDelete();
    EXPECT_FALSE(QFileInfo(A("Borsk/Empty/Inner")).exists());
    EXPECT_EQ(Texts(K("Borsk/Empty")), "");
    EXPECT_EQ(db->SelectedPath(), A("Borsk/Empty/"));
}

TEST_F(KeyDatabaseTest, ContextMenuStates)
{
    // At the start a folder is selected and nothing has been copied, so paste is off.
    KeyDatabase::MenuStates s = db->ContextMenuStates();
    EXPECT_TRUE(s.copy);  // a folder is selected
    EXPECT_FALSE(s.paste);
    EXPECT_FALSE(s.edit);

    Select("Arvena/HU66");
    db->OnEditCopy();
    s = db->ContextMenuStates();
    EXPECT_TRUE(s.paste);
    EXPECT_TRUE(s.edit);
    EXPECT_TRUE(db->CanEditKey());
    db->CurrentKey()->m_bSystemFile = 1;
    // The states are read from the current key on each call, so marking it a system file turns
    // edit off at once.
    EXPECT_FALSE(db->ContextMenuStates().edit);
    // This checks the states taken after the copy, not the ones read after the key was changed.
    EXPECT_TRUE(s.newKey && s.newFolder && s.remove);
}

// Names that are not text show U+FFFD in the tree, but each item still leads to the exact bytes on
// disk. This test checks opening, saving on switch, new folder, paste and delete under such a
// folder.
TEST_F(KeyDatabaseTest, AKeyWhoseNameIsNotTextOpensAndIsSavedFromTheTreeAndItsFolderWorks)
{
    // Folder "Bad\xff" and key "Key\xfe.vif": bytes no text encoding holds.
    const QString bad = A(vm::FileNameFromBytes("Bad\xff") + u'/');
    const QString key = bad + vm::FileNameFromBytes("Key\xfe.vif");
    ASSERT_TRUE(f.Key(key, 0, [](CKey& k) { k.m_nCutCount = 5; }));
    ASSERT_TRUE(f.Key(bad + "Other.vif", 0));
    db->RebuildKeyTree();
    db->FinishFills();

    Select("Bad\uFFFD/Key\uFFFD");
    ASSERT_NE(db->CurrentKey(), nullptr);
    EXPECT_EQ(vm::FileNameToBytes(db->OpenKeyPath()), vm::FileNameToBytes(key));
    EXPECT_EQ(db->InfoLine(), "[ Bad\uFFFD ] -> Key\uFFFD");
    // Saved back to its own file when another key opens.
    db->CurrentKey()->m_nCutCount = 7;
    Select("Bad\uFFFD/Other");
    const std::unique_ptr<CKey> saved = CKey::LoadFromFile(key);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nCutCount, 7);

    // New folder, paste and delete inside the folder.
    Select("Bad\uFFFD");
    prompter.inputs = {"Sub"};
    db->OnNewFolder();
    EXPECT_TRUE(vm::EntryExists(bad + "Sub/"));
    EXPECT_NE(K("Bad\uFFFD/Sub"), nullptr);
    Select("Bad\uFFFD/Key\uFFFD");
    db->OnEditCopy();
    Select("Bad\uFFFD/Sub");
    prompter.inputs = {"Copy"};
    db->OnEditPaste();
    EXPECT_NE(CKey::LoadFromFile(bad + "Sub/Copy.vif"), nullptr);
    EXPECT_EQ(db->SelectedItem(KeyDatabase::KeyTreeId), K("Bad\uFFFD/Sub/Copy"));
    Select("Bad\uFFFD/Key\uFFFD");
    prompter.answers = {vm::IDYES};
    db->OnDelete();
    EXPECT_FALSE(vm::EntryExists(key));
    EXPECT_EQ(K("Bad\uFFFD/Key\uFFFD"), nullptr);
    // The delete question starts with the shown name, including its replacement mark.
    EXPECT_TRUE(prompter.shown.size() == 1 && prompter.shown[0].text.startsWith("Key\uFFFD"));
}

TEST_F(KeyDatabaseTest, AKeyOpenedWhileTheTreeFillsStaysOpen)
{
    // The first top-level item is a key: a rebuild would open it.
    ASSERT_TRUE(f.Key(f.Model() + "0 First.vif", 1));
    // With nothing selected, the rebuild would select and open the first top-level item, "0
    // First", which sorts before "1.Automobile".
    db->SelectItem(KeyDatabase::KeyTreeId, nullptr);
    db->RebuildKeyTree();
    ASSERT_TRUE(db->IsFilling());
    // A key opened while the fill is still running takes priority: the end of the fill neither
    // replaces it nor selects anything.
    ASSERT_TRUE(db->OpenKeyFile(A("Borsk/TOY40.vif")));
    db->FinishFills();
    EXPECT_EQ(db->OpenKeyPath(), A("Borsk/TOY40.vif"));
    EXPECT_EQ(db->SelectedItem(KeyDatabase::KeyTreeId), nullptr);

    // Without it, the rebuild selects and opens that first item.
    db->RebuildKeyTree();
    db->FinishFills();
    EXPECT_EQ(db->OpenKeyPath(), f.Model() + "0 First.vif");
}
