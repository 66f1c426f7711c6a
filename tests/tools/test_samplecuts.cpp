// Every sample key cut on every machine model that takes its type, as the
// operator cuts it: the key opened in the key database, a bitting typed,
// Cut pressed, every dialog answered with its defaults; the machine (the
// simulator) receives the job, and the path checker holds the cutter the
// bytes describe against the shape the key's numbers give.
#include "framework/profile.h"
#include "framework/propertysheet.h"
#include "framework/resource.h"
#include "browser/databasedlg.h"
#include "widgets/inputdialog.h"
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "keymodel/keypassword.h"
#include "machine/link/transmit.h"
#include "machine/dialogs/cuttibbedlg.h"
#include "machine/dialogs/ldvkeycutpages.h"
#include "machine/dialogs/transmitdlg.h"
#include "machine/dialogs/transmitldvdlg.h"
#include "machine/dialogs/transmittibbedlg.h"
#include "machine/dialogs/transmitfork2dlg.h"
#include "platform/cnumber.h"
#include "platform/edition.h"
#include "resources/desktop/desktop.h"
#include "resources/handheld/handheld.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tools/machine-simulator/machinesimulator.h"
#include "tests/support/pathchecker.h"
#include "tools/sample-keys/samplekeys.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

using vm::test::MachineFrame;

constexpr double kScale = 50.0;
// One step, and what the machine interface's rounding (add 0.5, truncate
// toward zero, once for the millimetres and once more for the factor) can
// shift a point by: up to 2.5 steps where a coordinate is negative. The
// texts of paths without circles must stay as they are, so the check at the
// machine's own resolution allows for it; the paths' geometry is held to
// one step at a fine resolution by the key model's tests.
constexpr double kRoundingSteps = 2.5;
// Depths lose up to 1.5 steps of 50 per mm to the same rule, then one
// depth step.
constexpr double kDepthTolerance = 1.5 / 50 + 1.0 / 200;

struct MachineRun {
    vm::Edition edition;
    int model;
};

// The machine models that take each key type: models 0 and 1 cut flat and
// laser keys with their own flow; models 2 and 3 cut every type the
// desktop opens (dimple and tubular keys are the handheld's, which knows
// models 0 to 2).
std::vector<MachineRun> Runs(int type)
{
    using vm::Edition;
    switch (type) {
    case CKey::TypeDimple:
    case CKey::TypeTubular: return {{Edition::Handheld, 2}};
    case CKey::TypeTibbe:
    case CKey::TypeLDV: return {{Edition::Desktop, 2}, {Edition::Desktop, 3}};
    default:
        return {{Edition::Desktop, 0}, {Edition::Desktop, 1}, {Edition::Desktop, 2}, {Edition::Desktop, 3}};
    }
}

// The bitting typed: the shallowest and the deepest depth taking turns,
// the steepest flanks the key allows; side B the other way round. Tibbe
// keys step through their levels above the first (the uncut face).
QString Bitting(const CKey& key)
{
    const auto label = [&](int depth) { return QChar(key.m_szDepthLabels[static_cast<size_t>(depth - 1)]); };
    if (const auto* dimple = dynamic_cast<const CKeyDimple*>(&key)) {
        QString code;
        for (int r = 0; r < dimple->m_nRowCount; ++r) {
            if (r > 0)
                code += u'-';
            const int k = dimple->m_nRowDepthCount[static_cast<size_t>(r)];
            for (int j = 0; j < dimple->m_nDimpleCount[static_cast<size_t>(r)]; ++j)
                code += QChar(u'0' + ((j + r) % 2 == 0 ? 1 : k));
        }
        return code;
    }
    const int k = key.m_nDepthCount;
    QString a, b;
    for (int i = 0; i < key.m_nCutCount; ++i) {
        if (key.m_nType == CKey::TypeTibbe) {
            a += label(2 + i % (k - 1));
            continue;
        }
        a += label(i % 2 == 0 ? 1 : k);
        b += label(i % 2 == 0 ? k : 1);
    }
    return key.m_nSideMode == 3 ? a + b : a;
}

