// Every language build of the handheld program as its operator meets it: a
// walk from the main screen's soft keys, menu and buttons, and through the
// key database with a key of each type open, opens every dialog and answers
// every message box on the way; each text shown is compared with the base
// build's and the English texts. One that equals either, in a build of
// another language, is a fault, however the code made it. Each build prints
// its line of the table: dialogs opened, texts compared, faults.
#include "browser/databasedlg.h"
#include "framework/commands.h"
#include "framework/languagesupport.h"
#include "framework/menu.h"
#include "framework/profile.h"
#include "handheld/handheldservices.h"
#include "handheld/mainframe.h"
#include "handheld/pocketvelmorapp.h"
#include "handheld/pocketvelmordoc.h"
#include "handheld/pocketvelmorview.h"
#include "keymodel/key.h"
#include "machine/dialogs/decodereader.h"
#include "machine/dialogs/machinepropertydlg.h"
#include "machine/link/replyreader.h"
#include "machine/link/voiceprompts.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "records/compatfile.h"
#include "services/desktopservices.h"
#include "tests/machine/dialogs/cutflowfixture.h"
#include "tests/support/dialogwalk.h"
#include "tests/support/eventwait.h"
#include "tests/support/screenfit.h"
#include "tests/support/screentexts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTranslator>


using namespace vm;
using handheld::CPocketVelmorApp;
using handheld::CPocketVelmorView;

namespace {

// A build, and the part of the walk: from the main screen's commands, from
// the key database with the first key open, or with each other key open
// (its commands that depend on the key only), those keys in two shares so
// that no part is long.
struct Build {
    const char* code;
    int keys; // 0: the main screen's part; 1: the first key; 2, 3: every other of the other keys
};

// Whether the part walks the sample key at index i.
bool WalksKey(int keys, size_t i)
{
    if (keys == 1)
        return i == 0;
    return keys > 1 && i > 0 && (i % 2 == 1) == (keys == 2);
}

std::vector<Build> Builds()
{
    std::vector<Build> builds;
    for (int keys : {0, 1, 2, 3})
        for (const char* code : {"en", "es", "it", "pt", "tr", "cn", "jp", "de"})
            builds.push_back({code, keys});
    return builds;
}

// The key database's commands whose dialogs depend on the open key.
constexpr int kKeyCommands[] = {1018, 1033, 1034, 1035, 1036, 1037, 1038, 32842};

class SilentPlayer : public VoicePlayer {
public:
    void Play(const QString&) override {}
};

class HandheldLanguageWalk : public test::CutFlowTest, public ::testing::WithParamInterface<Build> {
protected:
    void SetUp() override
    {
        test::CutFlowTest::SetUp();
        handheld::InstallHandheldServices(m_services);
        m_oldServices = DesktopServices::Install(&m_services);
        Store("PORT_CHECKED", 1);
        Profile::App().WriteInt("FavoriteBlankMaker", "Set", 1);
        m_program = dir.filePath("program") + u'/';
        ASSERT_TRUE(MakeProgramFolder());
        m_folder = std::make_unique<ProgramFolderScope>(m_program);
        VoicePlayer::Install(&m_player);
        m_build = std::make_unique<test::LanguageBuildScope>(
            Edition::Handheld, test::ResourcesOf({"handheld", GetParam().code}), QLatin1String(GetParam().code));
        m_oldPrompter = Prompter::Install(&m_prompter);
        runner.handler = [this](QDialog& d) { return m_walk.OnDialog(d); };
        OverrideReadTimeouts(ReadTimeouts{30, 0, 40});
    }
    void TearDown() override
    {
        OverrideReadTimeouts(std::nullopt);
        Prompter::Install(m_oldPrompter);
        m_build.reset();
        VoicePlayer::Install(nullptr);
        DesktopServices::Install(m_oldServices);
        m_folder.reset();
        test::CutFlowTest::TearDown();
    }

