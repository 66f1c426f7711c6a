/*
 * The key database opens a key whose picture is a 4 by 4 red image, then sends two commands. Each
 * command runs one dialog, answered by a step pushed just before it: the description sheet is
 * cancelled, and the reference picture dialog is accepted once its picture's size is checked.
 * Afterwards, the runner's record shows both dialogs in that order, with no message shown.
 */
#include "framework/profile.h"
#include "browser/databasedlg.h"
#include "keyeditor/keydescriptionpage5.h"
#include "widgets/bitmapctrl.h"
#include "widgets/dib.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/keyeditor/editorfixture.h"

#include <QTemporaryDir>

namespace {

class CommandTest : public vm::test::EditorTest {
protected:
    CommandTest()
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // The profile is the fixture's own file, not the user's.
        vm::Profile::UseFile(f.ProfilePath());
    }
    vm::test::KeyFolders f;
    QTemporaryDir runtime;
};

TEST_F(CommandTest, TheKeyDatabaseRunsTheEditorsDialogs)
{
    QImage image(4, 4, QImage::Format_RGB888);
    image.fill(Qt::red);
    ASSERT_TRUE(f.Key(f.Model() + "Maker/K1.vif", CKey::TypeBitDouble, [&image](CKey& k) {
        k.m_hPicture = BitmapToDib(image);
    }));
    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    ASSERT_TRUE(dlg.OpenKeyFile(f.Model() + "Maker/K1.vif"));

    // A step must be queued before the command whose dialog it answers.
    script.push_back([](QDialog& d) {
        auto& sheet = dynamic_cast<vm::PropertySheet&>(d);
        sheet.EnsureInitialized();
        sheet.PressButton(vm::PSBTN_CANCEL);
        return sheet.result();
    });
    dlg.SendCommand(32843);
    script.push_back(vm::test::Answer<CKeyRefPictureDlg>(vm::IDOK, [](CKeyRefPictureDlg& d) {
        EXPECT_EQ(d.Picture()->GetBitmap().size(), QSize(4, 4));
    }));
    dlg.SendCommand(CDatabaseDlg::IDC_REFERENCE_PICTURE);
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CKeyDescriptionSheet", "CKeyRefPictureDlg"}));
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
