// The German and Turkish builds as their operator meets them: the key
// database with a key open, the cut options, the key editor's wizard, a
// yes/no box, the block-mode wait window and the reference table's delete
// question show no Chinese or Korean text and no base or English text,
// the key's information lines are whole, and Qt's own buttons speak the
// build's language; the machine setup's refusal and the parameter dialog
// speak it too, and the Japanese build's file dialog and calendar are
// Japanese. Set VM_SCREENSHOTS to keep a picture of each.
#include "browser/databasedlg.h"
#include "machine/dialogs/machinepropertydlg.h"
#include "machine/link/machinesetup.h"
#include "machine/link/replyreader.h"
#include "records/crmdetaildlg.h"
#include "records/crmdlg.h"
#include "resources/languages/catalogue.h"
#include "tests/support/screentexts.h"
#include "browser/keytreeview.h"
#include "framework/languagesupport.h"
#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/seams.h"
#include "keyeditor/keydescriptionsavedlg.h"
#include "keyeditor/keydescriptionsheet.h"
#include "keymodel/key.h"
#include "machine/dialogs/transmitdlg.h"
#include "machine/dialogs/transmitwaitwindow.h"
#include "machine/link/transmit.h"
#include "machine/link/transmitprogress.h"
#include "resources/handheld/handheld.h"
#include "records/contentsviewerdlg.h"
#include "resources/languages/languagesets.h"
#include "tests/desktop/desktopfixture.h"
#include "tests/keydb/keydbfixtures.h"
#include "tools/machine-simulator/machinesimulator.h"
#include "tests/support/eventwait.h"
#include "tests/support/screenfit.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFileDialog>
#include <QToolButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

namespace {

// Chinese, Japanese or Korean letters.
bool Foreign(const QString& text)
{
    // Compiled once and shared by every call; contains() is true as soon as a single character
    // falls in one of the three ranges.
    static const QRegularExpression cjk(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ac00}-\\x{d7af}]"));
    return text.contains(cjk);
}

// Walks the item tree depth first, adding each child's text before its own children and skipping
// empty slots; the text of the item passed in is never added.
void Collect(const QStandardItem* item, QStringList& out)
{
    for (int r = 0; r < item->rowCount(); ++r)
        if (const QStandardItem* child = item->child(r)) {
            out << child->text();
            Collect(child, out);
        }
}