    // The sample keys as the handheld writes them, without their passwords,
    // and the records and tables beside the program.
    bool MakeProgramFolder()
    {
        const QString samples = dir.filePath("samples");
        if (QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {samples}) != 0)
            return false;
        for (const char* sample : test::kWalkSamples) {
            std::unique_ptr<CKey> key;
            {
                EditionScope desktop(Edition::Desktop);
                key = CKey::LoadFromFile(samples + "/model/" + QString::fromUtf8(sample) + ".vif");
            }
            if (!key)
                return false;
            key->m_strPassword.clear();
            if (key->m_dBladeWidth <= 0)
                key->m_dBladeWidth = 9.0;
            key->m_bSystemFile = 0;
            const QString path = m_program + "Model/" + QString::fromUtf8(sample) + ".vif";
            QDir().mkpath(QFileInfo(path).path());
            EditionScope handheld(Edition::Handheld);
            if (!CKey::SaveToFile(path, key.get()))
                return false;
            m_samples.push_back(path);
        }
        const auto write = [this](const char* name, const QByteArray& bytes) {
            QFile f(m_program + name);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        return write("compat.ifo", WriteCompatFile({{"AV21", "AV21SI"}, {"BK10", "BK10IL"}})) &&
               // The tables' column names are the file's own, not the program's.
               write("transponder.csv", "Make_,Car_,Blank_,Chip_\r\nArvena,A3,AV21,ID46\r\n") &&
               write("instacode_repre.csv", "Make_,Car_,Series_\r\nArvena,A3,1000-2000\r\n") &&
               write("mat.ini", "[Brass]\r\nPitch=0.5\r\nSpeed=2\r\n[Steel]\r\nPitch=0.25\r\nSpeed=1\r\n");
    }

    void Look(QWidget& w, const QString& name)
    {
        for (const QString& f : m_texts.Faults(test::ShownTexts(w)))
            if (m_seen.insert(name + f).second)
                m_faults << name + QStringLiteral(": \"") + f + QStringLiteral("\"  [") + m_walk.Where() + u']';
        if (m_shot.insert(name).second)
            test::SaveScreenshot(w, QStringLiteral("tolvik5_%1_%2").arg(QLatin1String(GetParam().code),
                                                                       QString(name).replace(u'/', u'-')));
    }

    // The key database's buttons, soft keys and list menu, each given on
    // its key details screen, as a button where it shows there.
    static std::vector<test::WalkStep> KeyDatabaseSteps()
    {
        std::set<int> ids;
        if (const DialogTemplate* t = FindDialogTemplate(131))
            for (const ControlTemplate& c : t->controls)
                if (c.kind == ControlKind::PushButton || c.kind == ControlKind::DefPushButton)
                    ids.insert(c.id);
        for (int menu : {231, 242, 243, 177})
            if (const MenuTemplate* m = FindMenuTemplate(menu))
                for (const MenuEntry& e : m->entries)
                    if (e.kind == MenuKind::Item)
                        ids.insert(e.id);
        std::vector<test::WalkStep> steps;
        for (int id : ids)
            steps.push_back({QStringLiteral("command %1").arg(id), [id](QDialog& d) {
                                 auto& db = static_cast<CDatabaseDlg&>(d);
                                 db.SendCommand(32893); // [Input]: the key details
                                 if (auto* b = db.itemAs<QAbstractButton>(id); b && b->isVisible() && b->isEnabled())
                                     b->click();
                                 else
                                     RouteCommand(&db, id);
                             }});
        return steps;
    }

    DesktopServices m_services;
    DesktopServices* m_oldServices = nullptr;
    QString m_program;
    std::unique_ptr<ProgramFolderScope> m_folder;
    SilentPlayer m_player;
    std::unique_ptr<test::LanguageBuildScope> m_build;
    test::AgreeingPrompter m_prompter;
    Prompter* m_oldPrompter = nullptr;
    std::vector<QString> m_samples;
    test::DialogWalk m_walk;
    test::ForeignTexts m_texts{{"handheld", GetParam().code}};
    std::set<QString> m_seen;
    std::set<QString> m_shot;
    QStringList m_faults;
};

} // namespace

