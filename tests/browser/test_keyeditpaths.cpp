// The key editor as the operator reaches it from the key database: a click
// on a key, the context menu's commands, the description sheet's buttons and
// the save dialog's fields and buttons. What goes wrong is said and loses
// nothing: a cancelled edit never reaches the file, a save that failed keeps
// the dialog open with what was typed, an existing key is replaced only
// after a question, and names that differ only in case are one name.
#include "browser/databasedlg.h"
#include "browser/keytreeview.h"
#include "framework/menu.h"
#include "framework/profile.h"
#include "keyeditor/keydescriptionpage1.h"
#include "keyeditor/keydescriptionpage3.h"
#include "keyeditor/keydescriptionsavedlg.h"
#include "keymodel/keylaserinside.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/keyeditor/editorfixture.h"
#include "widgets/greetingdlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using vm::test::Step;

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A flat key the editor's pages take as it is, the operator's own.
void EditableKey(CKey& k)
{
    k.m_bSystemFile = 0;
    k.m_nCutCount = 4;
    k.m_dBladeWidth = 8.0;
    k.m_dThickness = 2.3;
}

class KeyEditPaths : public vm::test::EditorTest {
protected:
    void SetUp() override
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        vm::Profile::UseFile(f.ProfilePath());
        vm::Profile::App().WriteInt("FavoriteBlankMaker", "Set", 1);
        ASSERT_TRUE(f.Key(Maker() + "FLAT1.vif", CKey::TypeBitDouble, EditableKey));
        ASSERT_TRUE(f.Key(Maker() + "OTHER.vif", CKey::TypeBitSingle, EditableKey));
        ASSERT_TRUE(f.Folder(Maker() + "Sub"));
        dlg = std::make_unique<CDatabaseDlg>(nullptr, f.Program());
        dlg->show();
        ASSERT_TRUE(vm::test::WaitForKeyTrees(dlg->Database()));
    }
    void TearDown() override { dlg.reset(); }

    QString Maker() const { return f.Model() + "Arvena/"; }
    QStandardItem* Item(const QString& text) const
    {
        return vm::test::FindItemWithText(dlg->KeyTreeView()->Model()->invisibleRootItem(), text);
    }
    QPoint PointOn(const QString& text) const
    {
        QStandardItem* item = Item(text);
        EXPECT_NE(item, nullptr) << text.toStdString();
        if (!item)
            return {};
        vm::KeyTreeView* tree = dlg->KeyTreeView();
        tree->scrollTo(item->index());
        return tree->visualRect(item->index()).center();
    }
    // A left click on the item, as the operator selects a key or a folder.
    void Click(const QString& text)
    {
        QTest::mouseClick(dlg->KeyTreeView()->viewport(), Qt::LeftButton, {}, PointOn(text));
    }
    // The command of the menu a right click on the item opens.
    void Menu(const QString& text, int command)
    {
        Click(text);
        vm::KeyTreeView* tree = dlg->KeyTreeView();
        std::unique_ptr<QMenu> menu = dlg->ContextMenuAt(tree->viewport()->mapTo(dlg->Client(), PointOn(text)));
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (vm::CommandIdOf(action) == command) {
                ASSERT_TRUE(action->isEnabled()) << command;
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no command " << command;
    }

    // The description sheet: on step 1 the type's radio button is clicked
    // (0: left as it is), a key width typed where step 3 has none, Next on
    // every step, then Finish.
    static Step Describe(int typeRadio)
    {
        return [typeRadio](QDialog& d) {
            auto* sheet = dynamic_cast<vm::PropertySheet*>(&d);
            EXPECT_NE(sheet, nullptr);
            if (!sheet)
                return int(vm::IDCANCEL);
            sheet->show();
            if (typeRadio)
                sheet->ActivePage()->itemAs<QRadioButton>(typeRadio)->click();
            for (int i = 1; i < sheet->PageCount(); ++i) {
                auto* width = sheet->ActivePage()->itemAs<QLineEdit>(CKeyDescriptionPage3::IDC_WIDTH);
                if (width && width->text() == "0") {
                    width->selectAll();
                    QTest::keyClicks(width, "300");
                }
                sheet->Button(vm::PSBTN_NEXT)->click();
                EXPECT_EQ(sheet->ActiveIndex(), i) << "step " << i << " was not reached";
            }
            sheet->Button(vm::PSBTN_FINISH)->click();
            const int result = sheet->result();
            sheet->hide();
            return result;
        };
    }
    // The save dialog: what the operator does in it, then the dialog's state.
    static Step SaveDialog(std::function<void(CKeyDescriptionSaveDlg&)> act)
    {
        return [act](QDialog& d) {
            auto* save = dynamic_cast<CKeyDescriptionSaveDlg*>(&d);
            EXPECT_NE(save, nullptr);
            if (!save)
                return int(vm::IDCANCEL);
            save->show();
            act(*save);
            const int result = save->result();
            save->hide();
            return result;
        };
    }
    // The notice a key shows when it opens, clicked away.
    static Step Notice(const QString& text)
    {
        return [text](QDialog& d) {
            auto* greeting = dynamic_cast<CGreetingDlg*>(&d);
            EXPECT_NE(greeting, nullptr) << d.metaObject()->className();
            if (!greeting)
                return int(vm::IDCANCEL);
            greeting->show();
            EXPECT_EQ(greeting->m_strMessage, text);
            QTest::mouseClick(greeting, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_FALSE(greeting->isVisible());
            return int(vm::IDOK);
        };
    }
    static void TypeName(CKeyDescriptionSaveDlg& d, const QString& name)
    {
        auto* field = d.itemAs<QLineEdit>(CKeyDescriptionSaveDlg::IDC_NAME);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, name);
    }
    static void TypeNotice(CKeyDescriptionSaveDlg& d, const QString& notice)
    {
        QTest::keyClicks(d.itemAs<QPlainTextEdit>(CKeyDescriptionSaveDlg::IDC_NOTICE), notice);
    }
    static void Press(CKeyDescriptionSaveDlg& d, int button) { d.itemAs<QPushButton>(button)->click(); }
    // Still open: nothing ended it.
    static bool Open(const CKeyDescriptionSaveDlg& d) { return d.isVisible() && d.result() == 0; }
    std::vector<QString> Shown() const
    {
        std::vector<QString> texts;
        for (const auto& s : prompter.shown)
            texts.push_back(s.text);
        return texts;
    }

    vm::test::KeyFolders f;
    QTemporaryDir runtime;
    std::unique_ptr<CDatabaseDlg> dlg;
};

} // namespace

