// A walk through every command the handheld program offers: the main
// menu's soft keys, menu and buttons, and the key database's buttons, soft
// keys and list menu (by their numbers in the handheld's resources), for
// keys of every type; then, in every dialog they open, each button shown,
// each soft key and a few taps on its texts and pictures, and so on down.
// Every dialog met has a handheld template and, shown and laid out by its
// own code, fits the 240x320 screen with no control outside it or over
// another, and with every caption whole.
#include "browser/databasedlg.h"
#include "framework/menu.h"
#include "framework/propertysheet.h"
#include "services/desktopservices.h"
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
#include "resources/handheld/handheld.h"
#include "tests/machine/dialogs/cutflowfixture.h"
#include "tests/support/captionfaults.h"
#include "tools/machine-simulator/machinesimulator.h"
#include "tests/support/dialogwalk.h"
#include "tests/support/eventwait.h"
#include "tests/support/screenfit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <map>
#include <set>

using namespace vm;
using handheld::CPocketVelmorApp;
using handheld::CPocketVelmorView;

namespace {

// A thing the operator does in one dialog.
using Step = test::WalkStep;

// From the main screen on: what starts it, then one step in each dialog that
// opens, in the order they open.
struct Walk {
    QString start;
    std::function<void()> begin;
    QString sample;
    std::vector<Step> path;
    int model = 2; // MACHINING/MODEL while walking
};

// Agrees to every question, so the flows go on, except to deleting: the
// walk keeps its keys and records.
class AgreeingPrompter : public test::ScriptedPrompter {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned type, QWidget* owner) override
    {
        test::ScriptedPrompter::MessageBox(text, caption, type, owner);
        const QString words = (text + caption).toLower();
        const bool deletes = words.contains(QLatin1String("delet")) || words.contains(QStringLiteral("삭제"));
        if ((type & 0xF) == MB_YESNO)
            return deletes ? IDNO : IDYES;
        return IDOK;
    }
};

class SilentPlayer : public VoicePlayer {
public:
    void Play(const QString&) override {}
};

// The key commands of the key database that depend on the open key; the
// others are walked with one key only.
constexpr int kKeyCommands[] = {1018, 1033, 1034, 1035, 1036, 1037, 1038, 32842};

QString NameOf(QDialog& d)
{
    QString name = QString::fromLatin1(d.metaObject()->className());
    if (auto* dialog = qobject_cast<Dialog*>(&d))
        name += QStringLiteral("/%1").arg(dialog->TemplateId());
    if (auto* sheet = qobject_cast<PropertySheet*>(&d))
        for (int i = 0; i < sheet->PageCount(); ++i)
            name += QStringLiteral("/%1").arg(sheet->Page(i)->TemplateId());
    return name;
}

// Controls the handheld's own layouts place beyond the screen's width on
// purpose, where no tap reaches them.
bool PlacedBeyondTheScreen(const test::VisibleControl& c, const QDialog& d)
{
    const auto* dialog = qobject_cast<const Dialog*>(&d);
    const int id = dialog ? dialog->TemplateId() : 0;
    return (id == 101 && c.id >= 1107 && c.id <= 1111) || (id == 131 && c.id >= 1106 && c.id <= 1112) ||
           (id == 244 && c.id == 1128);
}

// The sample keys the walk opens, each made from a key of the sample data.
struct Sample {
    const char* name;
    const char* from;
    std::function<void(CKey&)> tweak;
};

const std::vector<Sample>& Samples()
{
    static const std::vector<Sample> samples = {
        {"flat", "1.Automobile/Arvena/AV21", {}},
        {"flat, tip-aligned", "1.Automobile/Arvena/AV22", {}},
        {"flat, the auxiliary clamp and a remark", "3.Custom/My key",
         [](CKey& k) {
             k.m_nClampChoice = 1;
             k.m_strRemark = QStringLiteral("Cut on the auxiliary clamp.");
             k.m_strNotice = QStringLiteral("Check the blank's shoulder before cutting.");
         }},
        {"laser", "1.Automobile/Arvena/AV30 Laser", {}},
        {"laser, one side", "1.Automobile/Borsk/BK10", {}},
        {"laser, route", "1.Automobile/Borsk/BK12", {}},
        {"dimple", "1.Automobile/Caldera/CD6 Dimple", [](CKey& k) { k.m_bSystemFile = 0; }},
        {"tibbe", "1.Automobile/Caldera/CD7", {}},
        {"tubular", "1.Automobile/Caldera/CD8 Tubular", [](CKey& k) { k.m_bSystemFile = 0; }},
        {"ldv", "1.Automobile/Dovrin/DV9", {}},
    };
    return samples;
}