TEST_P(HandheldLanguageWalk, EveryDialogAndMessageShowsTheBuildsLanguage)
{
    EditionScope handheld(Edition::Handheld);
    CPocketVelmorApp app;
    ASSERT_TRUE(app.InitInstance());
    handheld::CMainFrame* frame = app.MainFrame();
    m_walk.opened = [](QDialog& d) {
        if (auto* db = qobject_cast<CDatabaseDlg*>(&d)) {
            EXPECT_TRUE(test::PumpUntil([db] { return !db->Database().IsFilling(); }));
        }
    };
    m_walk.look = [this](QDialog& d, const QString& name) { Look(d, name); };
    m_walk.stepsOf = [this](QDialog& d) -> std::optional<std::vector<test::WalkStep>> {
        if (!qobject_cast<CDatabaseDlg*>(&d))
            return std::nullopt;
        std::vector<test::WalkStep> steps = KeyDatabaseSteps();
        // With another key than the first, the commands that depend on
        // the key only.
        if (m_samples.empty() || m_walk.Group() != m_samples.front())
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
    Look(*frame->GetActiveView(), QStringLiteral("main screen"));

    std::vector<test::WalkStart> starts;
    if (!GetParam().keys)
        starts.push_back({QStringLiteral("soft key [Automobile Key Cut]"),
                      [frame] { frame->CommandBar()->actions().at(0)->trigger(); }, QString()});
    std::vector<int> commands;
    std::function<void(QMenu*)> add = [&](QMenu* menu) {
        UpdateMenuItems(menu, frame);
        for (QAction* a : menu->actions())
            if (a->menu())
                add(a->menu());
            else if (const int id = CommandIdOf(a); id && a->isEnabled())
                commands.push_back(id);
    };
    for (QAction* a : frame->CommandBar()->actions())
        if (a->menu())
            add(a->menu());
    for (int id : CPocketVelmorView::kButtons)
        commands.push_back(id);
    if (GetParam().keys)
        commands.clear();
    for (int id : commands)
        starts.push_back({QStringLiteral("main command %1").arg(id), [frame, id] { RouteCommand(frame, id); }, QString()});
    for (size_t i = 0; i < m_samples.size(); ++i)
        if (WalksKey(GetParam().keys, i))
            starts.push_back({QStringLiteral("key database"),
                              [&app, frame, path = m_samples[i]] {
                                  app.Document()->m_strKeyPath = path;
                                  app.Document()->m_strBitting.clear();
                                  RouteCommand(frame, CPocketVelmorView::ID_OPEN_KEY_FROM_DOCUMENT);
                              },
                              m_samples[i]});
    m_walk.Run(starts);
    EXPECT_TRUE(test::PumpUntil([] {
        // Every thread the walk started, with its thread object, is gone.
        return RunningDecodeReaders() == 0 && CMachinePropertyDlg::RunningReaders() == 0 &&
               RunningTransmitThreads() == 0;
    }));

    m_faults << test::BoxFaults(m_texts, m_prompter);
    test::PrintScreenCheck(QStringLiteral("tolvik5 %1, %2")
                               .arg(QLatin1String(GetParam().code),
                                    GetParam().keys ? QStringLiteral("from the keys, share %1").arg(GetParam().keys) : QStringLiteral("from the main screen")),
                           m_walk.Met().size(),
                           m_walk.Walks(), m_prompter.Snapshot().size(), m_texts, m_faults.size());
    EXPECT_GE(m_walk.Met().size(), GetParam().keys ? 10u : 8u);
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Builds, HandheldLanguageWalk, ::testing::ValuesIn(Builds()),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return std::string(info.param.code) + (info.param.keys ? "_keys" + std::to_string(info.param.keys) : std::string("_main"));
                         });
