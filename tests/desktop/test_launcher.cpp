/*
 * Drives the launcher window through a test fixture and checks each behaviour the operator sees.
 * It covers the questions asked at the first start and their order, how start-up presets reach the
 * key database and are then cleared, and which key database a command is routed to. It also covers
 * the voice toggle, the buttons that open pages, tables and deployment dialogs, the handheld
 * buttons set by the sync software, and the drawn background with its notices. Dialogs are not
 * run: the fixture's m_onDialog hook sees each one as it opens and returns its result, and
 * m_opened records the order of opening. Prompts, launched programs and outside services go to
 * recorders whose answers each test sets up first.
 */
#include "framework/commands.h"
#include "framework/dialog.h"
#include "framework/profile.h"
#include "desktop/mainframe.h"
#include "desktop/velmor30doc.h"
#include "desktop/velmor30view.h"
#include "browser/databasedlg.h"
#include "language/languageselectdlg.h"
#include "widgets/cebuttonst.h"
#include "machine/dialogs/favoriteblankmaker.h"
#include "tests/desktop/desktopfixture.h"
#include "zipbuilder.h"

#include <QDir>
#include <QFile>
#include <QImage>

using vm::test::DesktopFixture;

namespace {

// A blank dialog template shared by every recorder dialog the tests build.
const vm::DialogTemplate kEmpty = {0, "", 100, 50, {}};

// Gives a service stub a real dialog to hand back. The object name only labels the stub; the tests
// check what was recorded, not the dialog.
std::unique_ptr<QDialog> MakeDialogNamed(QWidget* parent, const QString& name)
{
    auto d = std::make_unique<vm::Dialog>(kEmpty, parent);
    d->setObjectName(name);
    return d;
}

} // namespace

