// Every language build of the desktop programs as its operator meets it: a
// walk opens every dialog the launcher, its menu and the key database lead
// to (with a key of each type open), and answers every message box on the
// way; each text they show is compared with the base build's and the
// English texts. One that equals either, in a build of another language, is
// a fault, however the code made it. The walk also takes the operator's
// longer ways to screens a single click does not reach: the older machine
// chosen in the setup before a cut, and the dimple and tubular keys, which
// the desktop refuses to open, taken as the key a paste puts in place; a
// second test opens the screens that need a key saved with the auxiliary
// clamp or a connected handheld. Each build prints its line of the
// table: dialogs opened, texts compared, faults. Set VM_SCREENSHOTS to keep
// a picture of each dialog.
#include "desktop/mainframe.h"
#include "desktop/velmor30app.h"
#include "desktop/velmor30doc.h"
#include "desktop/velmor30view.h"
#include "widgets/cebuttonst.h"
#include "framework/commands.h"
#include "framework/languagesupport.h"
#include "framework/menu.h"
#include "framework/profile.h"
#include "keymodel/key.h"
#include "machine/dialogs/decodereader.h"
#include "machine/dialogs/favoriteblankmaker.h"
#include "machine/dialogs/initialsetupdlg.h"
#include "machine/dialogs/machinepropertydlg.h"
#include "machine/dialogs/transmitdlg.h"
#include "machine/link/comxmgr.h"
#include "machine/link/replyreader.h"
#include "browser/databasedlg.h"
#include "browser/keytreeview.h"
#include "deploy/devicerapi.h"
#include "deploy/mobiledevicedlgs.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "platform/programwindows.h"
#include "records/compatfile.h"
#include "records/crmdlg.h"
#include "resources/desktop2/desktop2.h"
#include "services/deploymentdialogs.h"
#include "services/desktopservices.h"
#include "services/languageservices.h"
#include "services/recordsdialogs.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/machine/dialogs/cutflowfixture.h"
#include "tests/support/dialogwalk.h"
#include "tests/support/eventwait.h"
#include "tests/support/screenfit.h"
#include "tests/support/screentexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QProcess>
#include <QStandardItemModel>
#include <QTest>
#include <QTemporaryDir>
#include <QTranslator>

#include <iostream>
#include <map>

using namespace vm;