class SampleCuts : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        vm::SetPasswordHashCost(vm::PasswordHashCost::Minimal);
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        ASSERT_TRUE(vm::samples::WriteSampleKeys(f.Program()).isEmpty());
        runner.handler = [this](QDialog& d) { return Answer(d); };
    }
    void TearDown() override
    {
        EXPECT_TRUE(vm::test::PumpUntil([] { return vm::RunningTransmitThreads() == 0; }));
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }

    // The button clicked where the dialog has one; a command otherwise.
    static void Press(vm::Dialog& d, int id)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(d.item(id)); button && !button->isHidden())
            button->click();
        else
            d.SendCommand(id);
    }
    // The operator unticks "Key Auto Sense": the jobs are placed by the
    // origins, not by the machine's sensing.
    static void NoSensing(vm::Dialog& d, int id)
    {
        if (auto* box = qobject_cast<QAbstractButton*>(d.item(id)); box && box->isChecked())
            box->click();
    }
    static bool Idle() { return TransmitThreadId.load() == 0 && vm::RunningTransmitThreads() == 0; }

    int Answer(QDialog& q)
    {
        if (auto* sheet = qobject_cast<vm::PropertySheet*>(&q)) {
            sheet->EnsureInitialized();
            Press(*sheet->ActivePage(), CLDVKeyCutPage1::IDC_TRANSMIT);
            EXPECT_TRUE(vm::test::PumpUntil(Idle));
            sheet->PressButton(vm::PSBTN_NEXT);
            NoSensing(*sheet->ActivePage(), CLDVKeyCutPage2::IDC_SENSE_AGAIN);
            Press(*sheet->ActivePage(), CLDVKeyCutPage2::IDC_TRANSMIT);
            EXPECT_TRUE(vm::test::PumpUntil(Idle));
            sheet->PressButton(vm::PSBTN_FINISH);
            return sheet->result();
        }
        auto& d = static_cast<vm::Dialog&>(q);
        d.EnsureInitialized();
        d.setResult(0);
        const QString cls = q.metaObject()->className();
        if (auto* input = qobject_cast<CInputDialog*>(&q)) {
            auto* edit = input->findChild<QLineEdit*>();
            EXPECT_NE(edit, nullptr);
            if (edit)
                QTest::keyClicks(edit, password);
        } else if (auto* flat = qobject_cast<CTransmitDlg*>(&q)) {
            NoSensing(d, CTransmitDlg::IDC_AUTO_SENSE);
            // From the tip the key lies against stopper position 1.
            if (key->m_nAlignment == 1)
                Press(d, CTransmitDlg::IDC_STOP2);
            Press(d, vm::IDOK);
            stop = flat->m_nStop;
            clamp = flat->m_nClamp;
            return d.result();
        } else if (auto* k2 = qobject_cast<CTransmitForK2Dlg*>(&q)) {
            Press(d, vm::IDOK);
            stop = k2->m_nStop;
            clamp = k2->m_nClamp;
            return d.result();
        } else if (cls == "CTransmitTibbeDlg" || cls == "CTransmitLDVDlg") {
            static_assert(int(CTransmitTibbeDlg::IDC_AUTO_SENSE) == int(CTransmitLDVDlg::IDC_AUTO_SENSE));
            NoSensing(d, CTransmitTibbeDlg::IDC_AUTO_SENSE);
        } else if (cls == "CCutTibbeDlg") {
            // Every level above the first, in turn: turned, cut, next.
            std::set<int> levels;
            for (int i = 0; i < key->m_nCutCount; ++i)
                if (key->m_dBittingA[static_cast<size_t>(i)] >= 2)
                    levels.insert(static_cast<int>(key->m_dBittingA[static_cast<size_t>(i)]));
            tibbeLevels.assign(levels.begin(), levels.end());
            EXPECT_TRUE(vm::test::PumpUntil(Idle));
            for (size_t i = 0; i < tibbeLevels.size(); ++i) {
                if (i > 0)
                    Press(d, CCutTibbeDlg::IDC_NEXT_STEP);
                Press(d, vm::IDOK);
                EXPECT_TRUE(vm::test::PumpUntil(Idle));
            }
            Press(d, vm::IDCANCEL);
            return d.result();
        }
        Press(d, vm::IDOK);
        return d.result();
    }

    void Cut(const vm::samples::SampleKey& sample, const MachineRun& run);

    vm::test::KeyFolders f;
    QTemporaryDir runtime;
    vm::test::ScriptedPrompter prompter;
    vm::SeamScope<vm::Prompter> promptScope{&prompter};
    vm::test::ScriptedDialogRunner runner;
    vm::SeamScope<vm::DialogRunner> runScope{&runner};
    vm::test::RecordingSleeper sleeper;
    vm::SeamScope<vm::Sleeper> sleepScope{&sleeper};
    QByteArray m_oldRuntime;

    const CKey* key = nullptr;
    QString password;
    int stop = -1, clamp = -1;
    std::vector<int> tibbeLevels;
};

