// The customer book: adding, editing, deleting, searching, cutting and the
// file it keeps.
#include "framework/menu.h"
#include "framework/resource.h"
#include "platform/bytestream.h"
#include "platform/ansicodec.h"
#include "records/crmdetaildlg.h"
#include "records/crmdlg.h"
#include "records/crmfile.h"
#include "records/updowncontrol.h"
#include "tests/records/recordsfixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDateEdit>
#include <QFileDialog>
#include <QMenu>
#include <QRandomGenerator>
#include <QTest>
#include <QTreeWidget>

using namespace vm;
using vm::test::RecordsFixture;

namespace {

struct Entry {
    // The arguments follow the editor's fields: date, name, car model, plate, phone, key code,
    // plate-or-VIN and memo. Car model and key code take a QString so that non-ASCII values can be
    // passed; the rest come from UTF-8 literals.
    Entry(const char* date, const char* name, QString carModel = {}, const char* plate = "", const char* phone = "",
          QString keyCode = {}, const char* plateOrVin = "", const char* memo = "")
        : date(QString::fromUtf8(date)), name(QString::fromUtf8(name)), carModel(std::move(carModel)),
          plate(QString::fromUtf8(plate)), phone(QString::fromUtf8(phone)), keyCode(std::move(keyCode)),
          plateOrVin(QString::fromUtf8(plateOrVin)), memo(QString::fromUtf8(memo))
    {
    }
    QString date, name, carModel, plate, phone, keyCode, plateOrVin, memo;
};

// Answers the record editor with an entry.
std::function<int(QDialog&)> Enter(Entry e, CCRMDetailDlg** seen = nullptr)
{
    // Fills the editor's fields directly, without its widgets, and answers OK.
    return [e, seen](QDialog& dialog) {
        auto& detail = dynamic_cast<CCRMDetailDlg&>(dialog);
        if (seen)
            *seen = nullptr;
        detail.m_strDate = e.date;
        detail.m_strName = e.name;
        detail.m_strCarModel = e.carModel;
        detail.m_strPlate = e.plate;
        detail.m_strPhone = e.phone;
        detail.m_strKeyCode = e.keyCode;
        detail.m_strPlateOrVin = e.plateOrVin;
        detail.m_strMemo = e.memo;
        return int(IDOK);
    };
}

// The operator in the record editor: picks the date (when one is given),
// types each field over what it shows, and clicks OK.
struct Typed {
    int control;
    QString text;
};
std::function<int(QDialog&)> TypeRecord(QDate date, std::vector<Typed> fields)
{
    // Each field is cleared with Ctrl+A and Delete before its text is typed, so an empty text
    // empties the field. An invalid date leaves the picker as the editor set it. setResult(0)
    // before the click makes the returned result come from OK.
    return [date, fields](QDialog& dialog) {
        auto& detail = dynamic_cast<CCRMDetailDlg&>(dialog);
        detail.EnsureInitialized();
        if (date.isValid())
            detail.DatePicker()->setDate(date);
        for (const Typed& f : fields) {
            QWidget* edit = detail.item(f.control);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, f.text);
        }
        detail.setResult(0);
        QTest::mouseClick(detail.item(IDOK), Qt::LeftButton);
        return detail.result();
    };
}

QStringList Texts(const QTreeWidgetItem* parent)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts << parent->child(i)->text(0);
    return texts;
}

class CrmDlgTest : public RecordsFixture {
protected:
    void Open()
    {
        // Each call builds a new book; EnsureInitialized reads crm.ifo and reports any problem
        // through the scripted prompter.
        m_dlg = std::make_unique<CCRMDlg>();
        m_dlg->EnsureInitialized();
    }
    QTreeWidgetItem* Root() const { return m_dlg->Tree()->topLevelItem(0); }
    void Add(const Entry& e)
    {
        // The record editor opened by ID_ADD is answered by the queued entry.
        m_dialogs.push_back(Enter(e));
        m_dlg->SendCommand(CCRMDlg::ID_ADD);
    }
    QTreeWidgetItem* Find(const QString& text) const
    {
        const auto found = m_dlg->Tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    std::unique_ptr<CCRMDlg> m_dlg;
};

} // namespace

// With no file the book shows only a root item with a loaded label. That root is current, so
// cutting is disabled, and opening the book does not create crm.ifo.
TEST_F(CrmDlgTest, OpensFromItsTemplateWithTheRootOnlyWhenThereIsNoFile)
{
    Open();
    EXPECT_EQ(m_dlg->windowTitle(), QStringLiteral("工作记录"));
    EXPECT_TRUE(m_dlg->itemAs<UpDownControl>(CCRMDlg::IDC_SPIN));
    EXPECT_FALSE(m_dlg->IsItemEnabled(CCRMDlg::IDC_CUT));
    ASSERT_EQ(m_dlg->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->text(0), LoadString(198));
    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_EQ(m_dlg->Tree()->currentItem(), Root());
    EXPECT_FALSE(QFile::exists(Path("crm.ifo")));
    // The main window is hidden while the book is open and shown when it goes.
    EXPECT_TRUE(m_mainWindow.isHidden());
    m_dlg.reset();
    EXPECT_FALSE(m_mainWindow.isHidden());
}