namespace {

// A build, and the part of the walk: from the launcher's buttons and menu,
// from the key database with the first key open, or with each other key
// open (its commands that depend on the key only), those keys in two shares
// so that no part of the walk is long; the dimple key falls in one, the
// tubular key in the other.
struct Build {
    const char* program;
    Edition edition;
    const char* code;
    int keys; // 0: the launcher's part; 1: the first key; 2, 3: the first and the second half of the other keys
};

constexpr size_t kFirstOfSecondHalf = 5;

bool WalksKey(int keys, size_t i)
{
    if (keys == 1)
        return i == 0;
    return i > 0 && keys > 1 && (i >= kFirstOfSecondHalf) == (keys == 3);
}

std::vector<Build> Builds()
{
    std::vector<Build> builds;
    for (int keys : {0, 1, 2, 3}) {
        for (const char* code : {"en", "es", "it", "pt", "tr", "cn", "jp", "de"})
            builds.push_back({"velmor5", Edition::Desktop, code, keys});
        for (const char* code : {"en", "es", "it", "pt", "tr", "cn", "jp", "de"})
            builds.push_back({"key_selvik", Edition::SecondDesktop, code, keys});
    }
    return builds;
}

// The key database's commands whose dialogs depend on the open key: fine
// adjustment, cut, preview, memo, decode, saving to a card, the remark, the
// picture and editing the key.
constexpr int kKeyCommands[] = {CDatabaseDlg::IDC_FINE_ADJUST, CDatabaseDlg::IDC_START_CUT, CDatabaseDlg::IDC_PREVIEW,
                                CDatabaseDlg::IDC_SAVE_RECORD, CDatabaseDlg::IDC_MEMO,     CDatabaseDlg::IDC_DECODE,
                                CDatabaseDlg::IDC_SAVE_TO_SD,  CDatabaseDlg::IDC_REMARK,   CDatabaseDlg::IDC_PICTURE,
                                CDatabaseDlg::IDC_BITTING_FROM_CODE, 32842};

// A button of the dialog clicked, when the operator can click it.
void ClickIfShown(QDialog& d, int id)
{
    if (auto* b = static_cast<Dialog&>(d).itemAs<QAbstractButton>(id); b && b->isVisible() && b->isEnabled())
        b->click();
}

// The key the tree shows under that name chosen with a click, and the
// commands of the menu a right click on it opens, one after the other.
void TreeCommands(CDatabaseDlg& db, const QString& name, std::initializer_list<int> commands)
{
    KeyTreeView* tree = db.KeyTreeView();
    QStandardItem* item = test::FindItemWithText(tree->Model()->invisibleRootItem(), name);
    if (!item) {
        ADD_FAILURE() << "no key " << name.toStdString() << " in the tree";
        return;
    }
    tree->scrollTo(item->index());
    const QPoint at = tree->visualRect(item->index()).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    for (int command : commands) {
        std::unique_ptr<QMenu> menu = db.ContextMenuAt(tree->viewport()->mapTo(db.Client(), at));
        if (!menu)
            return;
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (CommandIdOf(a) == command && a->isEnabled())
                a->trigger();
    }
}

// The build's resources, as its program file is linked with them.
const ResourceSet& ResourcesOf(const Build& b)
{
    const ResourceSet& desktop = test::ResourcesOf({"desktop", b.code});
    if (b.edition != Edition::SecondDesktop)
        return desktop;
    return QLatin1String(b.code) == QLatin1String("tr") ? res::Desktop2() : res::Desktop2Over(desktop);
}

class LanguageWalk : public test::CutFlowTest, public ::testing::WithParamInterface<Build> {
protected:
    void SetUp() override
    {
        test::CutFlowTest::SetUp();
        m_edition = std::make_unique<EditionScope>(GetParam().edition);
        m_program = dir.filePath(QStringLiteral("program")) + u'/';
        ASSERT_TRUE(MakeProgramFolder());
        m_folder = std::make_unique<ProgramFolderScope>(m_program);
        ProgramWindow::UseFolder(dir.filePath(QStringLiteral("windows")));
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        Profile::App().WriteString(QStringLiteral("General"), QStringLiteral("Language"), QLatin1String(GetParam().code));
        Profile::App().WriteInt(QStringLiteral("FavoriteBlankMaker"), QStringLiteral("Set"), 1);
        Store("PORT_CHECKED", 1);

        AddLanguageServices(m_services);
        m_services.copyLanguageBuild = nullptr;
        m_services.runLanguageBuild = nullptr;
        AddRecordsDialogs(m_services);
        AddDeploymentDialogs(m_services);
        m_oldServices = DesktopServices::Install(&m_services);

        m_build = std::make_unique<test::LanguageBuildScope>(GetParam().edition, ResourcesOf(GetParam()),
                                                             QLatin1String(GetParam().code));
        m_oldPrompter = Prompter::Install(&m_prompter);
        runner.handler = [this](QDialog& d) { return m_walk.OnDialog(d); };
        // A decode the walk starts listens for an answer no machine gives.
        OverrideReadTimeouts(ReadTimeouts{30, 0, 40});
    }
    void TearDown() override
    {
        SetSerialDeviceSource({});
        OverrideReadTimeouts(std::nullopt);
        Prompter::Install(m_oldPrompter);
        m_build.reset();
        DesktopServices::Install(m_oldServices);
        if (m_oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldDataHome);
        ProgramWindow::UseFolder({});
        m_folder.reset();
        m_edition.reset();
        test::CutFlowTest::TearDown();
    }

