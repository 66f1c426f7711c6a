// The customer book in the desktop program: opened by the launcher, it hides
// the main window, and [Cut a Key] opens the key database with the customer's key.
#include "framework/commands.h"
#include "desktop/desktoprecords.h"
#include "desktop/mainframe.h"
#include "desktop/velmor30view.h"
#include "browser/databasedlg.h"
#include "records/contentsviewerdlg.h"
#include "records/crmdlg.h"
#include "records/crmfile.h"
#include "tests/desktop/desktopfixture.h"

#include <QFile>
#include <QTreeWidget>

namespace {

// Adds nothing to DesktopFixture; the tests use its profile and program folder, its dialog hook
// and its record of the dialogs that opened.
class LauncherRecords : public vm::test::DesktopFixture {};

} // namespace

// The customer record is written to crm.ifo before Start, so the book finds it when it opens.
TEST_F(LauncherRecords, TheCustomerBookHandsAKeyToANewKeyDatabase)
{
    SettledProfile();
    MakeModelFolder();
    vm::CrmRecord lee;
    lee.group = "2012-05-02";
    lee.name = "Lee";
    lee.lines = {{vm::CrmKeyCode, "齿号:12345"}};
    // The test expects this path to arrive unchanged as the key database's preset key path.
    lee.keyReference = ProgramDir() + "model/K1.vif";
    QFile file(ProgramDir() + "crm.ifo");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(vm::WriteCrmFile({lee}));
    file.close();

    // The records services are installed before Start, so the frame's customer book command has
    // somewhere to go.
    vm::InstallDesktopRecords(m_services);
    ASSERT_TRUE(Start());
    bool frameHiddenWhileOpen = false;
    QString keyPath, bitting;
    // The hook stands in for each modal dialog and returns its result. Cut a Key only posts, so
    // DispatchPosted inside the book's branch opens the key database while the book is still open.
    // The database branch then runs nested within the book's branch.
    m_onDialog = [&](QDialog& d) {
        if (auto* book = dynamic_cast<CCRMDlg*>(&d)) {
            book->EnsureInitialized();
            // Read while the book's branch runs, that is, while the book is open.
            frameHiddenWhileOpen = Frame()->isHidden();
            const auto found = book->Tree()->findItems("Lee", Qt::MatchExactly | Qt::MatchRecursive);
            // With no match, nothing is current and Cut a Key has no customer. keyPath and bitting
            // then stay empty and the last two expectations fail.
            if (!found.isEmpty())
                book->Tree()->setCurrentItem(found.first());
            vm::RouteCommand(book, CCRMDlg::IDC_CUT); // posts [Cut a Key]
            DispatchPosted();
            return book->result();
        }
        if (auto* db = dynamic_cast<CDatabaseDlg*>(&d)) {
            keyPath = db->m_strPresetKeyPath;
            bitting = db->m_strPresetBitting;
        }
        // Every other dialog is rejected, including the key database once its presets have been
        // read.
        return int(QDialog::Rejected);
    };
    vm::RouteCommand(Frame(), CVelmor30View::ID_CUSTOMER_BOOK);
    // The whole chain of book and key database runs inside this one call.
    DispatchPosted();

    EXPECT_TRUE(frameHiddenWhileOpen);
    EXPECT_FALSE(Frame()->isHidden());
    std::vector<QString> names;
    for (const auto& o : m_opened)
        names.push_back(o.name);
    // m_opened keeps the opening order: the book first, then the key database it started.
    EXPECT_EQ(names, (std::vector<QString>{"CCRMDlg", "CDatabaseDlg"}));
    EXPECT_EQ(keyPath, ProgramDir() + "model/K1.vif");
    EXPECT_EQ(bitting, "12345");
}

TEST_F(LauncherRecords, TheHiddenTableButtonsOpenTheirDialogs)
{
    SettledProfile();
    MakeModelFolder();
    vm::InstallDesktopRecords(m_services);
    ASSERT_TRUE(Start());
    QStringList viewers;
    m_onDialog = [&](QDialog& d) {
        if (auto* viewer = dynamic_cast<CContentsViewerDlg*>(&d))
            viewers << viewer->m_strFilePath.mid(ProgramDir().size()) + " | " + viewer->m_strTitle;
        return int(QDialog::Rejected);
    };
    for (int id :
         {CVelmor30View::ID_COMPATIBILITY, CVelmor30View::ID_TRANSPONDER_TABLE, CVelmor30View::ID_INSTACODE_TABLE})
        vm::RouteCommand(Frame(), id);
    std::vector<QString> names;
    for (const auto& o : m_opened)
        names.push_back(o.name);
    EXPECT_EQ(names, (std::vector<QString>{"CCompatibilityDlg", "CContentsViewerDlg", "CContentsViewerDlg"}));
    EXPECT_EQ(viewers, (QStringList{QStringLiteral("transponder.csv | 이모빌라이져 키 재료표"),
                                    QStringLiteral("instacode_repre.csv | 키 코드 참조 국산 차종명")}));
}