// Test fixture that adds a key-data archive and a check for whether its key was unpacked beside
// the program.
class Launcher : public DesktopFixture {
protected:
    // The key-data archive beside the program, with one key file in it.
    void MakeKeyDataArchive()
    {
        // The archive holds a single entry whose path matches the file that Recovered() looks for,
        // so finding that file proves it was unpacked.
        QFile f(ProgramDir() + "tolvik.lcf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ziptest::Entry entry;
        entry.name = "model/1.Automobile/K1.vif";
        entry.data = "key";
        f.write(ziptest::Build({entry}).bytes);
    }
    // True once the archive's key file exists under the program folder.
    bool Recovered() const { return QFile::exists(ProgramDir() + "model/1.Automobile/K1.vif"); }
};

TEST_F(Launcher, FirstShowPromptsOpenInTheirOrderEachOnceTheOneBeforeIsAnswered)
{
    // No language, no port, model -1, a model preset, no key data; both
    // update packages waiting, never applied.
    WriteProfile("MACHINING", "MODEL", "-1");
    // The archive is written but no model folder is made, so the launcher has a reason to recover
    // the key data.
    MakeKeyDataArchive();
    ASSERT_TRUE(QDir().mkpath(ProgramDir() + "update"));
    // Both packages are empty files; what is checked is that the launcher finds them, not what
    // they hold.
    for (const char* package : {"update/sdm_update.lcf", "update/tolvik_update.lcf"}) {
        QFile f(ProgramDir() + package);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool recoveredFirst = false, checkedFirst = false;
    QString model;
    // Rejecting every dialog lets the whole chain run to its end. The check made inside the first
    // dialog proves that recovery and the update check both happened before any question appeared.
    m_onDialog = [&](QDialog& d) {
        if (m_opened.size() == 1) { // the first
            recoveredFirst = Recovered();
            checkedFirst = View()->m_bSDCardUpdate && View()->m_bHandheldUpdate; // never applied: offered
        }
        if (auto* database = dynamic_cast<CDatabaseDlg*>(&d))
            model = database->m_strPresetModel;
        return int(QDialog::Rejected);
    };

    // The preset names a model, so once setup is answered the key database opens with that model.
    ASSERT_TRUE(Start({"md:Model 2"}));
    EXPECT_TRUE(m_opened.empty()); // posted: nothing opens during start-up
    EXPECT_TRUE(Recovered());      // the recovery is not posted
    DispatchPosted();

    // Each dialog is opened only after the one before it returns, so the recorded order is also
    // the order of the questions.
    EXPECT_EQ(m_opened,
              (std::vector<Opened>{{"CLanguageSelectDlg", 1}, {"CInitialSetupDlg", 1}, {"CDatabaseDlg", 1}}));
    EXPECT_TRUE(recoveredFirst);
    EXPECT_TRUE(checkedFirst);
    EXPECT_EQ(model, "Model 2");
}

// A language chosen restarts the program: the setup and the key database
// wait for the program that starts in that language.
TEST_F(Launcher, ALanguageChosenAtTheFirstStartAsksNothingMore)
{
    // A model folder is present here, so nothing has to be recovered and only the first-start
    // questions matter.
    MakeModelFolder();
    WriteProfile("MACHINING", "MODEL", "-1");
    // The operator picks the language this build is in: the program restarts.
    m_onDialog = [](QDialog& d) {
        auto* language = dynamic_cast<CLanguageSelectDlg*>(&d);
        if (!language)
            return int(QDialog::Rejected);
        // Replaced with a no-op so that choosing a language does not end the test process.
        language->m_quitProgram = [] {};
        language->EnsureInitialized();
        // Setting the radio group and then sending IDOK goes through the same handler as the
        // operator's click. The dialog's own result is returned so the launcher reacts to a real
        // choice.
        language->CheckRadioButton(CLanguageSelectDlg::IDC_ENGLISH, CLanguageSelectDlg::IDC_GERMAN,
                                   CLanguageSelectDlg::IDC_CHINESE);
        language->SendCommand(vm::IDOK);
        return language->result();
    };
    ASSERT_TRUE(Start({"md:Model 2"}));
    const std::size_t started = m_launcher.started.size();
    DispatchPosted();
    EXPECT_EQ(m_opened, (std::vector<Opened>{{"CLanguageSelectDlg", 1}}));
    // Exactly one program was started, and neither the setup nor the database was asked for
    // afterwards.
    EXPECT_EQ(m_launcher.started.size(), started + 1);
}

TEST_F(Launcher, FirstShowAsksOnlyForWhatIsMissing)
{
    // Each row gives the stored language, port and model, a start-up preset, and the dialogs
    // expected in order. An empty language or port counts as not set.
    struct Case {
        const char* language;
        const char* port;
        const char* model; // nullptr: absent
        const char* preset;
        std::vector<QString> opened;
    };
    const Case cases[] = {
        {"", "", nullptr, "", {"CLanguageSelectDlg", "CInitialSetupDlg"}},
        {"Chinese", "COM3", nullptr, "", {}}, // an absent model reads as 2
        {"Chinese", "COM3", "-1", "", {"CInitialSetupDlg"}},
        {"Chinese", "", "2", "", {"CInitialSetupDlg"}},
        {"Chinese", "COM3", "0", "md:X", {"CDatabaseDlg"}},
        {"", "COM3", "3", "mk:Maker", {"CLanguageSelectDlg"}}, // a maker alone opens nothing
    };
    // The folder is made in a different letter case from the one the key file expects. Because it
    // is found anyway, no case unpacks the archive, which the check at the end confirms.
    MakeModelFolder("Model"); // found without regard to case: no recovery
    MakeKeyDataArchive();
    for (const Case& c : cases) {
        // Each case gets its own profile file, named by its index in the table, so no setting from
        // one row leaks into the next.
        vm::Profile::UseFile(m_tmp.path() + QStringLiteral("/case%1.ini").arg(&c - cases));
        WriteProfile("General", "Language", c.language);
        WriteProfile("MACHINING", "PORT", c.port);
        if (c.model)
            WriteProfile("MACHINING", "MODEL", c.model);
        // A fresh application reads the new profile. Clearing m_opened then keeps earlier cases
        // out of this row's list.
        NewApp();
        m_opened.clear();
        ASSERT_TRUE(Start(*c.preset ? QStringList{c.preset} : QStringList{}));
        DispatchPosted();
        std::vector<QString> names;
        for (const Opened& o : m_opened)
            names.push_back(o.name);
        // The streamed index names the failing row.
        EXPECT_EQ(names, c.opened) << (&c - cases);
    }
    EXPECT_FALSE(Recovered());
}

// A profile with one byte that is no UTF-8 (a path typed by hand in another
// code page) keeps every setting: the program starts without a first-start
// question, in its language, with its machine, port and cut options, and
// the byte reads as a replacement character.
TEST_F(Launcher, AProfileWithAByteOfAnotherCodePageKeepsItsSettings)
{
    MakeModelFolder();
    const QString path = m_tmp.path() + QStringLiteral("/latin1.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The value written after "Schl" contains the single byte 0xFC, which is not valid UTF-8
        // on its own.
        f.write("[General]\nLanguage=Chinese\n"
                "[MACHINING]\nMODEL=3\nPORT=COM3\nPITCH_MM=0.50 mm\nSPEED=3\nEndMillDiameter=2.0\n"
                "SKPATH=C:/Schl\xfc" "ssel/keys\n");
    }
    vm::Profile::UseFile(path);
    NewApp();
    m_opened.clear();
    ASSERT_TRUE(Start());
    DispatchPosted();
    EXPECT_TRUE(m_opened.empty());
    EXPECT_TRUE(m_prompter.shown.empty());
    // The profile was read in place, and no copy of it was set aside under this name.
    EXPECT_FALSE(QFile::exists(path + ".unreadable"));
    vm::Profile& profile = vm::Profile::App();
    EXPECT_EQ(profile.GetString("General", "Language", ""), "Chinese");
    EXPECT_EQ(profile.GetInt("MACHINING", "MODEL", -1), 3);
    EXPECT_EQ(profile.GetString("MACHINING", "PORT", ""), "COM3");
    EXPECT_EQ(profile.GetString("MACHINING", "PITCH_MM", ""), "0.50 mm");
    EXPECT_EQ(profile.GetInt("MACHINING", "SPEED", -1), 3);
    EXPECT_EQ(profile.GetString("MACHINING", "EndMillDiameter", ""), "2.0");
    // Only the invalid byte is replaced, with U+FFFD; the characters around it and every other key
    // are read unchanged.
    EXPECT_EQ(profile.GetString("MACHINING", "SKPATH", ""), QStringLiteral("C:/Schl\uFFFDssel/keys"));
}

TEST_F(Launcher, TheKeyDatabaseHidesTheLauncherNamesItselfAndEndsThePresets)
{
    SettledProfile();
    MakeModelFolder();
    struct Seen {
        bool launcherHidden, pointerSet;
        QString maker, model, bitting, keyPath, appModel;
    };
    std::vector<Seen> seen;
    m_onDialog = [&](QDialog& d) {
        // Captured while the dialog is open: whether the launcher is hidden, whether the view
        // points at this dialog, the dialog's presets, and the preset still held by the app.
        if (auto* db = dynamic_cast<CDatabaseDlg*>(&d))
            seen.push_back({!View()->isVisible(), View()->DatabaseDlg() == db, db->m_strPresetMaker, db->m_strPresetModel,
                            db->m_strPresetCodeBitting, db->m_strPresetKeyPath, m_app->m_strPresetModel});
        return int(QDialog::Rejected);
    };
    // One argument can carry several comma-separated presets: a maker, a model and a bitting, each
    // with its own prefix.
    ASSERT_TRUE(Start({"mk:Maker1,md:Model 2,bt:12345"}));
    DispatchPosted();

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].launcherHidden);
    EXPECT_TRUE(seen[0].pointerSet);
    EXPECT_EQ(seen[0].maker, "Maker1");
    EXPECT_EQ(seen[0].model, "Model 2");
    EXPECT_EQ(seen[0].bitting, "12345");
    EXPECT_TRUE(seen[0].keyPath.isEmpty());
    EXPECT_EQ(seen[0].appModel, "Model 2");