    // The sample keys, opened without their passwords, and the records and
    // tables beside the program.
    bool MakeProgramFolder()
    {
        if (QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {m_program}) != 0)
            return false;
        for (const char* sample : test::kWalkSamples) {
            const QString path = m_program + QStringLiteral("model/") + QString::fromUtf8(sample) + ".vif";
            std::unique_ptr<CKey> key = CKey::LoadFromFile(path);
            if (!key)
                return false;
            key->m_strPassword.clear();
            if (key->m_dBladeWidth <= 0)
                key->m_dBladeWidth = 9.0;
            key->m_bSystemFile = 0;
            if (!CKey::SaveToFile(path, key.get()))
                return false;
        }
        const auto write = [this](const char* name, const QByteArray& bytes) {
            QFile f(m_program + QLatin1String(name));
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        return write("compat.ifo", WriteCompatFile({{"AV21", "AV21SI"}, {"BK10", "BK10IL"}})) &&
               // The tables' column names are the file's own, not the program's.
               write("transponder.csv", "Make_,Car_,Blank_,Chip_\r\nArvena,A3,AV21,ID46\r\n") &&
               write("instacode_repre.csv", "Make_,Car_,Series_\r\nArvena,A3,1000-2000\r\n") &&
               write("mat.ini", "[Brass]\r\nPitch=0.5\r\nSpeed=2\r\n[Steel]\r\nPitch=0.25\r\nSpeed=1\r\n");
    }

    void Look(QDialog& d, const QString& name)
    {
        const QStringList faults = m_texts.Faults(test::ShownTexts(d));
        for (const QString& f : faults)
            if (m_seen.insert(name + f).second)
                m_faults << name + QStringLiteral(": \"") + f + QStringLiteral("\"  [") + m_walk.Where() + u']';
        if (m_shot.insert(name).second)
            test::SaveScreenshot(d, QStringLiteral("%1_%2_%3").arg(QLatin1String(GetParam().program),
                                                                  QLatin1String(GetParam().code),
                                                                  QString(name).replace(u'/', u'-')));
    }

    // The first sample key copied, and pasted under the name of the key
    // file `sample` in that key's folder.
    void PasteOver(CDatabaseDlg& db, const QString& sample)
    {
        const QFileInfo over(sample);
        TreeCommands(db, QFileInfo(QString::fromUtf8(test::kWalkSamples[0])).fileName(), {CDatabaseDlg::ID_EDIT_COPY});
        m_prompter.inputs = {over.fileName()};
        TreeCommands(db, QFileInfo(over.path()).fileName(), {CDatabaseDlg::ID_EDIT_PASTE});
        m_prompter.inputs.clear();
    }

    // The key database opened from the launcher's document, with the key.
    test::WalkStart KeyDatabaseStart(CMainFrame* frame, const char* sample) const
    {
        const QString path = m_program + QStringLiteral("model/") + QString::fromUtf8(sample) + ".vif";
        return {QStringLiteral("key database"),
                [frame, path] {
                    frame->GetActiveDocument()->m_strKeyPath = path;
                    frame->GetActiveDocument()->m_strBitting.clear();
                    RouteCommand(frame, CVelmor30View::ID_OPEN_KEY_FROM_DOCUMENT);
                },
                QString::fromUtf8(sample)};
    }

    // Every start: the launcher's buttons and menu, and the key database
    // with each sample key open.
    std::vector<test::WalkStart> Starts(CVelmor30App& app)
    {
        CMainFrame* frame = app.MainFrame();
        CVelmor30View* view = frame->GetActiveView();
        std::vector<test::WalkStart> starts;
        if (GetParam().keys) {
            for (size_t i = 0; i < std::size(test::kWalkSamples); ++i)
                if (WalksKey(GetParam().keys, i))
                    starts.push_back(KeyDatabaseStart(frame, test::kWalkSamples[i]));
            return starts;
        }
        for (int id : CVelmor30View::kButtons)
            if (QAbstractButton* b = view->Button(id); b && b->isVisibleTo(view) && b->isEnabled() &&
                                                      id != CVelmor30View::ID_EXIT_BUTTON)
                starts.push_back({QStringLiteral("launcher button %1").arg(id), [b] { b->click(); }, QString()});
        std::vector<int> commands;
        std::function<void(QMenu*)> add = [&](QMenu* menu) {
            UpdateMenuItems(menu, frame);
            for (QAction* item : menu->actions())
                if (item->menu())
                    add(item->menu());
                else if (const int id = CommandIdOf(item); id && item->isEnabled() && id != CVelmor30View::ID_EXIT)
                    commands.push_back(id);
        };
        for (QAction* a : frame->menuBar()->actions())
            if (a->menu())
                add(a->menu());
        for (int id : commands)
            starts.push_back({QStringLiteral("menu command %1").arg(id), [frame, id] { RouteCommand(frame, id); },
                              QString()});
        return starts;
    }