// Every text the window shows that is not in a Latin script.
QStringList ForeignTexts(QWidget& window)
{
    // The title leads the list because it belongs to the window itself, not to any child widget.
    QStringList texts{window.windowTitle()};
    for (auto* w : window.findChildren<QWidget*>()) {
        // Controls hidden from the window are skipped, so their texts never count, whatever
        // language they are in.
        if (!w->isVisibleTo(&window))
            continue;
        // Each widget is tested against the casts in this order, and only the first that fits adds
        // texts; tree items give only their first column.
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            texts << g->title();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        else if (auto* t = qobject_cast<QTreeWidget*>(w))
            for (auto* item : t->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
                texts << item->text(0);
    }
    // Item models are read whether or not a visible view shows them.
    for (auto* model : window.findChildren<QStandardItemModel*>())
        Collect(model->invisibleRootItem(), texts);
    // Only texts with at least one letter in the ranges Foreign checks are kept; Latin and other
    // scripts pass.
    QStringList foreign;
    for (const QString& t : texts)
        if (Foreign(t))
            foreign << t;
    return foreign;
}

// A text as the build's catalogue gives it, read from the catalogue file.
QString CatalogueText(const char* code, const vm::TextKey& key)
{
    // The file is VM_LANGUAGE_FOLDER plus the code plus ".tsv", so "de" reads "de.tsv" there; the
    // first entry of the desktop set with the key wins.
    const std::optional<vm::res::Catalogue> catalogue =
        vm::res::ReadCatalogue(QStringLiteral(VM_LANGUAGE_FOLDER) + QLatin1String(code) + QStringLiteral(".tsv"));
    if (catalogue)
        for (const vm::res::CatalogueEntry& e : catalogue->entries)
            if (e.set == u"desktop" && e.key == key)
                return e.translation;
    // The failure does not stop the test, and the empty text returned then fails the comparison
    // that asked for it, unless the shown text is empty as well.
    ADD_FAILURE() << "no line " << key.resource << "/" << key.item << " in " << code;
    return {};
}

// Looks up the desktop set for the code among kLanguageSets; when none matches, a failure is
// recorded and the test goes on with the first set's resources.
const vm::ResourceSet& Build(const char* code)
{
    for (const vm::res::LanguageSet& language : vm::res::kLanguageSets)
        if (QLatin1String(language.set) == QLatin1String("desktop") && QLatin1String(language.code) == QLatin1String(code))
            return language.resources();
    ADD_FAILURE() << code;
    return vm::res::kLanguageSets[0].resources();
}

using vm::test::DesktopFixture;

// Each run gets one language code from the instantiation at the end of the file.
class LanguageScreens : public DesktopFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        DesktopFixture::SetUp();
        // The profile is settled first, then FavoriteBlankMaker/Set is written, so the screens
        // open with it already set.
        SettledProfile();
        WriteProfile("FavoriteBlankMaker", "Set", "1");
        // The sample keys are generated into the program folder by an external tool, which must
        // exit with 0.
        ASSERT_EQ(QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {ProgramDir()}), 0);
        // The resources in place before are kept in m_old, and TearDown puts them back.
        m_old = vm::InstallResources(vm::Edition::Desktop, &Build(GetParam()));
        m_translator = vm::InstallQtTranslation(QString::fromLatin1(GetParam()));
    }
    void TearDown() override
    {
        // TearDown undoes SetUp in reverse order: the Qt translation first, then the resources,
        // and only then the base fixture.
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        vm::InstallResources(vm::Edition::Desktop, m_old);
        DesktopFixture::TearDown();
    }
    // For example, "de" and "database" give the picture name "de_database".
    QString Shot(const char* what) const { return QStringLiteral("%1_%2").arg(GetParam(), what); }

    // Checks and keeps the window.
    void Look(QWidget& window, const char* what)
    {
        // gtest streams the message only when the check fails, so the second ForeignTexts call
        // runs only to list the offending texts.
        EXPECT_TRUE(ForeignTexts(window).isEmpty()) << what << ": " << ForeignTexts(window).join(" | ").toStdString();
        vm::test::ForeignTexts untranslated({"desktop", GetParam()});
        // A second check: every text the window shows is passed to the support helper for this
        // build's desktop set, and whatever it reports is a failure.
        const QStringList left = untranslated.Faults(vm::test::ShownTexts(window));
        EXPECT_TRUE(left.isEmpty()) << what << ", base or English: " << left.join(" | ").toStdString();
        vm::test::SaveScreenshot(window, Shot(what));
    }

    // The message box the real prompter opens for `ask`, looked at and
    // answered No.
    QString AskForReal(const char* what, const std::function<void()>& ask)
    {
        QString buttons;
        // Removing the scripted prompter lets the real one open a QMessageBox; the prompter it
        // returns is put back once ask() is done.
        vm::Prompter* scripted = vm::Prompter::Install(nullptr);
        QTimer poll;
        poll.setInterval(10);
        // ask() blocks in the box's modal loop, and this timer keeps firing inside that loop, so
        // it is what finds the box and answers it.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopping first makes the handler act on one box only, even if another opens later.
            poll.stop();
            for (QAbstractButton* b : box->buttons())
                buttons += b->text() + u'|';
            Look(*box, what);
            // Clicking No closes the box, ends the modal loop and lets ask() return.
            box->button(QMessageBox::No)->click();
        });
        poll.start();
        ask();
        vm::Prompter::Install(scripted);
        return buttons;
    }

    const vm::ResourceSet* m_old = nullptr;
    QTranslator* m_translator = nullptr;
};

} // namespace

