// The desktop programs themselves, started as the operator starts them (on
// the offscreen platform) in a program folder of their own.
#include "framework/profile.h"
#include "platform/programwindows.h"
#include "tests/support/eventwait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using vm::test::kEventWaitMs;

namespace {

struct Program {
    const char* file;
    const char* title;      // "Ready" in the edition's language
    const char* other;      // another language
    const char* otherTitle; // and "Ready" in it
};

class DesktopProgram : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        const QString root = m_tmp.path();
        for (const char* dir : {"/program/model", "/config/Velmor", "/data", "/run"})
            ASSERT_TRUE(QDir().mkpath(root + dir));
        QFile::setPermissions(root + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Language and port are set: the program starts without a question.
        {
            vm::Profile profile(root + "/config/Velmor/Velmor 5.ini");
            profile.WriteString("General", "Language", "Chinese");
            profile.WriteString("MACHINING", "PORT", "COM3");
        }
        // A copy, so that nothing else lies in its program folder.
        m_program = root + "/program/" + QFileInfo(GetParam().file).fileName();
        ASSERT_TRUE(QFile::copy(GetParam().file, m_program));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("XDG_RUNTIME_DIR", root + "/run");
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(root);
        vm::ProgramWindow::UseFolder(root + "/run/velmor-windows");
    }

    void TearDown() override
    {
        if (m_detached > 0)
            ::kill(pid_t(m_detached), SIGKILL);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
        vm::ProgramWindow::UseFolder({});
    }

    // Starts the program and waits until its main window is up.
    std::optional<vm::ProgramWindowInfo> StartAndFindWindow()
    {
        m_process.start(m_program, {});
        if (!m_process.waitForStarted(kEventWaitMs))
            return std::nullopt;
        std::optional<vm::ProgramWindowInfo> found;
        const bool settled = QTest::qWaitFor(
            [&] {
                for (const vm::ProgramWindowInfo& w : vm::EnumProgramWindows())
                    if (w.processId == m_process.processId())
                        found = w;
                return found.has_value() || m_process.state() == QProcess::NotRunning;
            },
            kEventWaitMs);
        return settled ? found : std::nullopt;
    }

    QTemporaryDir m_tmp;
    QString m_program;
    QProcess m_process;
    qint64 m_detached = 0; // a program started by the program, not by the test
};

} // namespace

TEST_P(DesktopProgram, ShowsTheLauncherAndQuitsOnExit)
{
    const auto window = StartAndFindWindow();
    ASSERT_TRUE(window) << m_process.readAllStandardError().toStdString();
    EXPECT_EQ(window->title, QString::fromUtf8(GetParam().title));
    // The menu's Exit, as a command posted to the window.
    ASSERT_TRUE(vm::PostWindowMessage(*window, vm::WM_COMMAND, 32895, 0));
    ASSERT_TRUE(m_process.waitForFinished(kEventWaitMs));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0);
    // It registered ".vif" with the shell on its way.
    EXPECT_TRUE(QFile::exists(m_tmp.path() + "/data/mime/packages/application-x-velmor-key.xml"));
}

TEST_P(DesktopProgram, ClosesOnACloseRequest)
{
    const auto window = StartAndFindWindow();
    ASSERT_TRUE(window) << m_process.readAllStandardError().toStdString();
    EXPECT_EQ(vm::SendWindowMessage(*window, vm::WM_CLOSE, 0, 0, kEventWaitMs), std::optional<qint64>(0));
    ASSERT_TRUE(m_process.waitForFinished(kEventWaitMs));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0);
}

TEST_P(DesktopProgram, AFirstStartWithoutKeyDataRecoversItFromTheArchive)
{
    const QString program = m_tmp.path() + "/program/";
    ASSERT_TRUE(QDir(program + "model").removeRecursively());
    ASSERT_TRUE(QFile::copy(QStringLiteral(VM_PROGRAM_FOLDER) + "tolvik.lcf", program + "tolvik.lcf"));
    const auto window = StartAndFindWindow();
    ASSERT_TRUE(window) << m_process.readAllStandardError().toStdString();
    // The recovery runs before the launcher shows.
    EXPECT_TRUE(QFile::exists(program + "model/1.Automobile/Arvena/AV21.vif"));
    EXPECT_TRUE(QFileInfo(program + "blanks").isDir());
    EXPECT_EQ(vm::SendWindowMessage(*window, vm::WM_CLOSE, 0, 0, kEventWaitMs), std::optional<qint64>(0));
    ASSERT_TRUE(m_process.waitForFinished(kEventWaitMs));
}

// The operator chose another language: the program copies that language's
// build beside itself, starts the copy and ends; the copy shows the launcher
// in that language.
TEST_P(DesktopProgram, AChosenLanguageRestartsIntoItsBuild)
{
    const QString program = QFileInfo(GetParam().file).fileName();
    const QString folder = m_tmp.path() + "/program/";
    const QString build = QStringLiteral("language/") + GetParam().other + "/" + program;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder + build).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VM_PROGRAM_FOLDER) + build, folder + build));
    {
        vm::Profile profile(m_tmp.path() + "/config/Velmor/Velmor 5.ini");
        profile.WriteString("General", "Language", GetParam().other);
        profile.WriteInt("General", "LanguageCopyExe", 1);
    }
    // The copy outlives the program and writes where it does: not into a
    // pipe that closes when the program ends.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(m_program, {});
    ASSERT_TRUE(m_process.waitForFinished(kEventWaitMs));
    EXPECT_EQ(m_process.exitCode(), 0);
    EXPECT_TRUE(QFileInfo(folder + "_atv" + program).isExecutable());

    std::optional<vm::ProgramWindowInfo> copy;
    (void)QTest::qWaitFor(
        [&] {
            for (const vm::ProgramWindowInfo& w : vm::EnumProgramWindows())
                if (w.processId != m_process.processId())
                    copy = w;
            return copy.has_value();
        },
        kEventWaitMs);
    ASSERT_TRUE(copy);
    m_detached = copy->processId;
    EXPECT_EQ(copy->title, QString::fromUtf8(GetParam().otherTitle));
    EXPECT_EQ(vm::SendWindowMessage(*copy, vm::WM_CLOSE, 0, 0, kEventWaitMs), std::optional<qint64>(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid_t(copy->processId), 0) != 0; }, kEventWaitMs));
    m_detached = 0;
}

INSTANTIATE_TEST_SUITE_P(BothEditions, DesktopProgram,
                         ::testing::Values(Program{VM_VELMOR5, "就绪 - Velmor 5", "tr", "Hazır - Velmor 5"},
                                           Program{VM_KEY_SELVIK, "Hazır - Velmor 5", "en", "Ready - Velmor 5"}),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             return QFileInfo(info.param.file).fileName().replace(u'-', u'_').toStdString();
                         });