TEST_F(CrmDlgTest, AddingLeeWritesTheRecordAtOnce)
{
    Open();
    // The date becomes a group under the root and the name a customer under that group. Each
    // non-empty field becomes a child line with a loaded label before a colon, so the empty plate
    // gives no line.
    Add({"2012-05-02", "Lee", "Sonata", "", "123"});
    ASSERT_EQ(Texts(Root()), QStringList{"2012-05-02"});
    QTreeWidgetItem* lee = Root()->child(0)->child(0);
    EXPECT_EQ(lee->text(0), QStringLiteral("Lee"));
    EXPECT_EQ(Texts(lee), (QStringList{LoadString(205) + ":Sonata", LoadString(192) + ":123"}));
    // The data role holds a number per field: 2 for the car-model line and 4 for the phone line.
    EXPECT_EQ(lee->child(0)->data(0, CCRMDlg::DataRole).toUInt(), 2u);
    EXPECT_EQ(lee->child(1)->data(0, CCRMDlg::DataRole).toUInt(), 4u);
    EXPECT_EQ(m_dlg->Tree()->currentItem(), lee);
    EXPECT_TRUE(lee->isExpanded());

    CrmRecord expected;
    expected.group = "2012-05-02";
    expected.name = "Lee";
    expected.lines = {{CrmCarModel, LoadString(205) + ":Sonata"}, {CrmPhone, LoadString(192) + ":123"}};
    // The file is written as soon as the record is added and holds exactly this one record.
    EXPECT_EQ(ReadFile("crm.ifo"), WriteCrmFile({expected}));
}

TEST_F(CrmDlgTest, RecordsShareTheirDateGroupAndNewDatesAreSorted)
{
    Open();
    Add({"2012-05-02", "Lee"});
    Add({"2013-03-03", "Kim", "", "", "", "", "", "see 2014-01-01"});
    Add({"2012-05-02", "Choi"});
    // A new date is inserted in sorted place among the groups, but customers added to an existing
    // group stay in the order they were added.
    Add({"2011-01-01", "Park"});
    Add({"2014-01-01", "Han"}); // the memo of Kim does not capture it
    EXPECT_EQ(Texts(Root()), (QStringList{"2011-01-01", "2012-05-02", "2013-03-03", "2014-01-01"}));
    EXPECT_EQ(Texts(Root()->child(1)), (QStringList{"Lee", "Choi"}));

    // Read again, the customers of a group are sorted.
    m_dlg->LoadRecords();
    EXPECT_EQ(Texts(Root()->child(1)), (QStringList{"Choi", "Lee"}));
    EXPECT_EQ(Texts(Root()->child(3)), QStringList{"Han"});
}

TEST_F(CrmDlgTest, LoadsOlderVersionsWhereTheyBelong)
{
    // Builds a file in an older layout by hand: two numbers, nine texts in a fixed order and a
    // closing number.
    ByteWriter w;
    w.WriteU32(2);
    w.WriteU32(1);
    for (const char* s : {"2010-10-10", "Avante", "Yoo", "", "555", "", "", "", "yoo.vif"})
        w.WriteArchiveText(QString::fromUtf8(s));
    w.WriteU32(0);
    WriteFile("crm.ifo", w.Data());
    Open();
    QTreeWidgetItem* yoo = Find("Yoo");
    ASSERT_TRUE(yoo);
    EXPECT_EQ(yoo->parent()->text(0), QStringLiteral("2010-10-10"));
    // Lines from this layout are shown as stored, without a label, and the empty plate gets no
    // line.
    EXPECT_EQ(Texts(yoo), (QStringList{"Avante", "555"})); // no line for the empty plate
    // The last text becomes the customer's key reference, held in the data role.
    EXPECT_EQ(yoo->data(0, CCRMDlg::DataRole).toString(), QStringLiteral("yoo.vif"));
    EXPECT_TRUE(m_prompter.shown.empty());
}

