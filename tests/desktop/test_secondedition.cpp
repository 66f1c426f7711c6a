// The second edition as the operator meets it: Turkish from the launcher to
// the key database with a sample key open, nothing left in the desktop
// build's Chinese or Korean.
#include "browser/databasedlg.h"
#include "browser/keytreeview.h"
#include "desktop/mainframe.h"
#include "desktop/velmor30view.h"
#include "tests/desktop/desktopfixture.h"
#include "tests/keydb/keydbfixtures.h"
#include "widgets/cebuttonst.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Every caption the operator can see in a window and its menus.
QStringList VisibleTexts(const QWidget& window)
{
    // Collects the captions of buttons, labels and group boxes, then each menu bar's top entries
    // and the entries of their menus one level down. Deeper submenus are not walked.
    QStringList texts;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // Visibility is judged relative to the window passed in, so hidden pages and widgets are
        // left out even if the window itself is not yet on screen.
        if (!w->isVisibleTo(&window))
            continue;
        // A widget contributes once, as the first of these three kinds it is. Other kinds, such as
        // line edits, add nothing.
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            texts << b->text();
        else if (const auto* l = qobject_cast<const QLabel*>(w))
            texts << l->text();
        else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            texts << g->title();
    }
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (const QAction* top : bar->actions()) {
            texts << top->text();
            if (const QMenu* menu = top->menu())
                for (const QAction* a : menu->actions())
                    texts << a->text();
        }
    // Widgets and actions without a caption add empty strings. These are dropped so the
    // Untranslated check and the joined failure message hold only real texts.
    texts.removeAll(QString());
    return texts;
}

// The texts written in the desktop build's Chinese or Korean.
QStringList Untranslated(const QStringList& texts)
{
    // A text counts as left over as soon as one character is Han or Hangul. Mixed texts, Turkish
    // with one such character, are therefore still caught.
    QStringList out;
    for (const QString& text : texts)
        if (std::any_of(text.begin(), text.end(), [](QChar c) {
                return c.script() == QChar::Script_Han || c.script() == QChar::Script_Hangul;
            }))
            out << text;
    return out;
}

void Shot(QWidget& window, const char* name)
{
    // Screenshots are saved only when VM_SHOTS names a folder, as "<folder>/<name>.png". Without
    // it nothing is written.
    if (const QString shots = qEnvironmentVariable("VM_SHOTS"); !shots.isEmpty())
        window.grab().save(QStringLiteral("%1/%2.png").arg(shots, QLatin1String(name)));
}

class SecondEdition : public vm::test::DesktopFixture {};

} // namespace

TEST_F(SecondEdition, TheLauncherAndTheKeyDatabaseSpeakTurkish)
{
    // The edition is set before the profile, the sample keys and Start, so every start-up step
    // runs as the second edition.
    const vm::EditionScope edition(vm::Edition::SecondDesktop);
    SettledProfile();
    WriteProfile("FavoriteBlankMaker", "Set", "1");
    ASSERT_EQ(QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {ProgramDir()}), 0);
    ASSERT_TRUE(Start());
    // A fixed size and an explicit show lay the launcher out before its captions are gathered.
    Frame()->resize(800, 600);
    Frame()->show();
    DispatchPosted();

    const QStringList launcher = VisibleTexts(*Frame());
    EXPECT_TRUE(launcher.contains("Velmor 5.5\nOto anahtarları"));
    EXPECT_TRUE(launcher.contains("Müşteri bilgileri"));
    EXPECT_TRUE(launcher.contains("Dil (Language)..."));
    EXPECT_EQ(Frame()->windowTitle(), "Hazır - Velmor 5");
    EXPECT_EQ(Untranslated(launcher), QStringList()) << launcher.join(" | ").toStdString();
    Shot(*Frame(), "key-selvik-launcher");

    QStringList database;
    m_onDialog = [&](QDialog& dialog) {
        auto* db = qobject_cast<CDatabaseDlg*>(&dialog);
        if (!db)
            return int(QDialog::Rejected);
        db->show();
        // The key trees fill in the background. Looking for AV21 before they are done could find
        // nothing.
        EXPECT_TRUE(vm::test::WaitForKeyTrees(db->Database()));
        vm::KeyTreeView* tree = db->KeyTreeView();
        QStandardItem* item = vm::test::FindItemWithText(tree->Model()->invisibleRootItem(), "AV21");
        EXPECT_NE(item, nullptr);
        if (!item)
            return int(QDialog::Rejected);
        tree->scrollTo(item->index());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(item->index()).center());
        EXPECT_NE(db->CurrentKey(), nullptr);
        // The key's information lines, under the key.
        for (const char* line : {"Hizalama: Omuz", "Dönüş yönü: Saat yönü"})
            EXPECT_NE(vm::test::FindItemWithText(item, QString::fromUtf8(line)), nullptr) << line;
        database = VisibleTexts(*db);
        Shot(*db, "key-selvik-key-database");
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(View()->Button(CVelmor30View::ID_KEY_DATABASE), Qt::LeftButton);
    // An empty list means the handler never got as far as collecting the dialog's captions.
    ASSERT_FALSE(database.isEmpty());
    EXPECT_TRUE(database.contains("Kesime\nbaşla"));
    EXPECT_TRUE(database.contains("Anahtar okuma"));
    EXPECT_TRUE(database.contains("Seçenekler"));
    EXPECT_TRUE(database.contains("Mengene sıfır noktası..."));
    EXPECT_EQ(Untranslated(database), QStringList()) << database.join(" | ").toStdString();
}