    // Once the dialog is closed, the view drops its pointer, shows itself again and clears all
    // three app presets.
    EXPECT_EQ(View()->DatabaseDlg(), nullptr);
    EXPECT_TRUE(View()->isVisible());
    EXPECT_TRUE(m_app->m_strPresetMaker.isEmpty());
    EXPECT_TRUE(m_app->m_strPresetModel.isEmpty());
    EXPECT_TRUE(m_app->m_strPresetBitting.isEmpty());

    // The next opening, by the button, has no presets left.
    View()->Button(CVelmor30View::ID_KEY_DATABASE)->click();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].model.isEmpty());
    EXPECT_TRUE(seen[1].pointerSet);
}

TEST_F(Launcher, AKeyFromTheCustomerBookOpensBesideTheLauncher)
{
    SettledProfile();
    MakeModelFolder();
    // The maker preset is given at start-up, so the check at the end can show that this path
    // leaves it unchanged.
    ASSERT_TRUE(Start({"mk:Maker1"}));
    // Both flags start opposite to the values expected, so a dialog that never opened could not
    // pass by accident.
    bool launcherShown = false, pointerSet = true;
    QString keyPath, bitting, maker;
    m_onDialog = [&](QDialog& d) {
        if (auto* db = dynamic_cast<CDatabaseDlg*>(&d)) {
            launcherShown = View()->isVisible();
            pointerSet = View()->DatabaseDlg() != nullptr;
            keyPath = db->m_strPresetKeyPath;
            bitting = db->m_strPresetBitting;
            maker = db->m_strPresetMaker;
        }
        return int(QDialog::Rejected);
    };
    CVelmor30Doc* doc = Frame()->GetActiveDocument();
    // The document's key path and bitting are what this command hands to the key database.
    doc->m_strKeyPath = "/keys/model/Maker1/K1.vif";
    doc->m_strBitting = "1234";
    Frame()->PostCommand(CVelmor30View::ID_OPEN_KEY_FROM_DOCUMENT);
    DispatchPosted();

    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(keyPath, "/keys/model/Maker1/K1.vif");
    EXPECT_EQ(bitting, "1234");
    EXPECT_EQ(maker, "Maker1");
    EXPECT_TRUE(launcherShown);
    // This path neither hides the launcher nor records the dialog in the view, unlike opening it
    // with the key-database button.
    EXPECT_FALSE(pointerSet);
    EXPECT_EQ(m_app->m_strPresetMaker, "Maker1"); // left alone
}