TEST_F(CrmDlgTest, ADamagedFileKeepsWhatWasReadAndIsSetAsideBeforeTheNextSave)
{
    CrmRecord lee;
    lee.group = "2012-05-02";
    lee.name = "Lee";
    CrmRecord kim = lee;
    kim.name = "Kim";
    const QByteArray whole = WriteCrmFile({lee, kim});
    // Cutting 10 bytes off the end damages the second record.
    const QByteArray damaged = whole.left(whole.size() - 10);
    WriteFile("crm.ifo", damaged);
    Open();
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_TRUE(m_prompter.shown[0].text.contains("crm.ifo"));
    // What was read before the damage stays shown, and the damaged record is lost.
    EXPECT_TRUE(Find("Lee"));
    EXPECT_FALSE(Find("Kim"));

    Add({"2012-05-02", "Choi"});
    // Before the next save the damaged bytes are kept as crm.ifo.bak; the new file then reads
    // completely with Lee and Choi.
    EXPECT_EQ(ReadFile("crm.ifo.bak"), damaged);
    const CrmReadResult saved = ReadCrmFile(ReadFile("crm.ifo"));
    EXPECT_EQ(saved.status, CrmReadResult::Complete);
    EXPECT_EQ(saved.records.size(), 2);
}

TEST_F(CrmDlgTest, AFileThatIsNoBookIsNamedAndLeftAsItIs)
{
    QByteArray random(300, Qt::Uninitialized);
    // 300 bytes are filled as 75 32-bit words with a fixed seed, so every run uses the same bytes.
    QRandomGenerator(12345).fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"another version", QByteArray::fromHex("0500000001000000")},
        {"random bytes", random},
    };
    for (const auto& c : cases) {
        WriteFile("crm.ifo", c.bytes);
        m_prompter.shown.clear();
        // Open replaces m_dlg, destroying the previous case's book first.
        Open();
        ASSERT_EQ(m_prompter.shown.size(), 1u) << c.name;
        EXPECT_EQ(m_prompter.shown[0].text,
                  CCRMDlg::RecordsPath() + QStringLiteral(" is not a customer book this program can read.\r\n"
                                                 "The file is left as it is."))
            << c.name;
        EXPECT_EQ(Root()->childCount(), 0) << c.name;
        // The book closes itself; should a change come first, it is not written.
        Add({"2012-05-02", "Lee"});
        QCoreApplication::processEvents();
        EXPECT_EQ(m_dlg->result(), IDCANCEL) << c.name;
        EXPECT_EQ(ReadFile("crm.ifo"), c.bytes) << c.name;
        // No backup is made of a file that was refused.
        EXPECT_FALSE(QFile::exists(Path("crm.ifo.bak"))) << c.name;
    }
}

// Edit changes the customer edited and no other: a new date moves that
// customer alone (a date left without customers goes), a cleared field loses
// its line, and a field typed where the customer had none gets one, in the
// place Add gives it.
TEST_F(CrmDlgTest, EditingChangesOnlyThatCustomerAndKeepsWhatWasTyped)
{
    Open();
    Add({"2012-05-02", "Lee", "Sonata", "", "123"});
    Add({"2012-05-02", "Choi"});
    Add({"2012-07-07", "Han"});
    m_dlg->Tree()->setCurrentItem(Find(LoadString(192) + ":123")); // a line stands for its customer

    QString shownDate, shownPhone;
    bool locked = false;
    // Records what the editor was filled with, and whether the car model is locked, before
    // TypeRecord types over it.
    m_dialogs.push_back([&](QDialog& dialog) {
        auto& detail = dynamic_cast<CCRMDetailDlg&>(dialog);
        shownDate = detail.m_strDate;
        shownPhone = detail.m_strPhone;
        detail.EnsureInitialized();
        locked = !detail.IsItemEnabled(CCRMDetailDlg::IDC_CAR_MODEL);
        return TypeRecord(QDate(2012, 6, 1), {{CCRMDetailDlg::IDC_NAME, "Lee Jr"},
                                              {CCRMDetailDlg::IDC_PHONE, ""},
                                              {CCRMDetailDlg::IDC_PLATE, "P-1"}})(dialog);
    });
    m_dlg->SendCommand(CCRMDlg::ID_EDIT);
    EXPECT_EQ(shownDate, QStringLiteral("2012-05-02"));
    EXPECT_EQ(shownPhone, QStringLiteral("123"));
    EXPECT_TRUE(locked);

    // The new date gets its own group in sorted place, while the old date keeps Choi and so stays.
    EXPECT_EQ(Texts(Root()), (QStringList{"2012-05-02", "2012-06-01", "2012-07-07"}));
    EXPECT_EQ(Texts(Root()->child(0)), QStringList{"Choi"});
    EXPECT_EQ(Texts(Root()->child(1)), QStringList{"Lee Jr"});
    ASSERT_TRUE(Find("Lee Jr"));
    ASSERT_EQ(Texts(Find("Lee Jr")), (QStringList{LoadString(205) + ":Sonata", LoadString(191) + ":P-1"}));
    // The typed plate line holds 3 and sits between the car model (2) and the phone (4), where Add
    // would place it.
    EXPECT_EQ(Find("Lee Jr")->child(1)->data(0, CCRMDlg::DataRole).toUInt(), 3u);
    const CrmReadResult saved = ReadCrmFile(ReadFile("crm.ifo"));
    ASSERT_EQ(saved.records.size(), 3);
    // The file keeps the tree's order: records by date, then as listed.
    EXPECT_EQ(saved.records[0].group + "|" + saved.records[0].name, "2012-05-02|Choi");
    EXPECT_EQ(saved.records[1].group + "|" + saved.records[1].name, "2012-06-01|Lee Jr");
    EXPECT_EQ(saved.records[1].lines,
              (QList<CrmLine>{{CrmCarModel, LoadString(205) + ":Sonata"}, {CrmPlate, LoadString(191) + ":P-1"}}));

    // Moved onto a date that has customers, it goes last there; the date it
    // left had no one else and goes with it.
    m_dlg->Tree()->setCurrentItem(Find("Lee Jr"));
    // An empty field list changes only the date.
    m_dialogs.push_back(TypeRecord(QDate(2012, 7, 7), {}));
    m_dlg->SendCommand(CCRMDlg::ID_EDIT);
    EXPECT_EQ(Texts(Root()), (QStringList{"2012-05-02", "2012-07-07"}));
    EXPECT_EQ(Texts(Root()->child(1)), (QStringList{"Han", "Lee Jr"}));
}