    // The operator waits for the key list before a key's buttons.
    static void WaitForKeyList(QDialog& d)
    {
        if (auto* db = qobject_cast<CDatabaseDlg*>(&d)) {
            EXPECT_TRUE(test::PumpUntil([db] { return !db->Database().IsFilling(); }));
        }
    }

    // The build's line of the table, and its faults: the dialogs' and the
    // message boxes'.
    void Report(const QString& part)
    {
        m_faults << test::BoxFaults(m_texts, m_prompter);
        test::PrintScreenCheck(QStringLiteral("%1 %2, %3").arg(QLatin1String(GetParam().program),
                                                               QLatin1String(GetParam().code), part),
                               m_walk.Met().size(), m_walk.Walks(), m_prompter.Snapshot().size(), m_texts,
                               m_faults.size());
        if (qEnvironmentVariableIsSet("VM_WALK_DEBUG")) {
            for (const QString& name : m_walk.Met())
                std::cout << "  met " << name.toStdString() << std::endl;
            std::set<QString> boxes;
            for (const auto& box : m_prompter.Snapshot())
                if (boxes.insert(box.text).second)
                    std::cout << "  box " << box.text.toStdString() << std::endl;
        }
        EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join(u'\n').toStdString();
    }

    std::unique_ptr<EditionScope> m_edition;
    QString m_program;
    std::unique_ptr<ProgramFolderScope> m_folder;
    QByteArray m_oldDataHome;
    DesktopServices m_services;
    DesktopServices* m_oldServices = nullptr;
    std::unique_ptr<test::LanguageBuildScope> m_build;
    test::AgreeingPrompter m_prompter;
    Prompter* m_oldPrompter = nullptr;
    test::DialogWalk m_walk;
    bool m_setUpOlderMachine = false;
    test::ForeignTexts m_texts{{"desktop", GetParam().code}};
    std::set<QString> m_seen;
    std::set<QString> m_shot;
    QStringList m_faults;
};

} // namespace

