// The desktop program's main flow as the operator meets it on the sample key
// data: the launcher's button, the key database, a click on a sample key,
// the keypad, and the key drawn with the bitting typed.
#include "browser/databasedlg.h"
#include "browser/keytreeview.h"
#include "desktop/velmor30view.h"
#include "keymodel/key.h"
#include "machine/link/transmit.h"
#include "tests/desktop/desktopfixture.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/eventwait.h"
#include "tools/machine-simulator/machinesimulator.h"
#include "widgets/cebuttonst.h"
#include "widgets/maskededit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QTest>

using vm::test::DesktopFixture;

namespace {

class OperatorFlow : public DesktopFixture {
protected:
    void SetUp() override
    {
        DesktopFixture::SetUp();
        SettledProfile();
        WriteProfile("FavoriteBlankMaker", "Set", "1");
        ASSERT_EQ(QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {ProgramDir()}), 0);
    }

    // Shown, and its key tree there as the operator waits for it.
    static void Show(CDatabaseDlg& db)
    {
        db.show();
        EXPECT_TRUE(vm::test::PumpUntil([&db] { return !db.Database().IsFilling(); }));
    }
    // A left click on the key tree's item with that text.
    static void ClickItem(CDatabaseDlg& db, const QString& text)
    {
        vm::KeyTreeView* tree = db.KeyTreeView();
        QStandardItem* item = vm::test::FindItemWithText(tree->Model()->invisibleRootItem(), text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        tree->scrollTo(item->index());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(item->index()).center());
    }
    // The keypad button captioned with the label, clicked; the keypad types
    // through the event queue.
    static void Keypad(CDatabaseDlg& db, QChar label)
    {
        for (int id = CDatabaseDlg::IDC_DIGIT1; id <= CDatabaseDlg::IDC_DIGIT9; ++id)
            if (db.IsItemShown(id) && db.ItemText(id) == QString(label)) {
                QTest::mouseClick(db.item(id), Qt::LeftButton);
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no keypad button " << QString(label).toStdString();
    }
    static QImage Picture(CDatabaseDlg& db)
    {
        const QRect area = db.PictureArea().translated(db.Client()->pos());
        return db.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QString Bitting(const CKey& key)
    {
        QString digits;
        for (int i = 0; i < key.m_nCutCount; ++i)
            digits += QString::number(key.m_dBittingA[static_cast<size_t>(i)]);
        return digits;
    }
};

} // namespace

TEST_F(OperatorFlow, FromTheLauncherASampleKeyTypedOnTheKeypadIsShownAndDrawn)
{
    MakeModelFolder();
    const QString typed = QStringLiteral("31421342");
    QImage typedPicture, resetPicture;
    bool ran = false;
    m_onDialog = [&](QDialog& dialog) {
        auto* db = qobject_cast<CDatabaseDlg*>(&dialog);
        if (!db)
            return int(QDialog::Rejected);
        ran = true;
        Show(*db);
        EXPECT_TRUE(View()->isHidden());
        ClickItem(*db, "AV21");
        const CKey* key = db->CurrentKey();
        EXPECT_NE(key, nullptr);
        if (!key)
            return int(QDialog::Rejected);
        EXPECT_EQ(key->m_nCutCount, 8);
        auto* edit = db->itemAs<COXMaskedEdit>(CDatabaseDlg::IDC_BITTING);
        EXPECT_EQ(edit->text(), QStringLiteral("________"));
        EXPECT_EQ(edit->cursorPosition(), 0);

        for (QChar c : typed)
            Keypad(*db, c);
        EXPECT_EQ(edit->text(), typed);
        EXPECT_EQ(Bitting(*db->CurrentKey()), typed);
        typedPicture = Picture(*db);

        // Reset: the key as it was opened, and the keypad types again from
        // the first cut.
        QTest::mouseClick(db->item(CDatabaseDlg::IDC_RESET), Qt::LeftButton);
        EXPECT_EQ(edit->text(), QStringLiteral("________"));
        resetPicture = Picture(*db);
        Keypad(*db, u'4');
        Keypad(*db, u'2');
        EXPECT_EQ(edit->text(), QStringLiteral("42______"));
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(Start());
    QTest::mouseClick(View()->Button(CVelmor30View::ID_KEY_DATABASE), Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(View()->isHidden());

    // The same key handed over with that bitting is drawn the same way; the
    // key without a bitting is drawn otherwise.
    CDatabaseDlg other(nullptr, ProgramDir());
    other.m_strPresetKeyPath = ProgramDir() + "model/1.Automobile/Arvena/AV21.vif";
    other.m_strPresetBitting = typed;
    Show(other);
    ASSERT_NE(other.CurrentKey(), nullptr);
    EXPECT_EQ(Bitting(*other.CurrentKey()), typed);
    ASSERT_FALSE(typedPicture.isNull());
    EXPECT_EQ(Picture(other), typedPicture);
    EXPECT_NE(resetPicture, typedPicture);
}

TEST_F(OperatorFlow, AModelPresetOpensTheFirstKeyWhoseNameHoldsIt)
{
    MakeModelFolder();
    QString opened;
    m_onDialog = [&](QDialog& dialog) {
        if (auto* db = qobject_cast<CDatabaseDlg*>(&dialog)) {
            Show(*db);
            opened = db->Database().OpenKeyPath();
            EXPECT_EQ(db->ItemText(CDatabaseDlg::IDC_BITTING), QStringLiteral("1234____"));
        }
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(Start({"mk:rvena,md:AV30,bt:1234"}));
    DispatchPosted();
    EXPECT_EQ(opened, ProgramDir() + "model/1.Automobile/Arvena/AV30 Laser.vif");
}

// A key file handed over on the command line, as the file manager hands
// one on, opens in the key database at start, with the bitting of a "bt:"
// that comes along; an argument naming no key file opens nothing.
TEST_F(OperatorFlow, AKeyFileNamedOnTheCommandLineOpensInTheKeyDatabase)
{
    MakeModelFolder();
    const QString av21 = ProgramDir() + "model/1.Automobile/Arvena/AV21.vif";
    // One outside the key folders, its extension in capitals.
    const QString spare = m_tmp.path() + "/Downloads/Spare key.VIF";
    ASSERT_TRUE(QDir().mkpath(m_tmp.path() + "/Downloads"));
    ASSERT_TRUE(QFile::copy(av21, spare));
    QFile notes(m_tmp.path() + "/Downloads/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    const struct Case {
        QStringList arguments;
        QString opened;  // empty: no key database
        QString bitting;
    } cases[] = {
        {{av21}, av21, "________"},
        {{"bt:4213", av21}, av21, "4213____"},
        {{spare}, spare, "________"},
        {{ProgramDir() + "model/1.Automobile/Arvena/AV99.vif"}, "", ""},
        {{m_tmp.path() + "/Downloads/notes.txt"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QString opened, bitting;
        int databases = 0;
        m_onDialog = [&](QDialog& dialog) {
            if (auto* db = qobject_cast<CDatabaseDlg*>(&dialog)) {
                ++databases;
                Show(*db);
                opened = db->Database().OpenKeyPath();
                bitting = db->ItemText(CDatabaseDlg::IDC_BITTING);
            }
            return int(QDialog::Rejected);
        };
        NewApp();
        ASSERT_TRUE(Start(c.arguments));
        DispatchPosted();
        EXPECT_EQ(databases, c.opened.isEmpty() ? 0 : 1);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(bitting, c.bitting);
        // For the first opening only.
        EXPECT_TRUE(m_app->m_strPresetKeyFile.isEmpty());
    }
}

// A dimple key is refused on the desktop and the key open before stays open:
// the tree shows that key again, and Cut sends it, byte for byte the job it
// sent before the refused click.
TEST_F(OperatorFlow, ARefusedKeyGivesTheSelectionBackToTheOpenKeyWhichCutSends)
{
    MakeModelFolder();
    vm::test::MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    WriteProfile("SerialPorts", "COM3", machine.PortPath());
    QStringList highlighted;
    QString infoLine;
    QString openKey;
    m_onDialog = [&](QDialog& dialog) {
        auto* db = qobject_cast<CDatabaseDlg*>(&dialog);
        if (!db) {
            // The cut options and the clamping instruction, as they come.
            auto& d = static_cast<vm::Dialog&>(dialog);
            d.EnsureInitialized();
            d.setResult(0);
            d.SendCommand(vm::IDOK);
            return d.result();
        }
        Show(*db);
        vm::KeyTreeView* tree = db->KeyTreeView();
        const auto cut = [&](std::size_t jobs) {
            QTest::mouseClick(db->item(CDatabaseDlg::IDC_START_CUT), Qt::LeftButton);
            EXPECT_TRUE(vm::test::PumpUntil([&] { return machine.Transmissions().size() == jobs && !machine.PortHeld(); }));
        };
        ClickItem(*db, "AV30 Laser");
        m_prompter.answers = {vm::IDYES}; // the port, confirmed once
        cut(1);
        ClickItem(*db, "CD6 Dimple");
        QCoreApplication::processEvents();
        for (const QModelIndex& index : tree->selectionModel()->selectedIndexes())
            highlighted << index.data().toString();
        highlighted << tree->currentIndex().data().toString();
        infoLine = db->ItemText(CDatabaseDlg::IDC_KEY_INFO);
        openKey = db->CurrentKey() ? db->CurrentKey()->m_strName : QString();
        cut(2);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(Start());
    QTest::mouseClick(View()->Button(CVelmor30View::ID_KEY_DATABASE), Qt::LeftButton);

    EXPECT_EQ(highlighted, QStringList({"AV30 Laser", "AV30 Laser"}));
    EXPECT_EQ(infoLine, "[ Arvena ] -> AV30 Laser");
    EXPECT_EQ(openKey, "AV30 Laser");
    ASSERT_EQ(m_prompter.shown.size(), 2u);
    EXPECT_EQ(m_prompter.shown[1].text, "Not Supported!!!");
    const std::vector<vm::test::Transmission> jobs = machine.Transmissions();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(jobs[0].Text().startsWith("IN;!BP1;"));
    EXPECT_EQ(jobs[1].bytes, jobs[0].bytes);
    EXPECT_TRUE(vm::test::PumpUntil([] { return vm::RunningTransmitThreads() == 0; }));
    machine.Stop();
}