// The walk comes in parts that run side by side, each from its own starts:
// the main screen's commands in shares, and the key database with one
// sample key open under one machine model. Machine models 0 and 1 cut flat
// and laser keys with options of their own.
constexpr int kMainShares = 3;

std::string PartOfMainCommand(size_t index)
{
    return "main_screen_" + std::to_string(index % kMainShares);
}

std::string PartOfKey(const QString& sample, int model)
{
    std::string id;
    for (QChar c : sample)
        if (c.isLetterOrNumber())
            id += char(c.toLatin1());
        else if (!id.empty() && id.back() != '_')
            id += '_';
    return "key_" + id + (model == 2 ? "" : "_model_" + std::to_string(model));
}

bool WalkedUnderModel(const QString& sample, int model)
{
    return model == 2 || sample.startsWith("flat") || sample.startsWith("laser");
}

std::vector<std::string> WalkParts()
{
    std::vector<std::string> parts;
    for (int share = 0; share < kMainShares; ++share)
        parts.push_back(PartOfMainCommand(size_t(share)));
    for (int model : {2, 0})
        for (const Sample& s : Samples())
            if (WalkedUnderModel(QString::fromUtf8(s.name), model))
                parts.push_back(PartOfKey(QString::fromUtf8(s.name), model));
    return parts;
}

// What one part met: the templates, and the faults by dialog.
struct PartResult {
    std::set<int> templates;
    QStringList report;
};