TEST_P(LanguageWalk, EveryDialogAndMessageShowsTheBuildsLanguage)
{
    CVelmor30App app;
    ASSERT_TRUE(app.InitInstance({}));
    m_walk.opened = [this](QDialog& d) {
        WaitForKeyList(d);
        // The older machine is chosen as its service path shows it: the
        // model radios clicked until it appears.
        if (auto* setup = qobject_cast<CInitialSetupDlg*>(&d); setup && m_setUpOlderMachine) {
            if (auto* port = setup->itemAs<QComboBox>(CInitialSetupDlg::IDC_PORT); port && port->count() > 0) {
                port->setCurrentIndex(0);
                emit port->activated(0);
            }
            for (int i = 0; i < 8 && !setup->IsItemShown(CInitialSetupDlg::IDC_MODEL_K2); ++i)
                if (auto* k3 = setup->itemAs<QAbstractButton>(CInitialSetupDlg::IDC_MODEL_K3))
                    k3->click();
            for (int id : {int(CInitialSetupDlg::IDC_MODEL_K2), int(IDOK)})
                if (auto* b = setup->itemAs<QAbstractButton>(id); b && b->isVisible())
                    b->click();
        }
    };
    m_walk.look = [this](QDialog& d, const QString& name) { Look(d, name); };
    m_walk.stepsOf = [this](QDialog& d) -> std::optional<std::vector<test::WalkStep>> {
        // Besides its buttons: the commands of the key database's tree menu
        // and options menu, and of the customer book's menu.
        std::vector<int> menus;
        if (qobject_cast<CDatabaseDlg*>(&d))
            menus = {177, 231};
        else if (qobject_cast<CCRMDlg*>(&d))
            menus = {142};
        else
            return std::nullopt;
        std::vector<test::WalkStep> steps = m_walk.UsualSteps(d);
        for (int menu : menus)
            if (const MenuTemplate* m = FindMenuTemplate(menu))
                for (const MenuEntry& e : m->entries)
                    if (e.kind == MenuKind::Item && e.id != 57634 && e.id != 57637)
                        steps.push_back({QStringLiteral("menu command %1").arg(e.id), [id = e.id](QDialog& w) {
                                             RouteCommand(dynamic_cast<CommandTarget*>(&w), id);
                                         }});
        auto* db = qobject_cast<CDatabaseDlg*>(&d);
        // With another key than the first, the commands that depend on
        // the key only.
        if (db && m_walk.Group() != QLatin1String(test::kWalkSamples[0]))
            std::erase_if(steps, [](const test::WalkStep& step) {
                const int id = step.label.section(u' ', -1).toInt();
                return std::find(std::begin(kKeyCommands), std::end(kKeyCommands), id) == std::end(kKeyCommands);
            });
        if (db && !m_walk.Group().isEmpty()) {
            // The older machines (models 0 and 1) have cut options of their
            // own: the setup chooses one, then the key is cut.
            test::WalkStep olderMachine{QStringLiteral("set up the older machine, then cut"), [this](QDialog& w) {
                                            // The setup lists the machine's port as the system would.
                                            SetSerialDeviceSource([port = machine.PortPath()] {
                                                return QList<SerialDevice>{{port, QStringLiteral("Bluetooth"), -1}};
                                            });
                                            m_setUpOlderMachine = true;
                                            RouteCommand(dynamic_cast<CommandTarget*>(&w), CDatabaseDlg::ID_SETUP);
                                            m_setUpOlderMachine = false;
                                            ClickIfShown(w, CDatabaseDlg::IDC_START_CUT);
                                            SetSerialDeviceSource({});
                                        }};
            if (db->CurrentKey()) {
                steps.push_back(std::move(olderMachine));
            } else {
                // A kind of key the desktop does not open (dimple, tubular)
                // still becomes the open key when another key is pasted
                // under its name: the paste takes the file already there.
                // Its key buttons, greyed before, are then the operator's.
                std::vector<test::WalkStep> pasted;
                for (int id : kKeyCommands)
                    pasted.push_back({QStringLiteral("command %1").arg(id), [id](QDialog& w) {
                                          if (static_cast<Dialog&>(w).itemAs<QAbstractButton>(id))
                                              ClickIfShown(w, id);
                                          else
                                              RouteCommand(dynamic_cast<CommandTarget*>(&w), id);
                                      }});
                pasted.push_back(std::move(olderMachine));
                steps.clear();
                for (test::WalkStep& step : pasted)
                    steps.push_back({QStringLiteral("paste another key under its name, then ") + step.label,
                                     [this, act = step.act](QDialog& w) {
                                         PasteOver(static_cast<CDatabaseDlg&>(w), m_walk.Group());
                                         act(w);
                                     }});
            }
        }
        return steps;
    };
    m_walk.perGroup = [](QDialog& d) { return qobject_cast<CDatabaseDlg*>(&d) != nullptr; };
    m_walk.settled = [] { return Idle(); };
    // What a walk chose in the machine setup is not where the next starts.
    const QString pristine = dir.filePath(QStringLiteral("pristine"));
    ASSERT_TRUE(test::RestoreFolder(m_program, pristine));
    m_walk.beforeEach = [this, pristine] {
        // Written only when a walk changed them: each write rewrites the
        // settings file.
        if (Stored("MODEL") != QLatin1String("2"))
            Store("MODEL", 2);
        if (Stored("PORT") != machine.PortPath())
            Store("PORT", machine.PortPath());
        EXPECT_TRUE(test::RestoreFolder(pristine, m_program));
    };
    // The launcher itself, then everything it leads to.
    const QStringList launcher = m_texts.Faults(test::ShownTexts(*app.MainFrame()));
    for (const QString& f : launcher)
        m_faults << QStringLiteral("launcher: \"") + f + u'"';
    m_walk.Run(Starts(app));
    EXPECT_TRUE(test::PumpUntil([] {
        // Every thread the walk started, with its thread object, is gone.
        return RunningDecodeReaders() == 0 && CMachinePropertyDlg::RunningReaders() == 0 &&
               RunningTransmitThreads() == 0;
    }));

    // The cut options of the older machines and their speed warning, met
    // with the first key; the dimple and tubular screens with theirs.
    const std::map<int, std::set<int>> screens = {{1, {248, 276}}, {2, {299, 305}}, {3, {305, 312}}};
    const std::set<int> expected = screens.count(GetParam().keys) ? screens.at(GetParam().keys) : std::set<int>{};
    for (int id : expected)
        EXPECT_TRUE(m_walk.Templates().count(id)) << "dialog " << id << " never opened";
    EXPECT_GE(m_walk.Met().size(), GetParam().keys ? 10u : 8u);
    Report(GetParam().keys ? QStringLiteral("from the keys, share %1").arg(GetParam().keys)
                           : QStringLiteral("from the launcher"));
}