namespace {

// The customers the file holds, as "date|name", sorted.
QStringList StoredCustomers(const QByteArray& file)
{
    // Sorting makes the list independent of the order in which the file stores records.
    QStringList customers;
    for (const CrmRecord& r : ReadCrmFile(file).records)
        customers << r.group + u'|' + r.name;
    customers.sort();
    return customers;
}

// The customers a book shows, as "date|name", sorted.
QStringList ShownCustomers(const CCRMDlg& book)
{
    QStringList customers;
    for (const CrmRecord& r : book.Records())
        customers << r.group + u'|' + r.name;
    customers.sort();
    return customers;
}

} // namespace

// Two books open on one file (the desktop's and the handheld's) save in
// turn: each takes in what the other wrote before it writes, so no entry of
// either is lost, a customer one deleted stays deleted, and each shows the
// other's customers after its next change.
TEST_F(CrmDlgTest, TwoBooksSavingInTurnKeepEachOthersEntries)
{
    // Both books are opened before either changes anything, so each starts from the same empty
    // file.
    CCRMDlg first;
    first.EnsureInitialized();
    CCRMDlg second;
    second.EnsureInitialized();
    auto add = [this](CCRMDlg& book, QDate date, const char* name) {
        m_dialogs.push_back(TypeRecord(date, {{CCRMDetailDlg::IDC_NAME, QString::fromLatin1(name)}}));
        book.SendCommand(CCRMDlg::ID_ADD);
    };
    // Returns whether the name was found, so an ASSERT can stop the test before commands act on a
    // stale selection.
    auto select = [](CCRMDlg& book, const char* name) {
        const auto found = book.Tree()->findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty())
            book.Tree()->setCurrentItem(found.first());
        return !found.isEmpty();
    };

    add(first, QDate(2012, 5, 2), "Lee");
    add(second, QDate(2012, 5, 2), "Kim");
    EXPECT_EQ(StoredCustomers(ReadFile("crm.ifo")), (QStringList{"2012-05-02|Kim", "2012-05-02|Lee"}));
    // Saving Kim took in the Lee that the first book wrote, so the second book now shows both.
    EXPECT_EQ(ShownCustomers(second), (QStringList{"2012-05-02|Kim", "2012-05-02|Lee"}));

    add(first, QDate(2013, 1, 1), "Park");
    EXPECT_EQ(StoredCustomers(ReadFile("crm.ifo")),
              (QStringList{"2012-05-02|Kim", "2012-05-02|Lee", "2013-01-01|Park"}));
    EXPECT_EQ(ShownCustomers(first), StoredCustomers(ReadFile("crm.ifo")));

    // The second book deletes Lee; the first, which still shows Lee, edits
    // Park: Lee stays deleted.
    ASSERT_TRUE(select(second, "Lee"));
    // The first answer confirms the delete and the second acknowledges the message that follows.
    m_prompter.answers = {IDYES, IDOK};
    second.SendCommand(CCRMDlg::ID_DELETE);
    EXPECT_EQ(StoredCustomers(ReadFile("crm.ifo")), (QStringList{"2012-05-02|Kim", "2013-01-01|Park"}));
    ASSERT_TRUE(select(first, "Park"));
    m_dialogs.push_back(TypeRecord({}, {{CCRMDetailDlg::IDC_PHONE, "555"}}));
    first.SendCommand(CCRMDlg::ID_EDIT);
    // The first book still showed Lee when it saved Park's edit, yet Lee is not written back.
    EXPECT_EQ(StoredCustomers(ReadFile("crm.ifo")), (QStringList{"2012-05-02|Kim", "2013-01-01|Park"}));
    EXPECT_EQ(ShownCustomers(first), StoredCustomers(ReadFile("crm.ifo")));
    const QList<CrmRecord> stored = ReadCrmFile(ReadFile("crm.ifo")).records;
    for (const CrmRecord& r : stored)
        if (r.name == "Park") {
            // Park's only line is the typed phone, labelled like the phone line Add makes.
            EXPECT_EQ(r.lines, (QList<CrmLine>{{CrmPhone, LoadString(192) + ":555"}}));
        }

    // Delete all in the second book takes what it showed; what the first
    // added or changed meanwhile, never shown there, is kept and shown.
    add(first, QDate(2014, 2, 2), "Yoo");
    m_prompter.answers = {IDYES, IDOK};
    second.SendCommand(CCRMDlg::ID_DELETE_ALL);
    // Kim was shown in the second book and goes. Park, edited later in the first book, and Yoo,
    // never shown in the second, are kept.
    EXPECT_EQ(StoredCustomers(ReadFile("crm.ifo")), (QStringList{"2013-01-01|Park", "2014-02-02|Yoo"}));
    EXPECT_EQ(ShownCustomers(second), StoredCustomers(ReadFile("crm.ifo")));
    // After the delete all the second book shows a single root with the kept customers.
    EXPECT_EQ(second.Tree()->topLevelItemCount(), 1);
    EXPECT_TRUE(m_prompter.shown.size() >= 2u);
    for (const auto& shown : m_prompter.shown)
        EXPECT_FALSE(shown.text.contains("could not be saved")) << shown.text.toStdString();
    // No crm.ifo.lock file remains once the saves are done.
    EXPECT_FALSE(QFile::exists(Path("crm.ifo.lock")));
}