TEST_F(KeyEditPaths, ACancelledEditNeverReachesTheFileNorStaysInTheOpenKey)
{
    const QByteArray before = Bytes(Maker() + "FLAT1.vif");
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    Case cases[] = {
        {"Cancel in the save dialog",
         {Describe(CKeyDescriptionPage1::IDC_INSIDE_DOUBLE),
          SaveDialog([](CKeyDescriptionSaveDlg& d) { Press(d, vm::IDCANCEL); })}},
        {"Cancel after a notice was typed",
         {Describe(CKeyDescriptionPage1::IDC_FLAT_SINGLE), SaveDialog([](CKeyDescriptionSaveDlg& d) {
              TypeNotice(d, "typed");
              Press(d, vm::IDCANCEL);
          })}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click("FLAT1");
        ASSERT_EQ(dlg->CurrentKey()->m_nType, CKey::TypeBitDouble);
        for (Step& s : c.steps)
            script.push_back(std::move(s));
        Menu("FLAT1", 32842);
        EXPECT_TRUE(script.empty());
        // The open key is as it was: its picture and a later write agree.
        EXPECT_EQ(dlg->CurrentKey()->m_nType, CKey::TypeBitDouble);
        EXPECT_TRUE(dlg->CurrentKey()->m_strNotice.isEmpty());
        EXPECT_FALSE(dlg->Database().KeyChanged());
        // Opening another key writes nothing of the edit.
        Click("OTHER");
        ASSERT_EQ(dlg->Database().OpenKeyPath(), Maker() + "OTHER.vif");
        EXPECT_EQ(Bytes(Maker() + "FLAT1.vif"), before);
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(KeyEditPaths, AFailedSaveSaysWhyKeepsTheDialogWithWhatWasTypedAndAddsNoItem)
{
    // A folder there under the new key's file name: nothing can be written.
    ASSERT_TRUE(QDir().mkpath(Maker() + "Sub/NEW1.vif"));
    Click("Sub");
    bool closed = false;
    script.push_back(Describe(CKeyDescriptionPage1::IDC_INSIDE_DOUBLE));
    script.push_back(SaveDialog([&](CKeyDescriptionSaveDlg& d) {
        TypeName(d, "NEW1");
        TypeNotice(d, "my notice");
        Press(d, vm::IDOK);
        ASSERT_TRUE(Open(d));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.shown[0].text.startsWith(QDir::toNativeSeparators(Maker() + "Sub/NEW1.vif")))
            << prompter.shown[0].text.toStdString();
        EXPECT_TRUE(prompter.shown[0].text.contains("directory")) << prompter.shown[0].text.toStdString();
        EXPECT_EQ(d.ItemText(CKeyDescriptionSaveDlg::IDC_NAME), "NEW1");
        EXPECT_EQ(d.ItemText(CKeyDescriptionSaveDlg::IDC_NOTICE), "my notice");
        // Another name saves the description as it was typed.
        TypeName(d, "NEW2");
        Press(d, vm::IDOK);
        closed = !Open(d);
    }));
    script.push_back(Notice("my notice"));
    Menu("Sub", 32843);
    ASSERT_TRUE(closed);
    EXPECT_EQ(Item("NEW1"), nullptr);
    ASSERT_NE(Item("NEW2"), nullptr);
    auto saved = CKey::LoadFromFile(Maker() + "Sub/NEW2.vif");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_strNotice, "my notice");
    EXPECT_EQ(saved->m_nType, CKey::TypeLaserInside);
    EXPECT_EQ(dlg->Database().OpenKeyPath(), Maker() + "Sub/NEW2.vif");
}

TEST_F(KeyEditPaths, ASaveIntoAFolderThatIsGoneOrReadOnlyFailsWithItsReason)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
        bool needsUser; // root writes into a read-only folder
    };
    const QString sub = Maker() + "Sub";
    const Case cases[] = {
        {"the folder was removed", [&] { QDir(sub).removeRecursively(); }, [&] { QDir().mkpath(sub); }, false},
        {"the folder is read-only",
         [&] { QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner); },
         [&] { QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsUser && geteuid() == 0)
            continue;
        prompter.shown.clear();
        Click("Sub");
        script.push_back(Describe(0));
        script.push_back(SaveDialog([&](CKeyDescriptionSaveDlg& d) {
            TypeName(d, "GONE");
            c.spoil();
            Press(d, vm::IDOK);
            EXPECT_TRUE(Open(d));
            EXPECT_EQ(prompter.shown.size(), 1u);
            c.mend();
            Press(d, vm::IDCANCEL);
        }));
        Menu("Sub", 32843);
        EXPECT_EQ(Item("GONE"), nullptr);
        EXPECT_FALSE(QFile::exists(sub + "/GONE.vif"));
    }
}