INSTANTIATE_TEST_SUITE_P(Builds, LanguageWalk, ::testing::ValuesIn(Builds()),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return std::string(info.param.program) + "_" + info.param.code +
                                    (info.param.keys ? "_keys" + std::to_string(info.param.keys) : std::string("_launcher"));
                         });

namespace {

// Screens the walk does not lead to, each opened on its operator's own
// path and checked as the walk checks its dialogs: the cut options of a flat
// key saved with the auxiliary clamp V1, whose clamp picture asks for the
// clamp's origin, and the languages to copy, asked when the program is
// installed on a connected handheld.
class ScreensBesideTheWalk : public LanguageWalk {};

test::WalkStep Click(int id)
{
    return {QStringLiteral("click %1").arg(id), [id](QDialog& d) { ClickIfShown(d, id); }};
}

std::vector<Build> LauncherBuilds()
{
    std::vector<Build> builds = Builds();
    std::erase_if(builds, [](const Build& b) { return b.keys != 0; });
    return builds;
}

} // namespace

TEST_P(ScreensBesideTheWalk, ShowTheBuildsLanguage)
{
    // The first key as saved with the auxiliary clamp chosen, and a
    // handheld with the program's folder on it, connected.
    const QString keyPath = m_program + QStringLiteral("model/") + QString::fromUtf8(test::kWalkSamples[0]) + ".vif";
    {
        std::unique_ptr<CKey> key = CKey::LoadFromFile(keyPath);
        ASSERT_TRUE(key);
        key->m_nClampChoice = 1;
        ASSERT_TRUE(CKey::SaveToFile(keyPath, key.get()));
    }
    const QString device = dir.filePath(QStringLiteral("device")) + u'/';
    ASSERT_TRUE(QDir().mkpath(device + QStringLiteral("Program Files/Tolvik5")));
    FolderDeviceApi connected(device);
    SeamScope<DeviceApi> handheld(&connected);

    CVelmor30App app;
    ASSERT_TRUE(app.InitInstance({}));
    m_walk.opened = [](QDialog& d) { WaitForKeyList(d); };
    m_walk.look = [this](QDialog& d, const QString& name) { Look(d, name); };
    m_walk.stepsOf = [](QDialog& d) -> std::optional<std::vector<test::WalkStep>> {
        std::vector<test::WalkStep> steps;
        if (qobject_cast<CDatabaseDlg*>(&d))
            steps.push_back(Click(CDatabaseDlg::IDC_START_CUT));
        else if (qobject_cast<CTransmitDlg*>(&d))
            steps.push_back({QStringLiteral("click the clamp picture"), [](QDialog& w) {
                                 if (QWidget* picture = static_cast<Dialog&>(w).item(CTransmitDlg::IDC_CLAMP_PICTURE))
                                     QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
                             }});
        else if (qobject_cast<CInstallToMobileDeviceDlg*>(&d) || qobject_cast<CMobileDeviceUpgradeDlg*>(&d) ||
                 qobject_cast<CFavoriteBlankMaker*>(&d))
            steps.push_back(Click(IDOK));
        return steps;
    };
    m_walk.settled = [] { return Idle(); };
    CVelmor30View* view = app.MainFrame()->GetActiveView();
    m_walk.Run({KeyDatabaseStart(app.MainFrame(), test::kWalkSamples[0]),
                {QStringLiteral("launcher button %1").arg(CVelmor30View::ID_HANDHELD_INSTALL),
                 [view] { view->Button(CVelmor30View::ID_HANDHELD_INSTALL)->click(); }, QString()}});
    for (int id : {320, 344})
        EXPECT_TRUE(m_walk.Templates().count(id)) << "dialog " << id << " never opened";
    Report(QStringLiteral("beside the walk"));
}