TEST_P(LanguageScreens, EveryScreenOfTheDayShowsTheBuildsLanguage)
{
    MakeModelFolder();
    CDatabaseDlg db(nullptr, ProgramDir());
    // Names the key the dialog opens once the database has been read.
    db.m_strPresetKeyPath = ProgramDir() + "model/1.Automobile/Arvena/AV21.vif";
    db.show();
    // Waits until the database is no longer filling; before that there is no current key.
    ASSERT_TRUE(vm::test::PumpUntil([&db] { return !db.Database().IsFilling(); }));
    ASSERT_NE(db.CurrentKey(), nullptr);
    // Pending events run here, before the texts are read.
    QCoreApplication::processEvents();
    Look(db, "database");
    // The key's information lines read whole, however long the language
    // makes them, and tell themselves on hovering.
    int lines = 0;
    // In each visible tree, the current index is the open key, and its child rows are the
    // information lines that are checked.
    for (vm::KeyTreeView* tree : db.findChildren<vm::KeyTreeView*>()) {
        if (!tree->isVisible() || !tree->currentIndex().isValid())
            continue;
        const QModelIndex key = tree->currentIndex();
        for (int r = 0; r < tree->model()->rowCount(key); ++r) {
            const QModelIndex line = tree->model()->index(r, 0, key);
            ++lines;
            const QRect rect = tree->visualRect(line);
            // The size hint is the width the line's text needs, and the line's rectangle must be
            // at least that wide.
            const int needed = tree->sizeHintForIndex(line).width();
            EXPECT_GE(rect.width(), needed) << line.data().toString().toStdString();
            // A line wider than the tree is reached by scrolling sideways.
            if (const int beyond = rect.left() + needed - tree->viewport()->width(); beyond > 0) {
                EXPECT_TRUE(tree->horizontalScrollBar()->isVisible()) << line.data().toString().toStdString();
                EXPECT_GE(tree->horizontalScrollBar()->maximum(), beyond) << line.data().toString().toStdString();
            }
            // The tooltip must be the full line text.
            EXPECT_EQ(line.data(Qt::ToolTipRole).toString(), line.data().toString());
        }
    }
    // Counted over all checked trees together.
    EXPECT_GE(lines, 4);

    CTransmitDlg options;
    CKey key;
    // The cut options work on a copy of the database's current key.
    key.CopyFrom(*db.CurrentKey());
    options.m_pKey = &key;
    options.show();
    Look(options, "cutoptions");

    CKeyDescriptionSheet sheet(vm::LoadString(153) + key.m_strName, &key);
    sheet.EnsureInitialized();
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), vm::LoadString(153) + key.m_strName);
    // The caption is string 153 followed directly by the key name, so a space must appear
    // somewhere in it.
    EXPECT_TRUE(sheet.windowTitle().contains(u' ')) << "the caption reads as two words";
    Look(sheet, "keyeditor");

    const QString yesNo = AskForReal("yesno", [] {
        vm::AppMessageBox(vm::msg::Text(vm::msg::kReplaceExisting).arg(QStringLiteral("AV21.vif")),
                          vm::MB_YESNO | vm::MB_ICONQUESTION);
    });
    // With Qt's translation installed, no button of the box may read the English "Yes".
    EXPECT_FALSE(yesNo.contains(QStringLiteral("Yes"))) << yesNo.toStdString();
    // An empty result would mean no box was ever found and answered.
    EXPECT_FALSE(yesNo.isEmpty());

    // Installs the wait window, so Open returns a window instead of nothing.
    vm::InstallTransmitWaitWindow();
    std::unique_ptr<vm::TransmitWaitWindow> wait =
        vm::TransmitProgress::Current().Open(vm::msg::Text(vm::msg::kTransmitting) + QStringLiteral("COM5:)"));
    ASSERT_TRUE(wait);
    wait->ShowProgress(1024, 5120, 57);
    // The wait window is found by elimination: any visible top-level with a label that is not the
    // database (matched by title), the options, the sheet or a message box gets looked at.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QLabel*>() && w->windowTitle() != db.windowTitle() && w != &options
            && w != &sheet && !qobject_cast<QMessageBox*>(w))
            Look(*w, "waitwindow");
    // Resetting the pointer closes the wait window before the next screen opens.
    wait.reset();

    QFile table(ProgramDir() + "table.csv");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // A header and one data row, with CRLF line ends.
    table.write("maker,model,chip\r\nKia,Rio,46\r\n");
    table.close();
    CContentsViewerDlg viewer;
    viewer.m_strFilePath = table.fileName();
    viewer.m_strTitle = vm::msg::Text(vm::msg::kImmobilizerTable);
    viewer.show();
    Look(viewer, "tableviewer");
    // The row holding "Rio" is selected, so the delete command has a row to ask about; answering
    // No leaves it in place.
    const auto rows = viewer.Tree()->findItems(QStringLiteral("Rio"), Qt::MatchContains | Qt::MatchRecursive);
    ASSERT_FALSE(rows.isEmpty());
    viewer.Tree()->setCurrentItem(rows.first());
    AskForReal("deletequestion", [&] { viewer.SendCommand(CContentsViewerDlg::ID_DELETE_ROW); });
}

