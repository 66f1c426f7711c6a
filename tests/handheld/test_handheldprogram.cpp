// The handheld program itself, started as the operator starts it (on the
// offscreen platform) in a program folder of its own: one program at a time,
// also across an update that replaced its file; a language folder holding
// another language's build; and a lock that is none of its own.
#include "handheld/singleinstance.h"
#include "framework/profile.h"
#include "framework/seams.h"
#include "platform/programwindows.h"
#include "tests/support/eventwait.h"
#include "tests/support/otheruser.h"
#include "tests/support/programprocesses.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

using vm::test::OtherUser;

namespace {

const QString kFrame = QLatin1String(vm::kFrameWindowClass);

class HandheldProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        const QString root = m_tmp.path();
        m_program = root + "/program/";
        for (const char* dir : {"/program/Model", "/config/Velmor", "/run"})
            ASSERT_TRUE(QDir().mkpath(root + dir));
        ASSERT_TRUE(QFile::setPermissions(root + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(Copy(QStringLiteral(VM_TOLVIK5), m_program + "tolvik5"));
        m_profile = root + "/config/Velmor/Pocket Velmor.ini";
        vm::Profile(m_profile).WriteString("General", "Language", "en");
        m_started = std::make_unique<vm::test::StartedPrograms>(m_program, root);
        vm::ProgramWindow::UseFolder(root + "/run/velmor-windows");
    }

    void TearDown() override
    {
        m_started.reset();
        vm::ProgramWindow::UseFolder({});
        vm::test::GiveWriteBack(m_tmp.path());
    }

    static bool Copy(const QString& from, const QString& to)
    {
        return QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to);
    }

    QProcess& Start(bool otherUser = false) { return m_started->Start(m_program + "tolvik5", {}, otherUser); }

    // The main windows the programs of the folder show.
    std::vector<vm::ProgramWindowInfo> Frames() const
    {
        std::vector<vm::ProgramWindowInfo> frames;
        for (const qint64 pid : vm::test::ProcessesRunningFrom(m_program))
            for (const vm::ProgramWindowInfo& w : vm::test::WindowsOf(pid, kFrame))
                frames.push_back(w);
        return frames;
    }

    // Where the program keeps the lock of its file.
    QString LockPath() const
    {
        const QString program = QFileInfo(m_program + "tolvik5").canonicalFilePath();
        return m_tmp.path() + "/run/" + handheld::SingleInstance::LockName(program);
    }

    // Milliseconds from the start to the first main window.
    qint64 TimeToFirstWindow()
    {
        QElapsedTimer clock;
        clock.start();
        QProcess& p = Start();
        EXPECT_TRUE(vm::test::PumpUntil([&] { return !vm::test::WindowsOf(p.processId(), kFrame).empty(); }));
        return clock.elapsed();
    }

    // Ends every program of the folder through its main window.
    void CloseAll()
    {
        for (const vm::ProgramWindowInfo& w : Frames())
            vm::SendWindowMessage(w, vm::WM_CLOSE, 0, 0, vm::test::kEventWaitMs);
        EXPECT_TRUE(vm::test::PumpUntil([&] { return vm::test::ProcessesRunningFrom(m_program).empty(); }));
    }

    QTemporaryDir m_tmp;
    QString m_program;
    QString m_profile;
    std::unique_ptr<vm::test::StartedPrograms> m_started;
};

} // namespace

// An update replaced the program file while the program ran (the old file
// set aside and deleted, as the switch does): a second start still finds
// the first one, brings it forward and ends.
TEST_F(HandheldProgram, ASecondStartAfterAnUpdateBringsTheFirstForward)
{
    QProcess& first = Start();
    ASSERT_TRUE(vm::test::PumpUntil([&] { return !vm::test::WindowsOf(first.processId(), kFrame).empty(); }));
    const QString aside = m_program + ".tolvik_update.replaced/tolvik5";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(aside).path()));
    ASSERT_TRUE(QFile::rename(m_program + "tolvik5", aside));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VM_TOLVIK5), m_program + "tolvik5"));
    ASSERT_TRUE(QFile::remove(aside));
    EXPECT_EQ(vm::test::ProgramOf(first.processId()), QFileInfo(aside).absoluteFilePath());

    QProcess& second = Start();
    ASSERT_TRUE(second.waitForStarted(vm::test::kEventWaitMs));
    // Until it ends, or shows a window of its own.
    vm::test::PumpUntil([&] {
        return second.state() == QProcess::NotRunning || !vm::test::WindowsOf(second.processId(), kFrame).empty();
    });
    ASSERT_EQ(second.state(), QProcess::NotRunning) << "a second program runs";
    EXPECT_EQ(second.exitCode(), 255) << "it brought the first forward";
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].processId, first.processId());
    CloseAll();
}