// Where the flow puts the key on the machine, from the tables of the cut
// flows and the origins they default to (OrgX1..7 = 0, 23, 26, 29, 34, 39,
// 12 mm on models 2 and 3; the factory origins of models 0 and 1).
MachineFrame Frame(const CKey& key, int model, int stop, int clamp, bool sensedDimple, double* depthSteps)
{
    *depthSteps = 0.0;
    const bool tip = key.m_nAlignment == 1;
    auto steps = [](double mm) { return static_cast<int>(mm * kScale + 0.5); };
    switch (key.m_nType) {
    case CKey::TypeDimple:
        *depthSteps = kScale * (sensedDimple ? 4.0 : -4.0);
        return {kScale, {steps(tip ? 12.0 : 39.0), 0}, tip ? 1.0 : -1.0, 1.0};
    case CKey::TypeTubular:
        *depthSteps = -100.0;
        return {100.0, {0, 0}, 1.0, 1.0};
    case CKey::TypeTibbe:
        return {kScale, {steps(26.0 - 4.5), 0}, 1.0, 1.0};
    case CKey::TypeLDV:
        *depthSteps = kScale * 4.0;
        return {kScale, {steps(26.0 - 4.5), 0}, 1.0, 1.0};
    default: break;
    }
    if (model == 0 || model == 1) {
        const double x1 = model == 0 ? 65 : 0, x3 = model == 0 ? 86 : 21, x4 = model == 0 ? 91 : 26,
                     x5 = model == 0 ? 96 : 31;
        const bool bottom = clamp == 1;
        double x = x1;
        if (!tip)
            x = bottom ? x5 + 5.0 : x1;
        else
            x = stop == 0 ? x1 + 2.0 : stop == 2 ? x3 : stop == 3 ? x5 : x4;
        const double s = bottom ? 1.0 : -1.0;
        return {kScale, {steps(x), 0}, bottom ? -1.0 : 1.0, model == 1 ? s : -s};
    }
    const double tipStops[] = {0.0, 23.0, 26.0, 29.0, 34.0};
    if (clamp == 2)
        return {kScale, {steps(tip ? 12.0 : 39.0), 0}, -1.0, 1.0};
    return {kScale, {steps(tip ? tipStops[stop] : 0.0), 0}, 1.0, -1.0};
}