TEST_P(LanguageScreens, TheMachineSetupAndItsParametersSpeakTheBuildsLanguage)
{
    // Setup values with nothing set are refused with catalogue string 3401.
    EXPECT_EQ(vm::SetupRefusal({}), CatalogueText(GetParam(), {vm::TextKind::String, 3401}));
    vm::MachineSetupValues noModel;
    noModel.port = QStringLiteral("COM3");
    noModel.model = vm::ModelNone;
    // With a port but no model, the refusal is string 3402 instead.
    EXPECT_EQ(vm::SetupRefusal(noModel), CatalogueText(GetParam(), {vm::TextKind::String, 3402}));

    // No machine answers on COM7: the dialog shows its receiving line first.
    WriteProfile("MACHINING", "PORT", "COM7");
    // The readers the dialog starts run under these timeouts until the override is cleared after
    // the block.
    vm::OverrideReadTimeouts(vm::ReadTimeouts{30, 0, 40});
    {
        CMachinePropertyDlg parameters;
        parameters.EnsureInitialized();
        parameters.show();
        EXPECT_EQ(parameters.ItemText(CMachinePropertyDlg::IDC_STATUS),
                  CatalogueText(GetParam(), {vm::TextKind::Control, CMachinePropertyDlg::IDD,
                                             CMachinePropertyDlg::IDC_STATUS}));
        Look(parameters, "parameters");
        // Waits for every reader the dialog started to end before the dialog is destroyed at the
        // end of the block.
        EXPECT_TRUE(vm::test::PumpUntil([] { return CMachinePropertyDlg::RunningReaders() == 0; }));
    }
    vm::OverrideReadTimeouts(std::nullopt);
}