// A customer the book cannot write (here the file's place is taken by a
// folder) is said with the reason, stays shown, and is written with the
// next change that can be.
TEST_F(CrmDlgTest, ACustomerThatCannotBeSavedIsSaid)
{
    Open();
    Add({"2012-05-02", "Kim"});
    ASSERT_TRUE(QFile::remove(Path("crm.ifo")));
    ASSERT_TRUE(QDir().mkpath(Path("crm.ifo")));
    m_dialogs.push_back(TypeRecord(QDate(2012, 5, 2), {{CCRMDetailDlg::IDC_NAME, "Lee"}}));
    m_dlg->SendCommand(CCRMDlg::ID_ADD);
    // Adding asks no question, so the one message is the save failure, with its reason after CR
    // LF.
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    const QString told = m_prompter.shown[0].text;
    EXPECT_TRUE(told.startsWith(CCRMDlg::RecordsPath() + " could not be saved:\r\n")) << told.toStdString();
    EXPECT_TRUE(told.contains("directory")) << told.toStdString();
    EXPECT_TRUE(told.contains("The file keeps what it held before")) << told.toStdString();
    EXPECT_TRUE(Find("Lee"));

    ASSERT_TRUE(QDir().rmdir(Path("crm.ifo")));
    Add({"2012-05-03", "Choi"});
    // Lee, kept only in the tree, is written with Choi once the folder is gone.
    EXPECT_EQ(StoredCustomers(ReadFile("crm.ifo")),
              (QStringList{"2012-05-02|Kim", "2012-05-02|Lee", "2012-05-03|Choi"}));
}

TEST_F(CrmDlgTest, CommandsNeedACustomer)
{
    Open();
    Add({"2012-05-02", "Lee"});
    // Neither the root nor a date group is a customer, so Edit, Delete and Cut do nothing there.
    for (QTreeWidgetItem* item : {Root(), Root()->child(0)}) {
        m_dlg->Tree()->setCurrentItem(item);
        const auto before = ReadFile("crm.ifo");
        m_dlg->SendCommand(CCRMDlg::ID_EDIT);
        m_dlg->SendCommand(CCRMDlg::ID_DELETE);
        m_dlg->SendCommand(CCRMDlg::ID_CUT_KEY);
        // The only dialog recorded so far is the editor of the Add above.
        EXPECT_TRUE(m_runner.classNames.size() == 1u); // only the add
        EXPECT_TRUE(m_prompter.shown.empty());
        EXPECT_TRUE(m_cutKeys.empty());
        EXPECT_EQ(ReadFile("crm.ifo"), before);

        std::unique_ptr<QMenu> menu = m_dlg->ContextMenu();
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions()) {
            const int id = CommandIdOf(a);
            // Cut Key is left out of the menu altogether here, while Edit and Delete are present
            // but disabled.
            EXPECT_NE(id, CCRMDlg::ID_CUT_KEY);
            if (id == CCRMDlg::ID_EDIT || id == CCRMDlg::ID_DELETE) {
                EXPECT_FALSE(a->isEnabled());
            } else if (id == CCRMDlg::ID_ADD || id == CCRMDlg::ID_EXPORT_CSV) {
                EXPECT_TRUE(a->isEnabled());
            }
        }
    }
    m_dlg->Tree()->setCurrentItem(Find("Lee"));
    std::unique_ptr<QMenu> menu = m_dlg->ContextMenu();
    for (QAction* a : menu->actions()) {
        if (CommandIdOf(a) == CCRMDlg::ID_EDIT || CommandIdOf(a) == CCRMDlg::ID_DELETE) {
            EXPECT_TRUE(a->isEnabled());
        }
    }
    // Selecting a customer enables the cut button.
    EXPECT_TRUE(m_dlg->IsItemEnabled(CCRMDlg::IDC_CUT));
}