TEST_F(KeyEditPaths, AnEditThatCannotBeWrittenKeepsItsDialogUntilTheFileCanBe)
{
    Click("FLAT1");
    const QString path = Maker() + "FLAT1.vif";
    const QByteArray before = Bytes(path);
    script.push_back(Describe(CKeyDescriptionPage1::IDC_INSIDE_DOUBLE));
    script.push_back(SaveDialog([&](CKeyDescriptionSaveDlg& d) {
        TypeNotice(d, "edited");
        // The key's file became a folder behind the program's back.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path));
        Press(d, vm::IDOK);
        EXPECT_TRUE(Open(d));
        EXPECT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(d.ItemText(CKeyDescriptionSaveDlg::IDC_NOTICE), "edited");
        // Put right, the same dialog saves.
        ASSERT_TRUE(QDir().rmdir(path));
        Press(d, vm::IDOK);
        EXPECT_FALSE(Open(d));
    }));
    script.push_back(Notice("edited"));
    Menu("FLAT1", 32842);
    auto saved = CKey::LoadFromFile(path);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nType, CKey::TypeLaserInside);
    EXPECT_EQ(saved->m_strNotice, "edited");
    EXPECT_NE(Bytes(path), before);
    EXPECT_NE(dynamic_cast<CKeyLaserInside*>(dlg->CurrentKey()), nullptr);
}