void SampleCuts::Cut(const vm::samples::SampleKey& sample, const MachineRun& run)
{
    SCOPED_TRACE(QStringLiteral("model %1%2").arg(run.model).arg(run.edition == vm::Edition::Handheld ? " handheld" : "")
                     .toStdString());
    vm::EditionScope edition(run.edition);
    // The handheld has templates of its own for some dialogs only; the
    // others come from the desktop's.
    vm::ResourceSet handheld = vm::res::Handheld();
    handheld.fallback = &vm::res::Desktop();
    const vm::ResourceSet* old = vm::InstallResources(
        run.edition, run.edition == vm::Edition::Handheld ? &handheld : &vm::res::Desktop());
    struct Restore {
        vm::Edition edition;
        const vm::ResourceSet* old;
        ~Restore() { vm::InstallResources(edition, old); }
    } restore{run.edition, old};

    vm::Profile::UseFile(f.ProfilePath() + QString::number(run.model) + QString::number(int(run.edition)));
    vm::Profile::App().WriteInt("FavoriteBlankMaker", "Set", 1);
    vm::test::MachineSimulator machine;
    ASSERT_TRUE(machine.Start());
    vm::Profile::App().WriteInt("MACHINING", "MODEL", run.model);
    vm::Profile::App().WriteString("MACHINING", "PORT", "COM3:");
    vm::Profile::App().WriteInt("MACHINING", "PORT_CHECKED", 1);
    vm::Profile::App().WriteString("SerialPorts", "COM3", machine.PortPath());

    CDatabaseDlg dlg(nullptr, f.Program());
    dlg.EnsureInitialized();
    password = sample.key->m_strPassword;
    ASSERT_TRUE(dlg.OpenKeyFile(f.Program() + sample.folder + u'/' + sample.name + ".vif"));
    key = dlg.CurrentKey();
    ASSERT_NE(key, nullptr);
    if (run.edition == vm::Edition::Handheld)
        dlg.SendCommand(32893);  // the key details screen, where the bitting is typed

    auto* edit = qobject_cast<QLineEdit*>(dlg.item(CDatabaseDlg::IDC_BITTING));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, Bitting(*key));
    ASSERT_FALSE(edit->text().contains(u'_')) << edit->text().toStdString();

    auto* cut = qobject_cast<QAbstractButton*>(dlg.item(CDatabaseDlg::IDC_START_CUT));
    ASSERT_NE(cut, nullptr);
    ASSERT_TRUE(cut->isEnabled());
    cut->click();
    // Tibbe keys: positioning, one text per level, closing; LDV keys: one
    // text per side.
    const size_t count = key->m_nType == CKey::TypeTibbe ? tibbeLevels.size() + 2
                         : key->m_nType == CKey::TypeLDV ? 2
                                                         : 1;
    ASSERT_TRUE(vm::test::PumpUntil([&] { return machine.Transmissions().size() == count && !machine.PortHeld(); }))
        << machine.Transmissions().size() << " of " << count << "; dialogs: " << runner.classNames.size()
        << "; messages: " << prompter.shown.size();
    EXPECT_TRUE(machine.FramingErrors().isEmpty());
    EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().text.toStdString();

    const std::vector<vm::test::Transmission> sent = machine.Transmissions();
    for (size_t t = 0; t < sent.size(); ++t) {
        const QString text = sent[t].Text();
        double depthSteps = 0.0;
        const MachineFrame frame = Frame(*key, run.model, stop, clamp, text.contains("!SB6,"), &depthSteps);
        const double cutter = key->m_nType == CKey::TypeDimple ? 1.4 : 2.0;
        vm::test::PathLimits limits;
        limits.cutterRadius = cutter / 2;
        limits.tolerance = (1.0 + kRoundingSteps) / frame.scale;
        limits.depthTolerance = kDepthTolerance;
        limits.depthStepsPerMm = depthSteps;

        // The shape for this transmission: a Tibbe level, or the second
        // side of an LDV key with its depth numbers mirrored.
        std::unique_ptr<CKey> copy = CKey::CreateKeyOfType(key->m_nType);
        copy->CopyFrom(*key);
        copy->m_dBittingA = key->m_dBittingA;
        copy->m_dBittingB = key->m_dBittingB;
        if (auto* d = dynamic_cast<CKeyDimple*>(copy.get()))
            d->m_dDimpleBitting = static_cast<const CKeyDimple*>(key)->m_dDimpleBitting;
        vm::test::KeyShape shape;
        if (key->m_nType == CKey::TypeTibbe) {
            if (t == 0 || t + 1 == sent.size()) {
                // Positioning and closing texts cut nothing.
                EXPECT_TRUE(vm::test::ParseJobText(text, frame).Cuts().empty()) << text.toStdString();
                continue;
            }
            shape = vm::test::TibbeLevelShape(*copy, tibbeLevels[t - 1], cutter / 2);
        } else {
            if (key->m_nType == CKey::TypeLDV && t == 1)
                for (int i = 0; i < copy->m_nCutCount; ++i)
                    copy->m_dBittingA[static_cast<size_t>(i)] =
                        copy->m_nDepthCount + 1 - copy->m_dBittingA[static_cast<size_t>(i)];
            shape = vm::test::CutShape(*copy, cutter / 2);
        }
        const vm::test::PathReport report = vm::test::CheckCutterPath(text, frame, shape, limits);
        EXPECT_TRUE(report.Ok(limits)) << "transmission " << t << "\n"
                                       << report.Describe().toStdString() << "\n"
                                       << text.left(400).toStdString();
    }
    machine.Stop();
}

std::vector<std::string> SampleNames()
{
    std::vector<std::string> names;
    for (const vm::samples::SampleKey& s : vm::samples::SampleKeys())
        names.push_back((s.folder + u'/' + s.name).toStdString());
    return names;
}

} // namespace

TEST_P(SampleCuts, OnEveryModelThatTakesIt)
{
    for (const vm::samples::SampleKey& sample : vm::samples::SampleKeys()) {
        if ((sample.folder + u'/' + sample.name).toStdString() != GetParam())
            continue;
        for (const MachineRun& run : Runs(sample.key->m_nType)) {
            runner.classNames.clear();
            prompter.shown.clear();
            Cut(sample, run);
        }
        return;
    }
    FAIL() << "no sample " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleCuts, ::testing::ValuesIn(SampleNames()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});
