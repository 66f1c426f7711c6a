// Every language build of the desktop programs as its operator meets it: a
// walk opens every dialog the launcher, its menu and the key database lead
// to (with a key of each type open), and answers every message box on the
// way; each text they show is compared with the base build's and the
// English texts. One that equals either, in a build of another language, is
// a fault, however the code made it. Each build prints its line of the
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
#include "machine/dialogs/machinepropertydlg.h"
#include "machine/link/replyreader.h"
#include "browser/databasedlg.h"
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
#include "tests/machine/dialogs/cutflowfixture.h"
#include "tests/support/dialogwalk.h"
#include "tests/support/eventwait.h"
#include "tests/support/screenfit.h"
#include "tests/support/screentexts.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <iostream>
#include <map>

using namespace vm;

namespace {

// A build, and the part of the walk: from the launcher's buttons and menu,
// from the key database with the first key open, or with each other key
// open (its commands that depend on the key only).
struct Build {
    const char* program;
    Edition edition;
    const char* code;
    int keys; // 0: the launcher's part; 1: the first key; 2: the other keys
};

std::vector<Build> Builds()
{
    std::vector<Build> builds;
    for (int keys : {0, 1, 2}) {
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

    // Every start: the launcher's buttons and menu, and the key database
    // with each sample key open.
    std::vector<test::WalkStart> Starts(CVelmor30App& app)
    {
        CMainFrame* frame = app.MainFrame();
        CVelmor30View* view = frame->GetActiveView();
        std::vector<test::WalkStart> starts;
        if (GetParam().keys) {
            int index = 0;
            for (const char* sample : test::kWalkSamples) {
                if ((index++ == 0) != (GetParam().keys == 1))
                    continue;
                const QString path = m_program + QStringLiteral("model/") + QString::fromUtf8(sample) + ".vif";
                starts.push_back({QStringLiteral("key database"),
                                  [frame, path] {
                                      frame->GetActiveDocument()->m_strKeyPath = path;
                                      frame->GetActiveDocument()->m_strBitting.clear();
                                      RouteCommand(frame, CVelmor30View::ID_OPEN_KEY_FROM_DOCUMENT);
                                  },
                                  QString::fromUtf8(sample)});
            }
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
    m_walk.opened = [](QDialog& d) {
        // The operator waits for the key list before a key's buttons.
        if (auto* db = qobject_cast<CDatabaseDlg*>(&d)) {
            EXPECT_TRUE(test::PumpUntil([db] { return !db->Database().IsFilling(); }));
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
        // With another key than the first, the commands that depend on
        // the key only.
        if (qobject_cast<CDatabaseDlg*>(&d) && m_walk.Group() != QLatin1String(test::kWalkSamples[0]))
            std::erase_if(steps, [](const test::WalkStep& step) {
                const int id = step.label.section(u' ', -1).toInt();
                return std::find(std::begin(kKeyCommands), std::end(kKeyCommands), id) == std::end(kKeyCommands);
            });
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

    m_faults << test::BoxFaults(m_texts, m_prompter);
    test::PrintScreenCheck(QStringLiteral("%1 %2, %3").arg(QLatin1String(GetParam().program), QLatin1String(GetParam().code),
                                                           GetParam().keys ? QStringLiteral("from the keys, share %1").arg(GetParam().keys)
                                                                           : QStringLiteral("from the launcher")),
                           m_walk.Met().size(), m_walk.Walks(), m_prompter.Snapshot().size(), m_texts,
                           m_faults.size());
    if (qEnvironmentVariableIsSet("VM_WALK_DEBUG"))
    {
        for (const QString& name : m_walk.Met())
            std::cout << "  met " << name.toStdString() << std::endl;
        std::set<QString> boxes;
        for (const auto& box : m_prompter.Snapshot())
            if (boxes.insert(box.text).second)
                std::cout << "  box " << box.text.toStdString() << std::endl;
    }
    EXPECT_GE(m_walk.Met().size(), GetParam().keys ? 10u : 8u);
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Builds, LanguageWalk, ::testing::ValuesIn(Builds()),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return std::string(info.param.program) + "_" + info.param.code +
                                    (info.param.keys ? "_keys" + std::to_string(info.param.keys) : std::string("_launcher"));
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