TEST_F(Launcher, FavoriteBlankMakersRefreshTheKeyDatabaseTheCommandCameFrom)
{
    SettledProfile();
    MakeModelFolder();
    ASSERT_TRUE(Start());
    std::vector<CDatabaseDlg*> databases;
    std::vector<int> refreshed; // which key database each maker list belonged to
    // Each database is numbered in the order it opens. Each maker list records the index of the
    // database that is its parent, or -1 if its parent is not a database.
    m_onDialog = [&](QDialog& d) {
        if (auto* db = dynamic_cast<CDatabaseDlg*>(&d)) {
            databases.push_back(db);
            // Sent from the open database's own menu, so the maker list should take that database
            // as its parent.
            vm::RouteCommand(db, CVelmor30View::ID_FAVORITE_BLANK_MAKER); // from its menu
            if (databases.size() == 1) {
                // The customer book, opened from here, hands over a key.
                Frame()->GetActiveDocument()->m_strKeyPath = "/keys/K1.vif";
                // Opens a second database nested inside the first one's callback. It too sends the
                // maker command, then returns here, and the first database sends it once more.
                vm::RouteCommand(Frame(), CVelmor30View::ID_OPEN_KEY_FROM_DOCUMENT);
                vm::RouteCommand(db, CVelmor30View::ID_FAVORITE_BLANK_MAKER);
            }
        } else if (dynamic_cast<CFavoriteBlankMaker*>(&d)) {
            const auto it = std::find(databases.begin(), databases.end(), d.parentWidget());
            refreshed.push_back(it == databases.end() ? -1 : int(it - databases.begin()));
        }
        return int(QDialog::Rejected);
    };
    vm::RouteCommand(Frame(), CVelmor30View::ID_KEY_DATABASE);
    // Traced: the first database gives 0; the nested one gives 1; back in the first, 0 again.
    EXPECT_EQ(refreshed, (std::vector<int>{0, 1, 0}));

    // With no key database open, the menu opens the maker list for the launcher.
    vm::RouteCommand(Frame(), CVelmor30View::ID_FAVORITE_BLANK_MAKER);
    ASSERT_EQ(refreshed.size(), 4u);
    EXPECT_EQ(refreshed[3], -1);
    EXPECT_EQ(m_opened.back().name, "CFavoriteBlankMaker");
}