class HandheldWalk : public test::CutFlowTest {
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
        m_oldPrompter = Prompter::Install(&m_agreeing);
        runner.handler = [this](QDialog& d) { return OnDialog(d); };
        // A decode the walk starts listens for an answer no machine gives;
        // at its own time-outs that is a minute of waiting per key.
        vm::OverrideReadTimeouts(vm::ReadTimeouts{30, 0, 40});
    }
    void TearDown() override
    {
        vm::OverrideReadTimeouts(std::nullopt);
        VoicePlayer::Install(nullptr);
        Prompter::Install(m_oldPrompter);
        DesktopServices::Install(m_oldServices);
        test::CutFlowTest::TearDown();
    }

    // The sample keys, written as the handheld writes them, and the
    // records and tables beside the program.
    bool MakeProgramFolder()
    {
        const QString samples = dir.filePath("samples");
        if (QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {samples}) != 0)
            return false;
        for (const Sample& s : Samples()) {
            std::unique_ptr<CKey> key;
            {
                EditionScope desktop(Edition::Desktop);
                key = CKey::LoadFromFile(samples + "/model/" + s.from + ".vif");
            }
            if (!key)
                return false;
            // The walk goes past keys, not their passwords, and through the
            // editor's steps, which want a width.
            key->m_strPassword.clear();
            if (key->m_dBladeWidth <= 0)
                key->m_dBladeWidth = 9.0;
            if (s.tweak)
                s.tweak(*key);
            const QString path = m_program + "Model/" + s.from + ".vif";
            QDir().mkpath(QFileInfo(path).path());
            EditionScope handheld(Edition::Handheld);
            if (!CKey::SaveToFile(path, key.get()))
                return false;
            m_samples.emplace_back(s.name, path);
        }
        const auto write = [this](const char* name, const QByteArray& bytes) {
            QFile f(m_program + name);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        return write("compat.ifo", WriteCompatFile({{"AV21", "AV21SI"}, {"BK10", "BK10IL"}})) &&
               write("transponder.csv", "Maker,Model,Blank,Chip\r\nArvena,A3,AV21,ID46\r\n") &&
               write("instacode_repre.csv", "Maker,Model,Series\r\nArvena,A3,1000-2000\r\n") &&
               write("mat.ini", "[Brass]\r\nPitch=0.5\r\nSpeed=2\r\n[Steel]\r\nPitch=0.25\r\nSpeed=1\r\n");
    }

    // Shows a dialog as the program would, looks at it and records what
    // does not fit.
    void Look(QDialog& d)
    {
        const QString name = NameOf(d);
        if (auto* dialog = qobject_cast<Dialog*>(&d)) {
            if (!dialog->Template())
                m_faults[name] << QStringLiteral("has no handheld template");
            m_templates.insert(dialog->TemplateId());
            dialog->EnsureInitialized();
        }
        if (auto* sheet = qobject_cast<PropertySheet*>(&d)) {
            sheet->EnsureInitialized();
            for (int i = 0; i < sheet->PageCount(); ++i)
                if (!sheet->Page(i)->Template())
                    m_faults[name] << QStringLiteral("page %1 has no handheld template").arg(i);
        }
        d.show();
        QCoreApplication::processEvents();
        // A sheet is looked at page by page.
        auto* sheet = qobject_cast<PropertySheet*>(&d);
        const int pages = sheet ? sheet->PageCount() : 1;
        for (int k = 0; k < pages; ++k) {
            QString shown = name;
            if (sheet) {
                // A page the one before does not let go of (a width still
                // to be typed) is looked at in another walk.
                if (!sheet->SetActivePage(k))
                    break;
                QCoreApplication::processEvents();
                m_templates.insert(sheet->Page(k)->TemplateId());
                shown += QStringLiteral(" page %1").arg(k + 1);
            }
            for (const QString& f : test::ScreenFaults(d, HandheldScreenSize(), [&](const test::VisibleControl& c) {
                     return PlacedBeyondTheScreen(c, d);
                 }))
                Add(shown, f);
            // The captions of the program's own dialogs; the system's file
            // dialog shows its lists as the system does.
            if (!qobject_cast<QFileDialog*>(&d))
                for (const QString& f : test::CaptionFaults(d))
                    Add(shown, f);
            if (m_shot.insert(shown + m_walk.sample).second)
                test::SaveScreenshot(d, QStringLiteral("walk-%1-%2").arg(m_shot.size(), 3, 10, QLatin1Char('0'))
                                            .arg(QString(shown).replace(u'/', u'-')));
        }
        if (sheet)
            sheet->SetActivePage(0);
    }

    // Each fault once, with where it was first met.
    void Add(const QString& name, const QString& fault)
    {
        if (m_seen.insert(name + fault).second)
            m_faults[name] << fault + QStringLiteral("  [") + m_walk.start + QStringLiteral(", ") + m_walk.sample +
                                  QStringLiteral("]");
    }

    int OnDialog(QDialog& d)
    {
        const size_t index = m_opened++;
        const QString name = NameOf(d);
        m_names.push_back(name);
        if (auto* db = qobject_cast<CDatabaseDlg*>(&d)) {
            // The operator waits for the list (the wait cursor) before a key's buttons.
            db->EnsureInitialized();
            EXPECT_TRUE(test::PumpUntil([db] { return !db->Database().IsFilling(); }));
            Settle();
        }
        Look(d);
        if (index < m_walk.path.size()) {
            const Step& step = m_walk.path[index];
            if (step.dialog == name)
                step.act(d);
            else
                Add(name, QStringLiteral("opened where %1 opened before (%2)").arg(step.dialog, step.label));
            Settle();
        } else if (m_explored.insert(name + u'|' + m_walk.sample).second) {
            // Dialogs that opened on the way here (a key's notice as the key
            // opens) are passed as they are.
            Walk way = m_walk;
            for (size_t i = way.path.size(); i < index; ++i)
                way.path.push_back(Step{QStringLiteral("as it opens"), [](QDialog&) {}, m_names[i]});
            std::vector<Step> steps = StepsOf(d);
            AddRevealedSteps(d, steps);
            for (Step& step : steps) {
                step.dialog = name;
                Walk next = way;
                next.path.push_back(std::move(step));
                m_queue.push_back(std::move(next));
            }
        }
        if (d.isVisible())
            d.done(IDCANCEL);
        return d.result();
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Taps that show hidden service buttons: the buttons they show, tapped
    // to first.
    void AddRevealedSteps(QDialog& d, std::vector<Step>& steps)
    {
        auto* dialog = qobject_cast<Dialog*>(&d);
        if (!dialog || qobject_cast<CDatabaseDlg*>(dialog))
            return;
        std::vector<Step> revealed;
        for (const Step& tap : steps) {
            if (!tap.label.startsWith(QLatin1String("taps on")))
                continue;
            const std::set<int> before = test::VisibleButtons(*dialog);
            tap.act(d);
            Settle();
            if (!d.isVisible())
                break;
            for (int id : test::VisibleButtons(*dialog))
                if (!before.count(id))
                    revealed.push_back({tap.label + QStringLiteral(", then click %1").arg(id),
                                        [act = tap.act, id](QDialog& w) {
                                            act(w);
                                            if (auto* b = static_cast<Dialog&>(w).itemAs<QAbstractButton>(id))
                                                b->click();
                                        }});
        }
        for (Step& s : revealed)
            steps.push_back(std::move(s));
    }

    // Each button shown, each soft key and taps on the texts and pictures.
    std::vector<Step> StepsOf(QDialog& d)
    {
        std::vector<Step> steps;
        if (auto* dialog = qobject_cast<Dialog*>(&d)) {
            if (qobject_cast<CDatabaseDlg*>(dialog))
                return KeyDatabaseSteps();
            test::DialogSteps(*dialog, [](QDialog& w) -> Dialog* { return qobject_cast<Dialog*>(&w); }, QString(), steps);
        }
        if (auto* sheet = qobject_cast<PropertySheet*>(&d)) {
            for (int k = 0; k < sheet->PageCount(); ++k) {
                sheet->SetActivePage(k);
                test::DialogSteps(*sheet->Page(k),
                         [k](QDialog& w) -> Dialog* {
                             auto& s = static_cast<PropertySheet&>(w);
                             s.SetActivePage(k);
                             return s.Page(k);
                         },
                         QStringLiteral("page %1 ").arg(k + 1), steps);
            }
            for (int button : {PSBTN_OK, PSBTN_FINISH})
                if (QPushButton* b = sheet->Button(button); b && b->isVisibleTo(sheet))
                    steps.push_back({QStringLiteral("sheet button %1").arg(button), [button](QDialog& w) {
                                         static_cast<PropertySheet&>(w).Button(button)->click();
                                     }});
        }
        return steps;
    }


    // The key database's buttons, soft keys and list menu, each given on its
    // key details screen, as a button when it shows there.
    std::vector<Step> KeyDatabaseSteps()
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
        const bool firstKey = m_walk.sample == m_samples.front().first && m_walk.model == 2;
        std::vector<Step> steps;
        for (int id : ids) {
            if (!firstKey && std::find(std::begin(kKeyCommands), std::end(kKeyCommands), id) == std::end(kKeyCommands))
                continue;
            steps.push_back({QStringLiteral("command %1").arg(id), [id](QDialog& d) {
                                 auto& db = static_cast<CDatabaseDlg&>(d);
                                 db.SendCommand(32893); // [Input]: the key details
                                 if (auto* b = db.itemAs<QAbstractButton>(id); b && b->isVisible() && b->isEnabled())
                                     b->click();
                                 else
                                     RouteCommand(&db, id);
                             }});
        }
        return steps;
    }

    // Walks one part from the main screen: its share of the main screen's
    // commands, or the key database with its key open.
    PartResult WalkPart(const std::string& part)
    {
        m_queue.clear();
        m_explored.clear();
        m_shot.clear();
        m_seen.clear();
        m_templates.clear();
        m_faults.clear();

        CPocketVelmorApp app;
        if (!app.InitInstance()) {
            ADD_FAILURE() << "the program does not start";
            return {};
        }
        handheld::CMainFrame* frame = app.MainFrame();
        CPocketVelmorView* view = frame->GetActiveView();
        Look(*view);

        std::vector<int> main;
        for (QAction* a : frame->CommandBar()->actions())
            if (a->menu())
                test::MenuCommands(a->menu(), frame, main);
        for (int id : CPocketVelmorView::kButtons)
            main.push_back(id);
        size_t index = 0;
        if (PartOfMainCommand(index++) == part)
            m_queue.push_back({QStringLiteral("soft key [Automobile Key Cut]"),
                               [frame] { frame->CommandBar()->actions().at(0)->trigger(); }, QString(), {}});
        for (int id : main)
            if (PartOfMainCommand(index++) == part)
                m_queue.push_back({QStringLiteral("main command %1").arg(id),
                                   [frame, id] { RouteCommand(frame, id); }, QString(), {}});
        for (int model : {2, 0})
            for (const auto& [name, path] : m_samples) {
                if (!WalkedUnderModel(name, model) || PartOfKey(name, model) != part)
                    continue;
                const auto open = [&app, frame, path = path] {
                    app.Document()->m_strKeyPath = path;
                    app.Document()->m_strBitting.clear();
                    RouteCommand(frame, CPocketVelmorView::ID_OPEN_KEY_FROM_DOCUMENT);
                };
                m_queue.push_back({QStringLiteral("key database"), open,
                                   model == 2 ? name : name + QStringLiteral(", model 0"), {}, model});
            }
        EXPECT_FALSE(m_queue.empty()) << "the part " << part << " has no start";
        while (!m_queue.empty()) {
            m_walk = std::move(m_queue.front());
            m_queue.pop_front();
            m_opened = 0;
            m_names.clear();
            Store("MODEL", m_walk.model);
            m_walk.begin();
            Settle();
            if (!Idle()) {
                ADD_FAILURE() << "a transmission never ended after " << m_walk.start.toStdString();
                break;
            }
        }

        // A reader listening for a decode's answer ends by itself, after its
        // time-outs; the part is over once it has.
        EXPECT_TRUE(test::PumpUntil([] {
            // Every thread the walk started, with its thread object, is gone.
            return RunningDecodeReaders() == 0 && CMachinePropertyDlg::RunningReaders() == 0 &&
                   RunningTransmitThreads() == 0;
        }));

        PartResult result;
        result.templates = m_templates;
        for (const auto& [name, faults] : m_faults)
            result.report << name + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "));
        return result;
    }

    // Each part is walked once in a process: the check of the templates
    // walks the parts that have not been walked yet.
    const PartResult& Walked(const std::string& part)
    {
        static std::map<std::string, PartResult> walked;
        auto it = walked.find(part);
        if (it == walked.end())
            it = walked.emplace(part, WalkPart(part)).first;
        return it->second;
    }

    QString m_program;
    DesktopServices m_services;
    DesktopServices* m_oldServices = nullptr;
    std::unique_ptr<ProgramFolderScope> m_folder;
    SilentPlayer m_player;
    AgreeingPrompter m_agreeing;
    Prompter* m_oldPrompter = nullptr;
    std::vector<std::pair<QString, QString>> m_samples; // name, path
    std::deque<Walk> m_queue;
    Walk m_walk;
    size_t m_opened = 0;           // dialogs opened in this walk
    std::vector<QString> m_names; // and which
    std::set<QString> m_explored;
    std::set<QString> m_shot;
    std::set<QString> m_seen;
    std::set<int> m_templates;
    std::map<QString, QStringList> m_faults;
};

} // namespace