TEST_F(KeyEditPaths, ANewKeyUnderAnExistingNameIsSavedOnlyAfterYes)
{
    const QByteArray flat = Bytes(Maker() + "FLAT1.vif");
    struct Case {
        const char* typed;  // the existing key's name, as written or in another case
    };
    for (const Case& c : {Case{"FLAT1"}, Case{"flat1"}}) {
        SCOPED_TRACE(c.typed);
        prompter.shown.clear();
        // No: back to the name, nothing written.
        prompter.answers = {vm::IDNO};
        script.push_back(Describe(CKeyDescriptionPage1::IDC_INSIDE_DOUBLE));
        script.push_back(SaveDialog([&](CKeyDescriptionSaveDlg& d) {
            TypeName(d, c.typed);
            Press(d, vm::IDOK);
            EXPECT_TRUE(Open(d));
            EXPECT_EQ(d.itemAs<QLineEdit>(CKeyDescriptionSaveDlg::IDC_NAME)->selectedText(), c.typed);
            EXPECT_EQ(Bytes(Maker() + "FLAT1.vif"), flat);
            Press(d, vm::IDCANCEL);
        }));
        Menu("OTHER", 32843);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], QDir::toNativeSeparators(Maker() + "FLAT1.vif") +
                                  " already exists.\nDo you want to replace it?");
        EXPECT_EQ(prompter.shown[0].type, vm::MB_YESNO | vm::MB_ICONQUESTION);
        EXPECT_EQ(Bytes(Maker() + "FLAT1.vif"), flat);
    }

    // Yes: the one file of that name holds the new key, and it is open.
    prompter.answers = {vm::IDYES};
    script.push_back(Describe(CKeyDescriptionPage1::IDC_INSIDE_DOUBLE));
    script.push_back(SaveDialog([](CKeyDescriptionSaveDlg& d) {
        TypeName(d, "flat1");
        Press(d, vm::IDOK);
    }));
    Menu("OTHER", 32843);
    EXPECT_EQ(QDir(Maker()).entryList({"*.vif"}, QDir::Files), (QStringList{"FLAT1.vif", "OTHER.vif"}));
    auto saved = CKey::LoadFromFile(Maker() + "FLAT1.vif");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nType, CKey::TypeLaserInside);
    EXPECT_EQ(dlg->Database().OpenKeyPath(), Maker() + "FLAT1.vif");
    EXPECT_EQ(dlg->CurrentKey()->m_nType, CKey::TypeLaserInside);
}

TEST_F(KeyEditPaths, NamesThatNoFileCanHaveAreRefusedEverywhereANameIsGiven)
{
    const QString bad[] = {"two\nlines", "tab\there", "bell\a", QString(300, u'k'), "a/b", "  "};
    // The new key's save dialog: refused there, the dialog stays.
    for (const QString& name : bad) {
        prompter.shown.clear();
        script.push_back(Describe(0));
        script.push_back(SaveDialog([&](CKeyDescriptionSaveDlg& d) {
            // A line break cannot be typed into the one-line field; it
            // arrives pasted.
            auto* field = d.itemAs<QLineEdit>(CKeyDescriptionSaveDlg::IDC_NAME);
            field->selectAll();
            field->insert(name);
            Press(d, vm::IDOK);
            EXPECT_TRUE(Open(d));
            Press(d, vm::IDCANCEL);
        }));
        Menu("Sub", 32843);
        EXPECT_EQ(Shown(), std::vector<QString>{"The name is not valid."}) << name.toStdString();
    }
    // The names the key database asks for: a new folder and a pasted key.
    Menu("FLAT1", 57634);
    for (const QString& name : bad) {
        for (int command : {32844, 57637}) {
            prompter.shown.clear();
            prompter.inputs = {name};
            Menu("Sub", command);
            EXPECT_EQ(Shown(), std::vector<QString>{"The name is not valid."}) << name.toStdString() << command;
        }
    }
    EXPECT_EQ(QDir(Maker() + "Sub").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

TEST_F(KeyEditPaths, NamesThatDifferOnlyInCaseAreOneName)
{
    // Paste "flat1" beside FLAT1.vif: the file there takes the copy's name
    // in place, no second file.
    Menu("OTHER", 57634);
    prompter.inputs = {"flat1"};
    Menu("FLAT1", 57637);
    EXPECT_EQ(QDir(Maker()).entryList({"*.vif"}, QDir::Files), (QStringList{"FLAT1.vif", "OTHER.vif"}));
    EXPECT_EQ(dlg->Database().OpenKeyPath(), Maker() + "FLAT1.vif");

    // A new folder "sub" beside "Sub" is that folder.
    const int itemsBefore = dlg->KeyTreeView()->Model()->invisibleRootItem()->child(0)->rowCount();
    prompter.inputs = {"sub"};
    Menu("FLAT1", 32844);
    EXPECT_EQ(QDir(Maker()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Sub"});
    EXPECT_EQ(dlg->KeyTreeView()->Model()->invisibleRootItem()->child(0)->rowCount(), itemsBefore);
    EXPECT_EQ(dlg->Database().SelectedPath(), Maker() + "Sub/");
    EXPECT_TRUE(prompter.shown.empty());
}