TEST_F(Launcher, VoiceCommandTogglesTheStoredValueAndShowsIt)
{
    SettledProfile();
    MakeModelFolder();
    ASSERT_TRUE(Start());
    // Routes an update request for the voice command and returns the check state it sets. The
    // EXPECT inside also proves that some handler answered the request.
    auto check = [&] {
        vm::CmdUI ui(CVelmor30View::ID_TOGGLE_VOICE);
        EXPECT_TRUE(vm::RouteUpdate(Frame(), ui));
        return ui.Check();
    };
    // With no stored value the voice setting counts as on.
    EXPECT_EQ(check(), 1); // absent reads 1
    vm::RouteCommand(Frame(), CVelmor30View::ID_TOGGLE_VOICE);
    EXPECT_EQ(vm::Profile::App().GetInt("MACHINING", "ENABLE_VOICE", -1), 0);
    EXPECT_EQ(check(), 0);
    vm::RouteCommand(Frame(), CVelmor30View::ID_TOGGLE_VOICE);
    EXPECT_EQ(vm::Profile::App().GetInt("MACHINING", "ENABLE_VOICE", -1), 1);
    // Any nonzero value reads as on, and toggling it stores 0 rather than changing the number.
    WriteProfile("MACHINING", "ENABLE_VOICE", "5");
    EXPECT_EQ(check(), 1);
    vm::RouteCommand(Frame(), CVelmor30View::ID_TOGGLE_VOICE);
    EXPECT_EQ(vm::Profile::App().GetInt("MACHINING", "ENABLE_VOICE", -1), 0);
}

