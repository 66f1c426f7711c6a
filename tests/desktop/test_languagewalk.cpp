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
#include "framework/commands.h"
#include "framework/languagesupport.h"
#include "framework/menu.h"
#include "framework/profile.h"
#include "keymodel/key.h"
#include "machine/dialogs/decodereader.h"
#include "machine/link/replyreader.h"
#include "browser/databasedlg.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "platform/programwindows.h"
#include "records/compatfile.h"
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
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QProcess>
#include <QTranslator>

#include <iostream>
#include <map>

using namespace vm;

namespace {

struct Build {
    const char* program;
    Edition edition;
    const char* code;
};

std::vector<Build> Builds()
{
    std::vector<Build> builds;
    for (const char* code : {"en", "es", "it", "pt", "tr", "cn", "jp", "de"})
        builds.push_back({"velmor5", Edition::Desktop, code});
    for (const char* code : {"en", "es", "it", "pt", "tr", "cn", "jp", "de"})
        builds.push_back({"key_selvik", Edition::SecondDesktop, code});
    return builds;
}

// The build's resources, as its program file is linked with them.
const ResourceSet& ResourcesOf(const Build& b)
{
    const ResourceSet& desktop = test::ResourcesOf({"desktop", b.code});
    if (b.edition != Edition::SecondDesktop)
        return desktop;
    return QLatin1String(b.code) == QLatin1String("tr") ? res::Desktop2() : res::Desktop2Over(desktop);
}

// The keys the walk opens, one of each kind, from the sample data.
constexpr const char* kSamples[] = {"1.Automobile/Arvena/AV21",      "1.Automobile/Arvena/AV30 Laser",
                                    "1.Automobile/Borsk/BK10",       "1.Automobile/Borsk/BK12",
                                    "1.Automobile/Caldera/CD6 Dimple", "1.Automobile/Caldera/CD7",
                                    "1.Automobile/Caldera/CD8 Tubular", "1.Automobile/Dovrin/DV9"};

// Agrees to every question, so the flows go on, except to deleting; keeps
// what each box said, from whichever thread asked.
class AgreeingPrompter : public test::ScriptedPrompter {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned type, QWidget* owner) override
    {
        test::ScriptedPrompter::MessageBox(text, caption, type, owner);
        const QString words = (text + caption).toLower();
        const bool deletes = words.contains(QLatin1String("delet")) || words.contains(QStringLiteral("删除")) ||
                             words.contains(QStringLiteral("삭제"));
        if ((type & 0xF) == MB_YESNO)
            return deletes ? IDNO : IDYES;
        return IDOK;
    }
};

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

        m_oldResources = InstallResources(GetParam().edition, &ResourcesOf(GetParam()));
        m_translator = InstallQtTranslation(QLatin1String(GetParam().code));
        m_oldLocale = QLocale();
        SetBuildLocale(QLatin1String(GetParam().code));
        m_oldPrompter = Prompter::Install(&m_prompter);
        runner.handler = [this](QDialog& d) { return m_walk.OnDialog(d); };
        // A decode the walk starts listens for an answer no machine gives.
        OverrideReadTimeouts(ReadTimeouts{30, 0, 40});
    }
    void TearDown() override
    {
        OverrideReadTimeouts(std::nullopt);
        Prompter::Install(m_oldPrompter);
        QLocale::setDefault(m_oldLocale);
        if (m_translator) {
            QCoreApplication::removeTranslator(m_translator);
            delete m_translator;
        }
        InstallResources(GetParam().edition, m_oldResources);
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
        for (const char* sample : kSamples) {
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
               write("transponder.csv", "Maker,Model,Blank,Chip\r\nArvena,A3,AV21,ID46\r\n") &&
               write("instacode_repre.csv", "Maker,Model,Series\r\nArvena,A3,1000-2000\r\n") &&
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
        for (const char* sample : kSamples) {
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

    std::unique_ptr<EditionScope> m_edition;
    QString m_program;
    std::unique_ptr<ProgramFolderScope> m_folder;
    QByteArray m_oldDataHome;
    DesktopServices m_services;
    DesktopServices* m_oldServices = nullptr;
    const ResourceSet* m_oldResources = nullptr;
    QTranslator* m_translator = nullptr;
    QLocale m_oldLocale;
    AgreeingPrompter m_prompter;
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
        if (auto* db = qobject_cast<CDatabaseDlg*>(&d))
            EXPECT_TRUE(test::PumpUntil([db] { return !db->Database().IsFilling(); }));
    };
    m_walk.look = [this](QDialog& d, const QString& name) { Look(d, name); };
    m_walk.settled = [] { return Idle(); };
    // The launcher itself, then everything it leads to.
    const QStringList launcher = m_texts.Faults(test::ShownTexts(*app.MainFrame()));
    for (const QString& f : launcher)
        m_faults << QStringLiteral("launcher: \"") + f + u'"';
    m_walk.Run(Starts(app));
    EXPECT_TRUE(test::PumpUntil([] { return RunningDecodeReaders() == 0; }));

    int boxes = 0;
    for (const test::ScriptedPrompter::Shown& box : m_prompter.Snapshot()) {
        ++boxes;
        for (const QString& f : m_texts.Faults({box.text, box.caption}))
            if (m_seen.insert(QStringLiteral("box") + f).second)
                m_faults << QStringLiteral("message box: \"") + f + u'"';
    }
    for (const QString& prompt : m_prompter.prompts)
        for (const QString& f : m_texts.Faults({prompt}))
            if (m_seen.insert(QStringLiteral("box") + f).second)
                m_faults << QStringLiteral("input box: \"") + f + u'"';

    std::cout << "[ screen check ] " << GetParam().program << ' ' << GetParam().code << ": "
              << m_walk.Met().size() << " dialogs opened (" << m_walk.Walks() << " walks), " << boxes
              << " message boxes, " << m_texts.Compared() << " texts compared with " << m_texts.Known()
              << " base and English texts, " << m_faults.size() << " faults" << std::endl;
    EXPECT_GT(m_walk.Met().size(), 30u);
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Builds, LanguageWalk, ::testing::ValuesIn(Builds()),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return std::string(info.param.program) + "_" + info.param.code;
                         });