TEST_F(CrmDlgTest, DeletingAsksFirst)
{
    Open();
    Add({"2012-05-02", "Lee"});
    Add({"2012-05-02", "Kim"});
    m_dlg->Tree()->setCurrentItem(Find("Lee"));
    m_prompter.answers = {IDNO};
    m_dlg->SendCommand(CCRMDlg::ID_DELETE);
    EXPECT_TRUE(Find("Lee"));
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    // The question is the customer's name followed by a loaded text, with its own loaded caption.
    EXPECT_EQ(m_prompter.shown[0].text, "Lee" + LoadString(196));
    EXPECT_EQ(m_prompter.shown[0].caption, LoadString(197));

    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CCRMDlg::ID_DELETE);
    EXPECT_FALSE(Find("Lee"));
    // A confirmed delete is followed by a further message with a loaded text.
    EXPECT_EQ(m_prompter.shown.back().text, LoadString(133));
    EXPECT_EQ(ReadCrmFile(ReadFile("crm.ifo")).records.size(), 1);

    m_prompter.answers = {IDYES};
    m_dlg->SendCommand(CCRMDlg::ID_DELETE_ALL);
    // Delete all confirms with one yes, and its second-to-last message is a loaded text.
    EXPECT_EQ(m_prompter.shown[m_prompter.shown.size() - 2].text, LoadString(130));
    // The file is not removed; it is replaced by the bytes of an empty book.
    EXPECT_EQ(ReadFile("crm.ifo"), QByteArray::fromHex("0400000000000000"));
    ASSERT_EQ(m_dlg->Tree()->topLevelItemCount(), 1);
    // After delete all the root is relabelled with a different loaded text from the one shown at
    // open.
    EXPECT_EQ(Root()->text(0), LoadString(132));
    EXPECT_EQ(Root()->childCount(), 0);
}

TEST_F(CrmDlgTest, CuttingHandsTheKeyToTheLauncherAndCloses)
{
    // Writes a one-record file field by field, with a key-code line and a key reference.
    ByteWriter w;
    w.WriteU32(4);
    w.WriteU32(1);
    w.WriteU32(0);
    w.WriteArchiveText("2012-05-02");
    w.WriteU32(0);
    w.WriteArchiveText("Lee");
    w.WriteU32(CrmKeyCode);
    w.WriteArchiveText(QStringLiteral("齿号:12345"));
    w.WriteU32(CrmEndOfFields);
    w.WriteArchiveText("/keys/a.vif");
    w.WriteU32(0);
    WriteFile("crm.ifo", w.Data());
    Open();
    Add({"2012-05-02", "Kim"}); // added from the launcher: no key reference, no key code

    m_dlg->Tree()->setCurrentItem(Find(QStringLiteral("齿号:12345")));
    m_dlg->SendCommand(CCRMDlg::ID_CUT_KEY);
    m_dlg->Tree()->setCurrentItem(Find("Kim"));
    m_dlg->SendCommand(CCRMDlg::ID_CUT_KEY);
    ASSERT_EQ(m_cutKeys.size(), 2u);
    EXPECT_EQ(m_cutKeys[0].keyPath, QStringLiteral("/keys/a.vif"));
    // The bitting is the key-code line's text after the colon, and the key path is the record's
    // key reference.
    EXPECT_EQ(m_cutKeys[0].bitting, QStringLiteral("12345"));
    EXPECT_EQ(m_cutKeys[1].keyPath, QString());
    // A customer without a reference or key code is still handed over, with both values empty.
    EXPECT_EQ(m_cutKeys[1].bitting, QString());
    QCoreApplication::processEvents();
    // The book closes with IDOK once queued events have run.
    EXPECT_EQ(m_dlg->result(), IDOK);
}

