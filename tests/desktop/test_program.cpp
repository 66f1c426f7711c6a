// The desktop programs themselves, started as the operator starts them (on
// the offscreen platform) in a program folder of their own.
#include "framework/profile.h"
#include "platform/programwindows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DesktopProgram : public ::testing::TestWithParam<const char*> {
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
        m_program = root + "/program/" + QFileInfo(GetParam()).fileName();
        ASSERT_TRUE(QFile::copy(GetParam(), m_program));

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
        if (!m_process.waitForStarted())
            return std::nullopt;
        std::optional<vm::ProgramWindowInfo> found;
        const bool settled = QTest::qWaitFor(
            [&] {
                for (const vm::ProgramWindowInfo& w : vm::EnumProgramWindows())
                    if (w.processId == m_process.processId())
                        found = w;
                return found.has_value() || m_process.state() == QProcess::NotRunning;
            },
            60000);
        return settled ? found : std::nullopt;
    }

    QTemporaryDir m_tmp;
    QString m_program;
    QProcess m_process;
};

} // namespace

TEST_P(DesktopProgram, ShowsTheLauncherAndQuitsOnExit)
{
    const auto window = StartAndFindWindow();
    ASSERT_TRUE(window) << m_process.readAllStandardError().toStdString();
    EXPECT_EQ(window->title, "Ready - Velmor 5");
    // The menu's Exit, as a command posted to the window.
    ASSERT_TRUE(vm::PostWindowMessage(*window, vm::WM_COMMAND, 32895, 0));
    ASSERT_TRUE(m_process.waitForFinished(60000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0);
    // It registered ".vif" with the shell on its way.
    EXPECT_TRUE(QFile::exists(m_tmp.path() + "/data/mime/packages/application-x-velmor-key.xml"));
}

TEST_P(DesktopProgram, ClosesOnACloseRequest)
{
    const auto window = StartAndFindWindow();
    ASSERT_TRUE(window) << m_process.readAllStandardError().toStdString();
    EXPECT_EQ(vm::SendWindowMessage(*window, vm::WM_CLOSE, 0, 0, 60000), std::optional<qint64>(0));
    ASSERT_TRUE(m_process.waitForFinished(60000));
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
    EXPECT_EQ(vm::SendWindowMessage(*window, vm::WM_CLOSE, 0, 0, 60000), std::optional<qint64>(0));
    ASSERT_TRUE(m_process.waitForFinished(60000));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, DesktopProgram, ::testing::Values(VM_VELMOR5, VM_KEY_SELVIK),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return QFileInfo(info.param).fileName().replace(u'-', u'_').toStdString();
                         });