TEST_F(DesktopFixture, TheJapaneseBuildsFileDialogAndCalendarAreJapanese)
{
    // Resources, the Qt translation and the locale are all switched to the Japanese build; the
    // previous locale is copied first so it can be restored.
    const vm::ResourceSet* old = vm::InstallResources(vm::Edition::Desktop, &Build("jp"));
    QTranslator* translator = vm::InstallQtTranslation(QStringLiteral("jp"));
    const QLocale oldLocale;
    vm::SetBuildLocale(QStringLiteral("jp"));
    QStringList filters;
    QString calendarMonth;
    // Each dialog the book opens comes here instead of running, and is closed as Rejected after
    // its texts are recorded.
    m_onDialog = [&](QDialog& d) {
        if (auto* files = qobject_cast<QFileDialog*>(&d)) {
            filters = files->nameFilters();
            files->show();
            vm::test::SaveScreenshot(*files, QStringLiteral("jp_filedialog"));
            vm::test::ForeignTexts untranslated({"desktop", "jp"});
            const QStringList left = untranslated.Faults(vm::test::ShownTexts(*files));
            EXPECT_TRUE(left.isEmpty()) << left.join(" | ").toStdString();
        } else if (auto* detail = qobject_cast<CCRMDetailDlg*>(&d)) {
            detail->EnsureInitialized();
            detail->DatePicker()->setDate(QDate(2012, 5, 2));
            QCalendarWidget* calendar = detail->DatePicker()->calendarWidget();
            calendar->show();
            // The month button is found by the object name Qt gives it inside the calendar; if it
            // is absent, calendarMonth stays empty and the last check fails.
            if (auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton")))
                calendarMonth = month->text();
            vm::test::SaveScreenshot(*calendar, QStringLiteral("jp_calendar"));
        }
        return int(QDialog::Rejected);
    };
    {
        CCRMDlg book;
        book.EnsureInitialized();
        // The two commands are expected to bring up the detail dialog and the file dialog that the
        // handler looks for.
        book.SendCommand(CCRMDlg::ID_ADD);
        book.SendCommand(CCRMDlg::ID_EXPORT_CSV);
    }
    // Everything is restored before the checks below read the recorded values.
    QLocale::setDefault(oldLocale);
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    vm::InstallResources(vm::Edition::Desktop, old);
    // Written here from the Japanese catalogue's words and the locale's
    // month name.
    EXPECT_EQ(filters, (QStringList{QStringLiteral("CSV ファイル(*.csv)"), QStringLiteral("すべてのファイル(*.*)")}));
    // May 2012 was set on the picker, so the Japanese locale's name for month 5 is expected.
    EXPECT_EQ(calendarMonth, QStringLiteral("5月"));
}

TEST_F(DesktopFixture, TheBaseBuildRefusesAKeyNameAndGreetsInChinese)
{
    // velmor5 as built: the Chinese tables, with the base's English texts
    // translated by the Chinese catalogue.
    const vm::ResourceSet* old = vm::InstallResources(vm::Edition::Desktop, &Build("cn"));
    // Clears earlier prompts, so only those from the save dialog are counted.
    m_prompter.shown.clear();
    {
        CKeyDescriptionSaveDlg save;
        save.m_bNewKey = true;
        save.EnsureInitialized();
        save.show();
        auto* name = save.itemAs<QLineEdit>(CKeyDescriptionSaveDlg::IDC_NAME);
        ASSERT_NE(name, nullptr);
        // The typed name contains a slash, and the save is expected to refuse it with exactly one
        // prompt.
        QTest::keyClicks(name, QStringLiteral("AV/21"));
        if (auto* ok = save.itemAs<QAbstractButton>(vm::IDOK))
            ok->click();
    }
    // Read while the Chinese set is still installed, so it comes from that set.
    const QString ready = vm::LoadString(57345);
    vm::InstallResources(vm::Edition::Desktop, old);
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].text, CatalogueText("cn", {vm::TextKind::String, 3025}));
    EXPECT_EQ(ready, CatalogueText("cn", {vm::TextKind::String, 57345}));
}

TEST_F(DesktopFixture, TheEnglishHandheldSaysInEnglishThatAPortIsNotReady)
{
    const vm::EditionScope handheld(vm::Edition::Handheld);
    const vm::ResourceSet* old = vm::InstallResources(vm::Edition::Handheld, &vm::res::Handheld());
    QString shown;
    // As in AskForReal, the real prompter is used so that a QMessageBox opens and the timer can
    // answer it with Ok.
    vm::Prompter* scripted = vm::Prompter::Install(nullptr);
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        shown = box->text();
        vm::test::SaveScreenshot(*box, QStringLiteral("handheld_en_notready"));
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    // No device answers to COM5 here.
    ASSERT_TRUE(SendToMachine(QStringLiteral("COM5:"), QStringLiteral("!BP1;")));
    EXPECT_TRUE(vm::test::PumpUntil([&] { return !shown.isEmpty(); }));
    vm::Prompter::Install(scripted);
    vm::InstallResources(vm::Edition::Handheld, old);
    EXPECT_EQ(shown, "COM5: is not ready.");
}

// Runs every LanguageScreens test once with "de" and once with "tr".
INSTANTIATE_TEST_SUITE_P(GermanAndTurkish, LanguageScreens, ::testing::Values("de", "tr"));