TEST_F(CrmDlgTest, OpenedWithPresetsStartsARecordAndClosesWhenItIsCancelled)
{
    m_dlg = std::make_unique<CCRMDlg>();
    m_dlg->m_strPresetKeyName = "Sonata";
    m_dlg->m_strPresetKeyCode = "54321";
    m_dlg->m_strPresetKeyReference = "/keys/s.vif";
    // With presets set, EnsureInitialized queues an add that processEvents then runs.
    m_dlg->EnsureInitialized();
    QString carModel, keyCode;
    m_dialogs.push_back([&](QDialog& dialog) {
        auto& detail = dynamic_cast<CCRMDetailDlg&>(dialog);
        carModel = detail.m_strCarModel;
        keyCode = detail.m_strKeyCode;
        // Passes back the preset values the editor was filled with.
        return Enter({"2012-05-02", "Lee", carModel, "", "", keyCode})(dialog);
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(carModel, QStringLiteral("Sonata"));
    EXPECT_EQ(keyCode, QStringLiteral("54321"));
    ASSERT_TRUE(Find("Lee"));
    EXPECT_EQ(Find("Lee")->data(0, CCRMDlg::DataRole).toString(), QStringLiteral("/keys/s.vif"));
    // The preset reference is cleared once used, so a later add does not carry it.
    EXPECT_TRUE(m_dlg->m_strPresetKeyReference.isEmpty());

    // A second record has no presets; cancelling it closes the book.
    QString secondCarModel = "not asked";
    m_dialogs.push_back([&](QDialog& dialog) {
        secondCarModel = dynamic_cast<CCRMDetailDlg&>(dialog).m_strCarModel;
        return int(IDCANCEL);
    });
    // A result of -1 first makes the IDCANCEL below come from the cancelled editor.
    m_dlg->setResult(-1);
    m_dlg->SendCommand(CCRMDlg::ID_ADD);
    EXPECT_EQ(secondCarModel, QString());
    EXPECT_EQ(m_dlg->result(), IDCANCEL);
}

TEST_F(CrmDlgTest, FindNextStepsThroughTheTree)
{
    Open();
    Add({"2011-01-01", "Kim A"});
    Add({"2012-01-01", "Lee"});
    Add({"2012-01-01", "Kim B"});
    Add({"2013-01-01", "Park", "", "", "", "", "", "Kim's friend"});
    QTreeWidget* tree = m_dlg->Tree();
    auto step = [&](const char* search, int delta) {
        m_dlg->SetItemText(CCRMDlg::IDC_SEARCH, QString::fromUtf8(search));
        m_dlg->OnFindNext(delta);
        return tree->currentItem() ? tree->currentItem()->text(0) : QStringLiteral("<none>");
    };
    tree->setCurrentItem(nullptr);
    EXPECT_EQ(step("Kim", -1), QStringLiteral("Kim A")); // from the first group
    // Past the last sibling the search covers the whole tree from the root.
    EXPECT_EQ(step("Kim", -1), QStringLiteral("Kim A"));
    tree->setCurrentItem(Find("Lee"));
    // Starting from Lee, the next match in tree order is Kim B in the same group.
    EXPECT_EQ(step("Kim", -1), QStringLiteral("Kim B"));
    EXPECT_EQ(step("Kim", +1), QStringLiteral("Kim B")); // from Lee on
    // Memo lines are searched as well, and the match is the whole line with its label.
    EXPECT_EQ(step("friend", -1), LoadString(195) + QStringLiteral(":Kim's friend"));
    tree->setCurrentItem(Find("2011-01-01"));
    // An empty text matches any item, and from a date group the step goes to the next group, not
    // into its customers. +1 steps back, and there is nothing before the first group.
    EXPECT_EQ(step("", -1), QStringLiteral("2012-01-01"));
    EXPECT_EQ(step("", +1), QStringLiteral("2011-01-01"));
    EXPECT_EQ(step("", +1), QStringLiteral("<none>"));
    tree->setCurrentItem(Root());
    EXPECT_EQ(step("Park", -1), QStringLiteral("Park"));
}

TEST_F(CrmDlgTest, ExportsTheBookAsCsv)
{
    AnsiCodec::SetCodePage("GBK");
    Open();
    Add({"2012-05-02", "Lee", "Sonata", "", "123"});
    Add({"2012-05-02", "Yun", "", "", "", "", "", "a,b"});
    const QString target = Path("out.csv");
    QString suffix;
    m_dialogs.push_back([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        // The file dialog is given csv as its default suffix; the handler chooses the target and
        // accepts.
        suffix = files.defaultSuffix();
        files.selectFile(target);
        return int(QDialog::Accepted);
    });
    m_dlg->SendCommand(CCRMDlg::ID_EXPORT_CSV);
    EXPECT_EQ(suffix, QStringLiteral("csv"));
    // Each record is one line of nine cells: date, name, then the fields as typed without labels,
    // ending in an empty cell. The memo holding a comma is quoted.
    EXPECT_EQ(ReadFile("out.csv"), AnsiCodec::Encode(QStringLiteral("2012-05-02,Lee,Sonata,,123,,,,\r\n"
                                                                    "2012-05-02,Yun,,,,,,\"a,b\",\r\n")));
}

TEST_F(CrmDlgTest, ExportsInTheCodePageOfTheBuildsLanguageAndSaysWhenItCannotHoldAText)
{
    // A spreadsheet opens the file in the code page of the operator's
    // language; bytes from the code pages' published tables.
    const struct {
        const char* build;
        const char* name;
        QByteArray line;
        bool warned;
    } cases[] = {
        {"tr", "İsmail Şahin", QByteArray("2012-05-02,\xDDsmail \xDE" "ahin,,,,,,,\r\n"), false},
        {"de", "Weiß €", QByteArray("2012-05-02,Wei\xDF \x80,,,,,,,\r\n"), false},
        {"cn", "李", QByteArray("2012-05-02,\xC0\xEE,,,,,,,\r\n"), false},
        {"de", "李 Lee", QByteArray("\xEF\xBB\xBF" "2012-05-02,\xE6\x9D\x8E Lee,,,,,,,\r\n"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " " + c.name);
        // The string numbered 249 gives the build's language for this case, layered over the
        // current resources and restored after the export.
        const StringEntry language[] = {{249, c.build}};
        const ResourceSet build{"build", language, {}, {}, nullptr, CurrentResources()};
        const ResourceSet* old = InstallResources(CurrentEdition(), &build);
        // Removing the book file gives each case a book holding only its one customer.
        QFile::remove(Path("crm.ifo"));
        Open();
        Add({"2012-05-02", c.name});
        m_prompter.shown.clear();
        m_dialogs.push_back([&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(Path("out.csv"));
            return int(QDialog::Accepted);
        });
        m_dlg->SendCommand(CCRMDlg::ID_EXPORT_CSV);
        m_dlg.reset();
        InstallResources(CurrentEdition(), old);
        EXPECT_EQ(ReadFile("out.csv"), c.line);
        // Only the case whose name the language's code page cannot hold gets one warning, naming
        // that character and the target path in native form.
        ASSERT_EQ(m_prompter.shown.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_TRUE(m_prompter.shown[0].text.contains(QStringLiteral("李")));
            EXPECT_TRUE(m_prompter.shown[0].text.contains(QDir::toNativeSeparators(Path("out.csv"))));
        }
    }
}

TEST_F(CrmDlgTest, PaintsTheBackgroundTowardBlack)
{
    // Each channel is darkened by its value times row over height, truncated, and subtracted.
    const QColor face(200, 100, 51);
    EXPECT_EQ(CCRMDlg::BackgroundRow(face, 0, 100), face);
    EXPECT_EQ(CCRMDlg::BackgroundRow(face, 50, 100), QColor(100, 50, 26)); // 51 - 25.5 truncated
    // At row 99 of 100: 200 - 198 = 2, 100 - 99 = 1 and 51 - 50 = 1.
    EXPECT_EQ(CCRMDlg::BackgroundRow(face, 99, 100), QColor(2, 1, 1));
}

// ParseDateText reads yyyy-MM-dd and ignores text after a full date. It refuses dates before 1900,
// months or days that do not exist, and a missing day.
TEST(CrmDetailDlg, ShowsAValidDateAndNeedsAName)
{
    struct Case {
        const char* text;
        QDate date;
    } cases[] = {
        {"2012-05-02", QDate(2012, 5, 2)}, {"1900-01-01", QDate(1900, 1, 1)}, {"1899-12-31", {}},
        {"2012-13-01", {}},                {"2012-02-30", {}},                {"2012-05", {}},
        {"abc", {}},                       {"2012-5-2x", QDate(2012, 5, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCRMDetailDlg::ParseDateText(QString::fromUtf8(c.text)), c.date) << c.text;

    CCRMDetailDlg detail;
    // A new editor starts with today's date in yyyy-MM-dd form.
    EXPECT_EQ(detail.m_strDate, QDate::currentDate().toString("yyyy-MM-dd"));
    detail.m_strDate = "bad";
    detail.EnsureInitialized();
    ASSERT_TRUE(detail.DatePicker());
    // An unreadable date text leaves the picker on today.
    EXPECT_EQ(detail.DatePicker()->date(), QDate::currentDate());
    // OK stays disabled until a name is typed.
    EXPECT_FALSE(detail.IsItemEnabled(IDOK));
    detail.SetItemText(CCRMDetailDlg::IDC_NAME, "Lee");
    EXPECT_TRUE(detail.IsItemEnabled(IDOK));
    detail.SetItemText(CCRMDetailDlg::IDC_MEMO, "line 1\nline 2");
    detail.DatePicker()->setDate(QDate(2020, 2, 29));
    detail.SendCommand(IDOK);
    EXPECT_EQ(detail.result(), IDOK);
    // On OK the date is taken from the picker.
    EXPECT_EQ(detail.m_strDate, QStringLiteral("2020-02-29"));
    EXPECT_EQ(detail.m_strName, QStringLiteral("Lee"));
    // On OK each LF in the memo becomes CR LF.
    EXPECT_EQ(detail.m_strMemo, QStringLiteral("line 1\r\nline 2"));
}