TEST_F(Launcher, ButtonsOpenTheirPagesTablesAndDeploymentDialogs)
{
    SettledProfile();
    MakeModelFolder();
    std::vector<QString> opened;
    // Each service is replaced by a recorder. The viewer strips the program folder from the file
    // path, so the expected strings are relative.
    m_services.contentsViewer = [&](QWidget* parent, const QString& file, const QString& title) {
        opened.push_back(file.mid(ProgramDir().size()) + " | " + title);
        return MakeDialogNamed(parent, "viewer");
    };
    m_services.sdMemoryUpgrade = [&](QWidget* parent, bool erase) {
        opened.push_back(erase ? "sd erase" : "sd update");
        return MakeDialogNamed(parent, "sd");
    };
    m_services.mobileDeviceUpgrade = [&](QWidget* parent, int mode) {
        opened.push_back(QStringLiteral("handheld mode %1").arg(mode));
        return MakeDialogNamed(parent, "handheld");
    };
    ASSERT_TRUE(Start());
    CVelmor30View* view = View();

    auto run = [&](int id) { vm::RouteCommand(Frame(), id); };
    run(CVelmor30View::ID_TRANSPONDER_TABLE);
    run(CVelmor30View::ID_INSTACODE_TABLE);
    // The memo command is routed but opens no viewer and calls no service.
    run(CVelmor30View::ID_MEMO); // nothing at all
    EXPECT_EQ(opened, (std::vector<QString>{"transponder.csv | 이모빌라이져 키 재료표",
                                            "instacode_repre.csv | 키 코드 참조 국산 차종명"}));
    opened.clear();

    // After each deployment dialog the update check runs again; with the
    // card's package there and no "update.ini" it offers it.
    ASSERT_TRUE(QDir().mkpath(ProgramDir() + "update"));
    QFile package(ProgramDir() + "update/sdm_update.lcf");
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.close();
    // Clears the flag before running a command, so a true result can only come from a check made
    // after that command.
    auto checkedAgain = [&](int id) {
        view->m_bSDCardUpdate = false;
        run(id);
        return view->m_bSDCardUpdate;
    };
    // One answer is used per confirmation, in order. The handheld update and the card erase each
    // ask, and a NO stops them before any dialog or check.
    m_prompter.answers = {vm::IDNO, vm::IDYES, vm::IDNO, vm::IDYES};
    EXPECT_FALSE(checkedAgain(CVelmor30View::ID_HANDHELD_UPDATE)); // declined: nothing, no new check
    EXPECT_TRUE(checkedAgain(CVelmor30View::ID_HANDHELD_UPDATE));
    EXPECT_FALSE(checkedAgain(CVelmor30View::ID_SDCARD_ERASE));
    EXPECT_TRUE(checkedAgain(CVelmor30View::ID_SDCARD_ERASE));
    // The card update opens its dialog without asking, since no prompt is recorded for it.
    EXPECT_TRUE(checkedAgain(CVelmor30View::ID_SDCARD_UPDATE));
    EXPECT_EQ(opened, (std::vector<QString>{"handheld mode 0", "sd erase", "sd update"}));
    ASSERT_EQ(m_prompter.shown.size(), 4u);
    EXPECT_TRUE(m_prompter.shown[0].text.startsWith("现在将PDA"));
    EXPECT_EQ(m_prompter.shown[0].type, unsigned(vm::MB_YESNO | vm::MB_ICONQUESTION));
    EXPECT_TRUE(m_prompter.shown[2].text.startsWith("这将会清除SD记忆卡"));
    // The handheld install opens its own dialog rather than calling a service, and asks nothing:
    // the video notice below is the fifth prompt.
    EXPECT_TRUE(checkedAgain(CVelmor30View::ID_HANDHELD_INSTALL));
    EXPECT_EQ(m_opened.back().name, "CInstallToMobileDeviceDlg");

    // An installation without the video says so; with it, the page opens.
    run(CVelmor30View::ID_VIDEO);
    // The missing page is reported by a message, and the launcher opens nothing.
    EXPECT_TRUE(m_launcher.opened.empty());
    ASSERT_EQ(m_prompter.shown.size(), 5u);
    EXPECT_EQ(m_prompter.shown[4].text, "The video is not installed with this program:\n" + ProgramDir() +
                                            "movie/movie.html is missing.");
    EXPECT_EQ(m_prompter.shown[4].caption, "Velmor 5");
    ASSERT_TRUE(QDir(ProgramDir()).mkpath("movie"));
    QFile page(ProgramDir() + "movie/movie.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    run(CVelmor30View::ID_VIDEO);
    run(CVelmor30View::ID_MAKER_WEB);
    EXPECT_EQ(m_launcher.opened,
              (std::vector<QString>{ProgramDir() + "movie/movie.html", "https://www.velmor.example/"}));
}

TEST_F(Launcher, SyncSoftwareIsChosenByTheSystem)
{
    struct Case {
        int code;
        const char* suffix;
        const char* key;
        int notice;
    };
    // Codes from 0 to 15 in these cases pick the first sync software, and 16 and 19 pick the
    // second. The second's caption suffix starts with a line break.
    const Case cases[] = {
        {0, " \"ActiveSync\"", "SOFTWARE\\Microsoft\\ActiveSync\\", 242},
        {11, " \"ActiveSync\"", "SOFTWARE\\Microsoft\\ActiveSync\\", 242},
        {15, " \"ActiveSync\"", "SOFTWARE\\Microsoft\\ActiveSync\\", 242},
        {16, "\n\"Windows Mobile\nDevice Center\"", "SOFTWARE\\Microsoft\\Windows Mobile Device Center", 243},
        {19, "\n\"Windows Mobile\nDevice Center\"", "SOFTWARE\\Microsoft\\Windows Mobile Device Center", 243},
    };
    for (const Case& c : cases) {
        const CVelmor30View::SyncSoftware s = CVelmor30View::ChooseSyncSoftware(c.code);
        EXPECT_EQ(s.captionSuffix, c.suffix) << c.code;
        EXPECT_EQ(s.systemKey, c.key) << c.code;
        EXPECT_EQ(s.notice, c.notice) << c.code;
    }
}

TEST_F(Launcher, SyncSoftwareDecidesTheHandheldButtons)
{
    SettledProfile();
    MakeModelFolder();
    QString asked;
    bool installed = false;
    // The stub records the key it was asked about and answers with whatever the current case sets.
    m_services.syncSoftwareInstalled = [&](const QString& key) {
        asked = key;
        return installed;
    };
    ASSERT_TRUE(Start());
    CVelmor30View* view = View();
    struct Case {
        bool installed, handheldUpdate;
        bool showsInstall, showsUpdate, showsSync;
    };
    // Installed software shows the install button, plus the update button when a handheld update
    // is waiting. Missing software shows only the button that installs it.
    const Case cases[] = {
        {true, false, true, false, false},
        {true, true, true, true, false},
        {false, true, false, false, true},
    };
    for (const Case& c : cases) {
        installed = c.installed;
        view->m_bHandheldUpdate = c.handheldUpdate;
        view->ApplySyncSoftware(0);
        EXPECT_EQ(asked, "SOFTWARE\\Microsoft\\ActiveSync\\");
        EXPECT_EQ(view->IsItemShown(CVelmor30View::ID_HANDHELD_INSTALL), c.showsInstall);
        EXPECT_EQ(view->IsItemShown(CVelmor30View::ID_HANDHELD_UPDATE), c.showsUpdate);
        EXPECT_EQ(view->IsItemShown(CVelmor30View::ID_INSTALL_SYNC), c.showsSync);
    }
    // Every new document sets the form up again; the name is added once.
    view->OnInitialUpdate();
    view->OnInitialUpdate();
    view->ApplySyncSoftware(19);
    EXPECT_EQ(view->ItemText(CVelmor30View::ID_INSTALL_SYNC), "Install\n\"Windows Mobile\nDevice Center\"");

    // The software has been installed.
    view->m_bHandheldUpdate = true;
    // Reported as installed: the handheld buttons appear and the sync install button goes away.
    vm::RouteCommand(Frame(), CVelmor30View::ID_SYNC_INSTALLED);
    EXPECT_TRUE(view->IsItemShown(CVelmor30View::ID_HANDHELD_INSTALL));
    EXPECT_TRUE(view->IsItemShown(CVelmor30View::ID_HANDHELD_UPDATE));
    EXPECT_FALSE(view->IsItemShown(CVelmor30View::ID_INSTALL_SYNC));
}

TEST_F(Launcher, ButtonsLookAsTheLauncherDrawsThem)
{
    SettledProfile();
    MakeModelFolder();
    ASSERT_TRUE(Start());
    // Every button in the view's list must exist and share the same colours and a 32 by 32 icon.
    for (int id : CVelmor30View::kButtons) {
        CCeButtonST* b = View()->Button(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(b->GetInactiveBgColor(), QColor(48, 48, 48)) << id;
        EXPECT_EQ(b->GetFocusBgColor(), QColor(48, 48, 48)) << id;
        EXPECT_EQ(b->GetActiveBgColor(), QColor(87, 92, 254)) << id;
        EXPECT_EQ(b->CurrentIcon().size(), QSize(32, 32)) << id;
    }
    for (int id : {CVelmor30View::ID_KEY_DATABASE, CVelmor30View::ID_CUSTOMER_BOOK, CVelmor30View::ID_VIDEO,
                   CVelmor30View::ID_SDCARD_ERASE})
        EXPECT_TRUE(View()->IsItemShown(id)) << id;
    for (int id : {CVelmor30View::ID_COMPATIBILITY, CVelmor30View::ID_TRANSPONDER_TABLE, CVelmor30View::ID_EXIT_BUTTON,
                   CVelmor30View::ID_INSTACODE_TABLE, CVelmor30View::ID_MEMO, CVelmor30View::IDC_LEGAL_NOTICE})
        EXPECT_FALSE(View()->IsItemShown(id)) << id;
    EXPECT_EQ(View()->ItemText(CVelmor30View::ID_KEY_DATABASE), "Velmor 5.5\n汽车钥匙");
}

TEST(LauncherBackground, RowsRunFromBlueGreenToNearBlack)
{
    struct Case {
        int row, height;
        QColor colour;
    };
    // The expected values match each channel moving by a rounded-down quotient toward its end
    // value. For row 399 of 400, green is 128 - floor(112 * 399 / 400) = 128 - 111 = 17, and blue
    // is 160 - floor(144 * 399 / 400) = 17.
    const Case cases[] = {
        {0, 1, {0, 128, 160}},
        {0, 400, {0, 128, 160}},
        {200, 400, {8, 72, 88}},
        {399, 400, {15, 17, 17}}, // quotients rounded down
        {1, 3, {5, 91, 112}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVelmor30View::BackgroundRow(c.row, c.height), c.colour) << c.row << "/" << c.height;
}

namespace {

// Pixels of a notice colour (red or blue text) in an area of the picture.
int CountLike(const QImage& image, const QRect& area, bool red)
{
    // Each comparison gives true or false, so adding it counts one for every pixel that matches.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Red text is strong red with little green or blue; blue text has little red, middling
            // green and strong blue. The two ranges do not overlap.
            n += red ? (c.red() > 200 && c.green() < 120 && c.blue() < 60)
                     : (c.red() < 40 && c.green() > 90 && c.green() < 170 && c.blue() > 200);
        }
    return n;
}

} // namespace

TEST_F(Launcher, TheBackgroundCarriesTheNotices)
{
    SettledProfile();
    MakeModelFolder();
    bool installed = false;
    m_services.syncSoftwareInstalled = [&](const QString&) { return installed; };
    ASSERT_TRUE(Start());
    CVelmor30View* view = View();
    // The size is fixed so that the notice area found from the button positions below is the same
    // each run.
    view->resize(600, 420);
    // The notices lie above the right-hand buttons.
    const int noticesLeft = view->item(CVelmor30View::ID_HANDHELD_INSTALL)->x();
    const int noticesBottom = view->item(CVelmor30View::ID_HANDHELD_UPDATE)->y();
    // The rectangle starts at the left edge of the handheld install button and 16 px down. It
    // stops 8 px short of the right edge and at the top of the handheld update button.
    const QRect notices(noticesLeft, 16, 600 - 8 - noticesLeft, noticesBottom - 16);

    auto render = [&] {
        QImage image(view->size(), QImage::Format_RGB32);
        view->render(&image);
        return image;
    };
    view->m_bSDCardUpdate = true;
    // A pending card update and missing sync software each add a notice, one in red and one in
    // blue.
    view->ApplySyncSoftware(0); // software missing: its install button shown, blue notice
    QImage image = render();
    EXPECT_GT(CountLike(image, notices, true), 20);
    EXPECT_GT(CountLike(image, notices, false), 20);
    // The top-left pixel has the top colour of the background.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 128, 160));

    installed = true;
    view->m_bSDCardUpdate = false;
    view->m_bHandheldUpdate = false;
    view->ApplySyncSoftware(0);
    image = render();
    // With the software installed and nothing pending, the notice area holds no notice colour at
    // all.
    EXPECT_EQ(CountLike(image, notices, true), 0);
    EXPECT_EQ(CountLike(image, notices, false), 0);

    view->m_bHandheldUpdate = true;
    view->ApplySyncSoftware(0);
    image = render();
    EXPECT_GT(CountLike(image, notices, true), 20);

    // A client area one row high: one row of the top colour.
    view->resize(600, 1);
    image = render();
    for (int x : {0, 300, 599})
        EXPECT_EQ(image.pixelColor(x, 0), QColor(0, 128, 160)) << x;
}

TEST_F(Launcher, AFreshInstallationShowsNoUpdateNoticeAndOffersTheHandheldAtOnce)
{
    // As installed: key data, no update folder; the handheld is a mounted
    // folder, so nothing is to be installed for it.
    SettledProfile();
    MakeModelFolder();
    ASSERT_TRUE(Start());
    CVelmor30View* view = View();
    view->resize(600, 420);
    const int noticesLeft = view->item(CVelmor30View::ID_HANDHELD_INSTALL)->x();
    const int noticesBottom = view->item(CVelmor30View::ID_HANDHELD_UPDATE)->y();
    const QRect notices(noticesLeft, 16, 600 - 8 - noticesLeft, noticesBottom - 16);
    const auto render = [&] {
        QImage image(view->size(), QImage::Format_RGB32);
        view->render(&image);
        return image;
    };
    // With no update folder, neither update flag is set.
    EXPECT_FALSE(view->m_bSDCardUpdate);
    EXPECT_FALSE(view->m_bHandheldUpdate);
    for (int id : {CVelmor30View::ID_HANDHELD_INSTALL, CVelmor30View::ID_SDCARD_ERASE})
        EXPECT_TRUE(view->IsItemShown(id)) << id;
    for (int id : {CVelmor30View::ID_HANDHELD_UPDATE, CVelmor30View::ID_SDCARD_UPDATE, CVelmor30View::ID_INSTALL_SYNC})
        EXPECT_FALSE(view->IsItemShown(id)) << id;
    QImage image = render();
    EXPECT_EQ(CountLike(image, notices, true), 0);
    EXPECT_EQ(CountLike(image, notices, false), 0);

    // The card's package arrives; after the next deployment dialog the
    // launcher offers it and says so in red.
    ASSERT_TRUE(QDir().mkpath(ProgramDir() + "update"));
    QFile package(ProgramDir() + "update/sdm_update.lcf");
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.close();
    // The single YES confirms the erase. After its dialog the update check runs again and finds
    // the new package.
    m_prompter.answers = {vm::IDYES};
    View()->Button(CVelmor30View::ID_SDCARD_ERASE)->click();
    EXPECT_EQ(m_opened.back().name, "CSDMemoryUpgradeDlg");
    EXPECT_TRUE(view->m_bSDCardUpdate);
    EXPECT_TRUE(view->IsItemShown(CVelmor30View::ID_SDCARD_UPDATE));
    // Only the card's package arrived, so only its update button and its red notice appear, and no
    // blue notice.
    EXPECT_FALSE(view->IsItemShown(CVelmor30View::ID_HANDHELD_UPDATE));
    image = render();
    EXPECT_GT(CountLike(image, notices, true), 20);
    EXPECT_EQ(CountLike(image, notices, false), 0);
}
