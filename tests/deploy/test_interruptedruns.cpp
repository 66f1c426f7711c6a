// Cards and handhelds made read-only or pulled out at moments spread over a
// run: whatever the run then says is true of what the volume holds, and the
// next run, the volume writable and back, leaves it whole and new, with the
// key the package withdrew gone.
#include "deploy/devicerapi.h"
#include "deploy/entrylist.h"
#include "deploy/installation.h"
#include "deploy/targetvolume.h"
#include "deploy/workerrun.h"

#include "deployrun.h"
#include "scratchvolume.h"
#include "ziptools.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace vm;
using ziptest::ReadFile;
using ziptest::Tree;
using ziptest::WriteFile;

namespace {

constexpr int kKeys = 12;
constexpr int kMoments = 20;

// The old installation or card: keys, one the package withdraws, the
// operator's own file.
void PlantOld(const QString& root, const QString& model)
{
    ASSERT_TRUE(QDir().mkpath(root + model));
    for (int i = 0; i < kKeys; ++i)
        ASSERT_TRUE(WriteFile(root + model + QStringLiteral("/K%1.vif").arg(i), "old " + QByteArray::number(i)));
    ASSERT_TRUE(WriteFile(root + model + "/gone.vif", "withdrawn"));
    ASSERT_TRUE(WriteFile(root + "own.txt", "the operator's"));
}

QList<ziptest::Entry> NewPackage(const QByteArray& model)
{
    QList<ziptest::Entry> entries;
    for (int i = 0; i < kKeys; ++i) {
        ziptest::Entry e;
        e.name = model + "/K" + QByteArray::number(i) + ".vif";
        e.data = "new " + QByteArray::number(i);
        entries << e;
    }
    ziptest::Entry added;
    added.name = model + "/added.vif";
    added.data = "added";
    entries << added;
    return entries;
}

QStringList OldList(const QString& model)
{
    QStringList lines;
    for (int i = 0; i < kKeys; ++i)
        lines << model + QStringLiteral("/K%1.vif").arg(i);
    lines << model + "/gone.vif";
    return lines;
}

// What a volume holds, as the operator would have to be told of it. The
// last two are only claims: new, the withdrawn key perhaps left beside;
// anything at all.
enum class Holds { Old, New, NewWithWithdrawn, NewPerhapsWithWithdrawn, Mixed };

const char* Name(Holds h)
{
    static const char* const names[] = {"old", "new", "new with the withdrawn key",
                                        "new, perhaps with the withdrawn key", "mixed"};
    return names[int(h)];
}

Holds Classify(const QString& root, const QString& model)
{
    int olds = 0, news = 0;
    for (int i = 0; i < kKeys; ++i) {
        const QByteArray data = ReadFile(root + model + QStringLiteral("/K%1.vif").arg(i));
        olds += data == "old " + QByteArray::number(i) ? 1 : 0;
        news += data == "new " + QByteArray::number(i) ? 1 : 0;
    }
    const bool gone = !QFile::exists(root + model + "/gone.vif");
    const bool added = ReadFile(root + model + "/added.vif") == "added";
    if (ReadFile(root + "own.txt") != "the operator's")
        return Holds::Mixed;
    if (olds == kKeys && !gone && !added)
        return Holds::Old;
    if (news == kKeys && added)
        return gone ? Holds::New : Holds::NewWithWithdrawn;
    return Holds::Mixed;
}

// Counts the looks a run takes at the volume's identity below its root and
// strikes at the one given.
class StrikingProbe : public VolumeProbe {
public:
    QString root;
    int strikeAt = -1;
    int looks = 0;
    std::function<void()> strike;
    std::optional<std::uint64_t> DeviceId(const QString& path) override
    {
        if (path.startsWith(root) && ++looks == strikeAt && strike)
            strike();
        return VolumeProbe::System().DeviceId(path);
    }
    std::optional<VolumeRoom> Room(const QString& path) override { return VolumeProbe::System().Room(path); }
};

enum class Blow { ReadOnly, Pulled };

const char* Name(Blow b) { return b == Blow::ReadOnly ? "made read-only" : "pulled out"; }

// What a run says, by the text it said, and what the volume then held.
struct Claim {
    int id;
    const char* name;
    Holds holds; // what saying it claims
};

struct Tally {
    std::map<std::string, int> seen; // "said -> held"
    void Add(const char* said, Holds held) { ++seen[std::string(said) + " -> " + Name(held)]; }
    std::string Text() const
    {
        std::string text;
        for (const auto& [what, n] : seen)
            text += std::to_string(n) + "x " + what + "; ";
        return text;
    }
};

// A card or a handheld as the loops below treat it: where its volume is
// mounted, the tree the run writes below it, and one run on it.
struct LoopTarget {
    const char* what;
    QString base;  // the package
    QString model; // the key folder, as the package spells it
    const char* stampKey;
    QString switchFiles; // the start of the switch's own names
    int completed;       // the string of a completed run
    std::vector<Claim> claims;
    QString inside;      // the tree below the volume's root
    std::function<void(const QString& mount, const QString& tree)> run;
};

class InterruptedRuns : public deploytest::DeployRunTest {
protected:
    // Runs on the target made read-only or pulled out at moments spread
    // over a run, each followed by a run with the volume back and writable.
    void LoopOver(const LoopTarget& target);
    LoopTarget Card()
    {
        return {"card", "sdm_update", "model", "SDM", ".sdm_update", IDS_SD_COMPLETED,
                {
                    {IDS_SD_COMPLETED, "completed", Holds::New},
                    {IDS_SD_CANNOT_WRITE, "cannot write, unchanged", Holds::Old},
                    {IDS_SD_REMOVED, "removed, nothing written", Holds::Old},
                    {IDS_SD_MIXED, "may be mixed, run again", Holds::Mixed},
                    {IDS_SD_OLD_LEFT, "old files left, run again", Holds::NewWithWithdrawn},
                    {IDS_SD_REMOVED_CLEANING, "removed while old files went", Holds::NewPerhapsWithWithdrawn},
                },
                {}, [this](const QString& mount, const QString&) { RunOnCard(mount); }};
    }
    LoopTarget Handheld()
    {
        return {"handheld", "tolvik_update", "Model", "Tolvik", ".tolvik_update", IDS_PDA_COMPLETED,
                {
                    {IDS_PDA_COMPLETED, "completed", Holds::New},
                    {IDS_PDA_CANNOT_WRITE, "cannot write, unchanged", Holds::Old},
                    {IDS_PDA_REMOVED, "disconnected, nothing written", Holds::Old},
                    {IDS_PDA_MIXED, "may be mixed, run again", Holds::Mixed},
                    {IDS_PDA_OLD_LEFT, "old files left, run again", Holds::NewWithWithdrawn},
                    {IDS_PDA_REMOVED_CLEANING, "disconnected while old files went", Holds::NewPerhapsWithWithdrawn},
                },
                "Program Files/Tolvik5/", [this](const QString& mount, const QString&) { RunOnHandheld(mount); }};
    }
};

// Whether what was said fits what the volume holds: a run that says it is
// done leaves it new; one that says it stays as it was, or that nothing was
// written, leaves it old; one that says old files are left leaves it new
// with them; one taken away while old files went leaves it new, perhaps with
// them; one that says it may be mixed may leave anything. Nothing else is
// said.
::testing::AssertionResult ToldTheTruth(const QString& told, Holds held, const std::vector<Claim>& claims,
                                        Tally& tally)
{
    for (const Claim& claim : claims) {
        // The string-table text with anything in place of its arguments.
        QString pattern = QRegularExpression::escape(LoadString(claim.id));
        pattern.replace(QRegularExpression(QStringLiteral(R"((\\)?%\d)")), QStringLiteral(".*"));
        const QRegularExpression text(u'^' + pattern + u'$', QRegularExpression::DotMatchesEverythingOption);
        if (!text.match(told).hasMatch())
            continue;
        tally.Add(claim.name, held);
        if (claim.holds == Holds::Mixed || claim.holds == held
            || (claim.holds == Holds::NewPerhapsWithWithdrawn
                && (held == Holds::New || held == Holds::NewWithWithdrawn)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "told \"" << told.toStdString() << "\" of a volume " << Name(held);
    }
    return ::testing::AssertionFailure() << "told \"" << told.toStdString() << "\", which no case expects";
}

} // namespace

void InterruptedRuns::LoopOver(const LoopTarget& target)
{
    Package(target.base, NewPackage(target.model.toUtf8()));
    for (const Blow blow : {Blow::ReadOnly, Blow::Pulled}) {
        SCOPED_TRACE(Name(blow));
        // The looks of a whole run, to spread the moments over.
        int looks = 0;
        Tally tally;
        for (int k = -1; k < kMoments; ++k) {
            SCOPED_TRACE(k);
            const QString mount =
                m_dir.filePath(QStringLiteral("%1-%2-%3").arg(target.what).arg(int(blow)).arg(k)) + u'/';
            deploytest::ScratchVolume volume;
            ASSERT_TRUE(volume.Mount(mount, 512 * 1024));
            const QString tree = mount + target.inside;
            PlantOld(tree, target.model);
            List(target.base, OldList(target.model));
            QFile::remove(m_update + "update.ini");
            StrikingProbe probe;
            probe.root = mount;
            // From the look after the one that pins the volume to the run's last.
            probe.strikeAt = k < 0 ? -1 : 2 + (looks - 1) * k / kMoments;
            probe.strike = [&] { EXPECT_TRUE(blow == Blow::ReadOnly ? volume.MakeReadOnly() : volume.Detach()); };
            m_prompter.shown.clear();
            {
                SeamScope<VolumeProbe> pr(&probe);
                target.run(mount, tree);
            }
            if (k < 0) {
                // The whole run undisturbed: done, and the looks counted.
                looks = probe.looks;
                EXPECT_EQ(Classify(tree, target.model), Holds::New);
                EXPECT_EQ(Boxes(), QStringList{LoadString(target.completed)});
                continue;
            }
            const Holds held = Classify(volume.Held() + target.inside, target.model);
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_TRUE(ToldTheTruth(Boxes()[0], held, target.claims, tally));
            EXPECT_EQ(Stamp(target.stampKey).isEmpty(), Boxes()[0] != LoadString(target.completed));

            // Writable and back: the next run puts it right.
            ASSERT_TRUE(blow == Blow::ReadOnly ? volume.MakeWritable() : volume.PutBack());
            m_prompter.shown.clear();
            target.run(mount, tree);
            EXPECT_EQ(Boxes(), QStringList{LoadString(target.completed)});
            EXPECT_EQ(Classify(tree, target.model), Holds::New);
            EXPECT_EQ(Tree(tree).filter(target.switchFiles), QStringList());
        }
        RecordProperty(Name(blow), tally.Text());
        std::printf("%s %s: %s\n", target.what, Name(blow), tally.Text().c_str());
    }
}

// A card made read-only or pulled out at 20 moments of a run each.
TEST_F(InterruptedRuns, ACardMadeReadOnlyOrPulledIsToldTheTruthAndMadeWholeByTheNextRun)
{
    if (!deploytest::ScratchVolume::CanMount())
        GTEST_SKIP() << "no volumes of this process's own here";
    LoopOver(Card());
}

// The same for a handheld's installation, reached as a mounted folder.
TEST_F(InterruptedRuns, AHandheldMadeReadOnlyOrPulledIsToldTheTruthAndMadeWholeByTheNextRun)
{
    if (!deploytest::ScratchVolume::CanMount())
        GTEST_SKIP() << "no volumes of this process's own here";
    LoopOver(Handheld());
}

// A handheld made read-only while its old files are deleted: the run says
// old files are left, the list keeps naming the withdrawn key, and the next
// run, the handheld writable again, deletes it. The same on a card.
TEST_F(InterruptedRuns, AWithdrawnKeyIsGoneAfterAnInterruptedCleanUp)
{
    if (!deploytest::ScratchVolume::CanMount())
        GTEST_SKIP() << "no volumes of this process's own here";
    for (const LoopTarget& target : {Handheld(), Card()}) {
        SCOPED_TRACE(target.what);
        Package(target.base, NewPackage(target.model.toUtf8()));
        const QString mount = m_dir.filePath(QStringLiteral("cleanup-%1").arg(target.what)) + u'/';
        deploytest::ScratchVolume volume;
        ASSERT_TRUE(volume.Mount(mount, 512 * 1024));
        const QString tree = mount + target.inside;
        PlantOld(tree, target.model);
        List(target.base, OldList(target.model));
        // The pause before the old files are deleted is where the volume turns read-only.
        m_sleeper.onSleep = [&](int) { EXPECT_TRUE(volume.MakeReadOnly()); };
        m_prompter.shown.clear();
        target.run(mount, tree);
        const QString oldLeft = target.completed == IDS_PDA_COMPLETED ? LoadString(IDS_PDA_OLD_LEFT).arg(1)
                                                                      : LoadString(IDS_SD_OLD_LEFT).arg(tree).arg(1);
        EXPECT_EQ(Boxes(), QStringList{oldLeft});
        EXPECT_EQ(Classify(tree, target.model), Holds::NewWithWithdrawn);
        EXPECT_TRUE(ReadEntryList(m_update + target.base + ".old").contains(target.model + "/gone.vif"));
        EXPECT_EQ(Stamp(target.stampKey), "");

        ASSERT_TRUE(volume.MakeWritable());
        m_sleeper.onSleep = nullptr;
        m_prompter.shown.clear();
        target.run(mount, tree);
        EXPECT_EQ(Boxes(), QStringList{LoadString(target.completed)});
        EXPECT_EQ(Classify(tree, target.model), Holds::New);
        EXPECT_FALSE(ReadEntryList(m_update + target.base + ".old").contains(target.model + "/gone.vif"));
    }
}

// The handheld program starting in its own folder after the desktop's run
// on it was cut short: a switch cut short is rolled back, a clean-up cut
// short finished, before the program reads anything there.
TEST_F(InterruptedRuns, TheHandheldProgramPutsItsOwnFolderRightAtItsStart)
{
    if (!deploytest::ScratchVolume::CanMount())
        GTEST_SKIP() << "no volumes of this process's own here";
    Package("tolvik_update", NewPackage("Model"));
    struct Cut {
        const char* what;
        const char* journal; // what the cut run leaves in the folder
        Holds after;         // what the program's start then finds
    } cuts[] = {
        {"the switch", ".tolvik_update.new.journal", Holds::Old},
        {"the clean-up", ".tolvik_update.new.cleanup", Holds::New},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        const QString device = m_dir.filePath(QStringLiteral("own-%1").arg(cut.journal)) + u'/';
        deploytest::ScratchVolume volume;
        ASSERT_TRUE(volume.Mount(device, 512 * 1024));
        const QString target = device + "Program Files/Tolvik5/";
        PlantOld(target, "Model");
        List("tolvik_update", OldList("Model"));
        StrikingProbe probe;
        probe.root = device;
        probe.strike = [&] { EXPECT_TRUE(volume.MakeReadOnly()); };
        bool left = false;
        // The first moment that leaves this journal behind.
        for (int at = 2; !left && at < 400; ++at) {
            ASSERT_TRUE(volume.MakeWritable());
            QDir(device + "Program Files").removeRecursively();
            PlantOld(target, "Model");
            probe.looks = 0;
            probe.strikeAt = at;
            SeamScope<VolumeProbe> pr(&probe);
            RunOnHandheld(device);
            // A clean-up journal counts once the switch journal is gone: the switch is then done.
            left = QFile::exists(target + cut.journal) && Classify(target, "Model") != cut.after
                   && (cut.after == Holds::Old || !QFile::exists(target + ".tolvik_update.new.journal"));
        }
        ASSERT_TRUE(left);
        ASSERT_TRUE(volume.MakeWritable());
        const Holds before = Classify(target, "Model");
        EXPECT_NE(before, cut.after);
        m_prompter.shown.clear();
        SeamScope<Prompter> p(&m_prompter);
        EXPECT_TRUE(RecoverInstallation(target));
        EXPECT_TRUE(m_prompter.shown.empty());
        EXPECT_EQ(Classify(target, "Model"), cut.after) << Name(before) << " " << Tree(target).join(u' ').toStdString();
        EXPECT_FALSE(QFile::exists(target + cut.journal));
    }
}