// A folder of the chosen language that holds another language's build: the
// program started for that language says so and runs in its own, one
// program, never starting another.
TEST_F(HandheldProgram, ABuildInAnotherLanguagesFolderSaysSoAndRunsAlone)
{
    if (!OtherUser::Available())
        GTEST_SKIP() << "no user who cannot write the program folder can be had here";
    std::printf("programs started as %s\n", qPrintable(OtherUser::Describe()));
    ASSERT_TRUE(Copy(QStringLiteral(VM_PROGRAM_FOLDER) + "language/es/tolvik5", m_program + "language/de/tolvik5"));
    {
        vm::Profile profile(m_profile);
        profile.WriteString("General", "Language", "de");
        profile.WriteInt("General", "LanguageCopyExe", 1);
    }
    ASSERT_TRUE(OtherUser::DenyWrite(m_program));
    for (const char* dir : {"/config", "/run"})
        ASSERT_TRUE(OtherUser::GiveToUser(m_tmp.path() + dir));
    ASSERT_TRUE(OtherUser::OpenPathTo(m_program));
    ASSERT_TRUE(QFile::setPermissions(m_tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ReadOther | QFile::ExeOther));

    QProcess& first = Start(true);
    // Each start passes through forks of its starter that show, for a moment,
    // as processes of the folder; a loop of starts goes past any bound.
    constexpr size_t kLoop = 12;
    std::set<qint64> seen;
    std::optional<vm::ProgramWindowInfo> box;
    vm::test::PumpUntil([&] {
        for (const qint64 pid : vm::test::ProcessesRunningFrom(m_program))
            seen.insert(pid);
        box = vm::test::WindowOfProgramsIn(m_program, QStringLiteral("box"));
        return box.has_value() || seen.size() > kLoop;
    });
    ASSERT_TRUE(box) << seen.size() << " programs started one another";
    EXPECT_EQ(vm::GetWindowItemText(*box, 0, vm::test::kEventWaitMs),
              "El programa de la carpeta del idioma elegido es el programa de otro idioma:\n" + m_program
                  + "language/de/tolvik5\n\nEl programa se inicia en su propio idioma.");
    // The program started first ends once it has started the language's.
    ASSERT_TRUE(vm::test::PumpUntil([&] { return first.state() == QProcess::NotRunning; }));
    EXPECT_EQ(vm::test::ProcessesRunningFrom(m_program), std::vector<qint64>{box->processId});
    vm::PostWindowMessage(*box, vm::WM_COMMAND, vm::IDOK);
    ASSERT_TRUE(vm::test::PumpUntil([&] { return !vm::test::WindowsOf(box->processId, kFrame).empty(); }));
    EXPECT_EQ(vm::test::ProcessesRunningFrom(m_program), std::vector<qint64>{box->processId});
    CloseAll();
}

// A lock the program cannot take for its own (a folder in its place, the
// lock of a running program of another name) costs the start nothing: the
// first window comes as fast as on a normal start, and the program holds the
// lock from then on. The times are printed, not judged.
TEST_F(HandheldProgram, ALockThatIsNoneOfItsOwnCostsTheStartNothing)
{
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(other.waitForStarted(vm::test::kEventWaitMs));
    const struct {
        const char* what;
        std::function<bool(const QString& lock)> make;
    } locks[] = {
        {"no lock", [](const QString&) { return true; }},
        {"a folder", [](const QString& lock) { return QDir().mkpath(lock + "/inside"); }},
        {"the lock of another program",
         [&](const QString& lock) {
             QFile f(lock);
             return f.open(QIODevice::WriteOnly)
                    && f.write(QByteArray::number(other.processId()) + "\nsleep\n"
                               + QSysInfo::machineHostName().toUtf8() + '\n') > 0;
         }},
    };
    std::vector<qint64> times;
    for (const auto& l : locks) {
        SCOPED_TRACE(l.what);
        ASSERT_TRUE(l.make(LockPath()));
        times.push_back(TimeToFirstWindow());
        // The lock is the program's now: it names it, and a second start
        // brings it forward.
        const auto frames = Frames();
        ASSERT_EQ(frames.size(), 1u);
        qint64 holder = 0;
        EXPECT_TRUE(QLockFile(LockPath()).getLockInfo(&holder, nullptr, nullptr));
        EXPECT_EQ(holder, frames[0].processId);
        QProcess& second = Start();
        vm::test::PumpUntil([&] {
            return second.state() == QProcess::NotRunning || !vm::test::WindowsOf(second.processId(), kFrame).empty();
        });
        EXPECT_EQ(second.state(), QProcess::NotRunning);
        EXPECT_EQ(second.exitCode(), 255);
        CloseAll();
    }
    std::printf("first window: %lld ms with no lock, %lld ms past a folder (%.2f times), %lld ms past another "
                "program's lock (%.2f times)\n",
                qlonglong(times[0]), qlonglong(times[1]), double(times[1]) / double(std::max<qint64>(times[0], 1)),
                qlonglong(times[2]), double(times[2]) / double(std::max<qint64>(times[0], 1)));
    other.kill();
    other.waitForFinished();
}