INSTANTIATE_TEST_SUITE_P(Builds, ScreensBesideTheWalk, ::testing::ValuesIn(LauncherBuilds()),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return std::string(info.param.program) + "_" + info.param.code;
                         });

namespace {

// Every file and folder below `root`, by relative path, with its bytes
// (folders with none).
std::map<std::string, std::string> TreeOf(const QString& root)
{
    std::map<std::string, std::string> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray bytes = "<folder>";
        if (!it.fileInfo().isDir()) {
            QFile f(path);
            bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        }
        tree[QDir(root).relativeFilePath(path).toStdString()] = bytes.toStdString();
    }
    return tree;
}

bool PutFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// What a walk may leave behind: a key changed in place (same length), one
// deleted, one added, a folder added or emptied, a file where a folder was.
TEST(RestoreFolder, LeavesTheTargetAsTheSourceWhateverTheWalkChanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("source")), target = dir.filePath(QStringLiteral("target"));
    const std::map<QString, QByteArray> files = {
        {QStringLiteral("mat.ini"), "[Brass]\r\nPitch=0.5\r\n"},
        {QStringLiteral("model/1.Automobile/Arvena/AV21.vif"), "key AV21 cuts 1234"},
        {QStringLiteral("model/1.Automobile/Arvena/AV22.vif"), "key AV22"},
        {QStringLiteral("model/3.Custom/My key.vif"), "my key"},
        {QStringLiteral("records/.hidden"), "kept too"},
        {QStringLiteral("records/book.csv"), "Name\r\n"},
    };
    for (const auto& [name, bytes] : files)
        ASSERT_TRUE(PutFile(source + u'/' + name, bytes));
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/empty")));
    const std::map<std::string, std::string> expected = TreeOf(source);

    // Into a folder that is not there yet.
    ASSERT_TRUE(test::RestoreFolder(source, target));
    EXPECT_EQ(TreeOf(target), expected);

    ASSERT_TRUE(PutFile(target + QStringLiteral("/model/1.Automobile/Arvena/AV21.vif"), "key AV21 cuts 4321"));
    ASSERT_TRUE(QFile::remove(target + QStringLiteral("/model/1.Automobile/Arvena/AV22.vif")));
    ASSERT_TRUE(PutFile(target + QStringLiteral("/model/1.Automobile/Arvena/AV23.vif"), "a new key"));
    ASSERT_TRUE(PutFile(target + QStringLiteral("/model/4.Saved/deep/Copy.vif"), "a copy"));
    ASSERT_TRUE(QDir(target + QStringLiteral("/model/3.Custom")).removeRecursively());
    ASSERT_TRUE(QDir(target + QStringLiteral("/empty")).removeRecursively());
    ASSERT_TRUE(PutFile(target + QStringLiteral("/empty"), "a file now"));
    ASSERT_TRUE(PutFile(target + QStringLiteral("/records/book.csv"), "Name\r\nArvena\r\n"));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/mat.ini.d")));
    QFile::setPermissions(target + QStringLiteral("/mat.ini"), QFileDevice::ReadOwner);

    ASSERT_TRUE(test::RestoreFolder(source, target));
    EXPECT_EQ(TreeOf(target), expected);
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/mat.ini")).permissions(),
              QFileInfo(source + QStringLiteral("/mat.ini")).permissions());
    // And again, with nothing changed.
    ASSERT_TRUE(test::RestoreFolder(source, target));
    EXPECT_EQ(TreeOf(target), expected);
}