// Where the parts leave the templates they met, for the check that runs
// after them all (the test runner sets it); none: the check walks them.
QString RecordsFolder()
{
    return qEnvironmentVariable("VM_HANDHELD_WALK_RECORDS");
}

class HandheldWalkPart : public HandheldWalk, public ::testing::WithParamInterface<std::string> {};

TEST_P(HandheldWalkPart, EveryDialogHasItsTemplateAndFitsTheScreen)
{
    EditionScope handheld(Edition::Handheld);
    const QString records = RecordsFolder();
    const QString record = records + u'/' + QString::fromStdString(GetParam()) + QStringLiteral(".txt");
    if (!records.isEmpty())
        QFile::remove(record);
    const PartResult& result = Walked(GetParam());
    EXPECT_TRUE(result.report.isEmpty()) << result.report.join(u'\n').toStdString();

    if (!records.isEmpty()) {
        QStringList lines;
        for (int id : result.templates)
            lines << QString::number(id);
        ASSERT_TRUE(QDir().mkpath(records));
        QFile out(record);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const QByteArray bytes = lines.join(u'\n').toLatin1();
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, HandheldWalkPart, ::testing::ValuesIn(WalkParts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_F(HandheldWalk, EveryHandheldTemplateIsMetOnTheWay)
{
    EditionScope handheld(Edition::Handheld);
    const QString records = RecordsFolder();
    std::set<int> met;
    for (const std::string& part : WalkParts()) {
        QFile record(records + u'/' + QString::fromStdString(part) + QStringLiteral(".txt"));
        if (!records.isEmpty()) {
            ASSERT_TRUE(record.open(QIODevice::ReadOnly)) << "no record of the part " << part;
            for (const QByteArray& line : record.readAll().split('\n'))
                if (!line.isEmpty())
                    met.insert(line.toInt());
        } else {
            const PartResult& result = Walked(part);
            met.insert(result.templates.begin(), result.templates.end());
        }
    }

    // Every handheld template is met on the way, except the wait window
    // (never modal) and the about box's layout for a screen on its side.
    std::set<int> expected;
    for (const DialogTemplate& t : res::HandheldDialogs())
        if (t.id != 200 && t.id != 236)
            expected.insert(t.id);
    std::vector<int> missed;
    std::set_difference(expected.begin(), expected.end(), met.begin(), met.end(), std::back_inserter(missed));
    EXPECT_TRUE(missed.empty()) << "never opened: " << ::testing::PrintToString(missed);
}
