// The desktop program and its updater installed where their user cannot
// write, as a system-wide installation is: the programs themselves, started
// as that user, the ways a desktop starts them.
#include "deploy/installation.h"
#include "deploy/packagesignature.h"
#include "framework/privateprofile.h"
#include "framework/profile.h"
#include "framework/seams.h"
#include "platform/programwindows.h"
#include "tests/support/eventwait.h"
#include "tests/support/otheruser.h"
#include "tests/support/programprocesses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using vm::test::OtherUser;

namespace {

constexpr char kBox[] = "box";

// Everything below a folder, sorted.
QStringList Entries(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}

bool CopyFile(const QString& from, const QString& to)
{
    return QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to);
}

// The words of a desktop entry's Exec line, its quoting undone, and the
// field code %f replaced by the file opened (or dropped without one).
QStringList ExecWords(const QString& exec, const QString& file)
{
    QStringList words;
    QString word;
    bool quoted = false, inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == u' ' && !quoted) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    QStringList out;
    for (const QString& w : words) {
        if (w == QLatin1String("%f")) {
            if (!file.isEmpty())
                out << file;
        } else {
            out << QString(w).replace(QLatin1String("%%"), QLatin1String("%"));
        }
    }
    return out;
}

class InstalledDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OtherUser::Available())
            GTEST_SKIP() << "no user who cannot write the installation can be had here";
        std::printf("programs started as %s\n", qPrintable(OtherUser::Describe()));
        ASSERT_TRUE(m_tmp.isValid());
        const QString root = m_tmp.path();
        m_program = root + "/program/";
        const QString build = QStringLiteral(VM_PROGRAM_FOLDER);
        for (const char* file : {"velmor5", "lorrow", "language/de/velmor5", "language/de/lorrow"})
            ASSERT_TRUE(CopyFile(build + file, m_program + file)) << file;
        ASSERT_EQ(QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {m_program}), 0);
        ASSERT_TRUE(QDir().mkpath(m_program + "update"));
        for (const char* dir : {"/config/Velmor", "/data", "/run", "/web"})
            ASSERT_TRUE(QDir().mkpath(root + dir));
        m_profile = root + "/config/Velmor/Velmor 5.ini";
        {
            vm::Profile profile(m_profile);
            profile.WriteString("General", "Language", "cn");
            profile.WriteString("MACHINING", "PORT", "COM3");
            profile.WriteInt("FavoriteBlankMaker", "Set", 1);
        }
        m_started = std::make_unique<vm::test::StartedPrograms>(m_program, root);
        // Where the program writes its desktop entry.
        m_started->environment.insert("XDG_DATA_HOME", root + "/data");
        vm::ProgramWindow::UseFolder(root + "/run/velmor-windows");
    }

    // The installation handed to root (or stripped of its write bits), the
    // user's own folders to the user.
    void Install()
    {
        const QString root = m_tmp.path();
        ASSERT_TRUE(OtherUser::DenyWrite(m_program));
        for (const char* dir : {"/config", "/data", "/run"})
            ASSERT_TRUE(OtherUser::GiveToUser(root + dir));
        ASSERT_TRUE(QFile::setPermissions(root + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(OtherUser::OpenPathTo(m_program));
        ASSERT_TRUE(QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                    | QFile::ExeGroup));
    }

    void TearDown() override
    {
        m_started.reset();
        vm::ProgramWindow::UseFolder({});
        vm::test::GiveWriteBack(m_tmp.path());
    }

    QProcess& Start(const QString& program, const QStringList& arguments = {})
    {
        return m_started->Start(program, arguments, true);
    }

    // The first window of the class that a program of the installation
    // shows, waiting for one.
    std::optional<vm::ProgramWindowInfo> WaitForWindow(const QString& className)
    {
        std::optional<vm::ProgramWindowInfo> found;
        vm::test::PumpUntil([&] { return (found = vm::test::WindowOfProgramsIn(m_program, className)).has_value(); });
        return found;
    }

    // The processes of the installation running a program of that name.
    std::vector<qint64> Running(const QString& name) const
    {
        std::vector<qint64> pids;
        for (const qint64 pid : vm::test::ProcessesRunningFrom(m_program))
            if (QFileInfo(vm::test::ProgramOf(pid)).fileName() == name)
                pids.push_back(pid);
        return pids;
    }

    // Waits until no program of that name runs from the installation any
    // more, or one of its programs shows a message box; the box, if one did.
    std::optional<vm::ProgramWindowInfo> BoxBeforeAllEnd(const QString& name)
    {
        std::optional<vm::ProgramWindowInfo> box;
        vm::test::PumpUntil([&] {
            box = vm::test::WindowOfProgramsIn(m_program, QLatin1String(kBox));
            return box.has_value() || Running(name).empty();
        });
        return box;
    }

    static QString Text(const vm::ProgramWindowInfo& window, int item)
    {
        return vm::GetWindowItemText(window, item, vm::test::kEventWaitMs).value_or(QStringLiteral("(no answer)"));
    }

    static bool Closed(const vm::ProgramWindowInfo& window)
    {
        vm::SendWindowMessage(window, vm::WM_CLOSE, 0, 0, vm::test::kEventWaitMs);
        return vm::test::PumpUntil([&] { return ::kill(pid_t(window.processId), 0) != 0; });
    }

    // The web folder offers a desktop package newer than any installed.
    void PublishNewerPackage()
    {
        const vm::SigningKeyPair keys = vm::MakeSigningKeyPair();
        QFile pub(m_program + "package.pub");
        ASSERT_TRUE(pub.open(QIODevice::WriteOnly));
        ASSERT_EQ(pub.write(keys.publicKey), keys.publicKey.size());
        pub.close();
        // The web folder's signed manifest, naming no file to fetch.
        const QString web = m_tmp.path() + "/web/";
        const QString manifest = web + "server_update.ini";
        ASSERT_TRUE(vm::WritePrivateProfileString("Update", "VM", "2099-01-01 09:00:00", manifest));
        const QByteArray signature = vm::SignFile(manifest, keys.secretKey);
        QFile sig(vm::SignaturePath(manifest));
        ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
        ASSERT_EQ(sig.write(signature), signature.size());
        ASSERT_TRUE(vm::WritePrivateProfileString("Server", "URL", QUrl::fromLocalFile(web).toString(),
                                                  m_program + "update/update.ini"));
    }

    QTemporaryDir m_tmp;
    QString m_program;
    QString m_profile;
    std::unique_ptr<vm::test::StartedPrograms> m_started;
};

} // namespace

// Started by its user, the program shows its launcher and its updater,
// unable to take the installation, says nothing: no other update runs.
TEST_F(InstalledDesktop, TheUpdaterOfAnInstallationItsUserCannotWriteSaysNothingOfAnotherUpdate)
{
    Install();
    QProcess& velmor = Start(m_program + "velmor5");
    const auto frame = WaitForWindow(QLatin1String(vm::kFrameWindowClass));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->processId, velmor.processId());
    // The base build, whose language is the one chosen.
    EXPECT_EQ(frame->title, QString::fromUtf8("就绪 - Velmor 5"));
    const auto box = BoxBeforeAllEnd(QStringLiteral("lorrow"));
    EXPECT_FALSE(box) << Text(*box, 0).toStdString();
    EXPECT_TRUE(Closed(*frame));
}

// A newer package on the web folder is told once, in the language of the
// build the user runs, and the next start says nothing; the installation
// is left as it was.
TEST_F(InstalledDesktop, ANewerPackageIsToldOnceInTheBuildsLanguage)
{
    PublishNewerPackage();
    {
        vm::Profile profile(m_profile);
        profile.WriteString("General", "Language", "de");
    }
    Install();
    const QStringList before = Entries(m_program);

    Start(m_program + "velmor5");
    // The launcher shows once the build has started its updater.
    const auto frame = WaitForWindow(QLatin1String(vm::kFrameWindowClass));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->title, "Bereit - Velmor 5");
    const auto box = BoxBeforeAllEnd(QStringLiteral("lorrow"));
    ASSERT_TRUE(box);
    EXPECT_EQ(Text(*box, 0), "Eine neuere Version des Programms liegt bereit, aber dieser Benutzer kann nicht in "
                             "seine Installation schreiben:\n" + m_program + "\n\nBitten Sie die Person, die das "
                             "Programm installiert hat, es zu aktualisieren.");
    vm::PostWindowMessage(*box, vm::WM_COMMAND, vm::IDOK);
    // The answer is only posted: the box it closes may still be listed for a
    // moment; a box told again is another window.
    ASSERT_TRUE(vm::test::PumpUntil([&] {
        const auto shown = vm::test::WindowOfProgramsIn(m_program, QLatin1String(kBox));
        return !shown || shown->key != box->key;
    })) << "the box stays after OK";
    const auto again = BoxBeforeAllEnd(QStringLiteral("lorrow"));
    ASSERT_FALSE(again) << "the box is told again after OK";
    EXPECT_TRUE(Closed(*frame));

    Start(m_program + "velmor5");
    const auto second = WaitForWindow(QLatin1String(vm::kFrameWindowClass));
    ASSERT_TRUE(second);
    const auto told = BoxBeforeAllEnd(QStringLiteral("lorrow"));
    EXPECT_FALSE(told) << Text(*told, 0).toStdString();
    EXPECT_TRUE(Closed(*second));

    EXPECT_EQ(Entries(m_program), before);
}

// While whoever installed the programs switches the installation to a new
// package, a start of its user waits for the switch to end, as on an
// installation the user could write, and runs only on the whole new one.
TEST_F(InstalledDesktop, AStartWaitsWhileTheInstallationIsSwitched)
{
    QFile journal(m_program + "update/.vm_update.new.journal");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    vm::InstallationLock switching(m_program, vm::InstallationLock::Kind::Switch);
    ASSERT_TRUE(switching.Lock());
    Install();

    QProcess& velmor = Start(m_program + "velmor5");
    ASSERT_TRUE(velmor.waitForStarted(vm::test::kEventWaitMs));
    const QString lock = m_program + "update/.lock.switch";
    std::optional<vm::ProgramWindowInfo> early;
    vm::test::PumpUntil([&] {
        early = vm::test::WindowOfProgramsIn(m_program, QLatin1String(vm::kFrameWindowClass));
        return early || vm::test::WaitsForLock(velmor.processId(), lock);
    });
    ASSERT_FALSE(early) << "the program ran while its files were switched";

    // The switch ends: the journal goes, then the lock.
    ASSERT_TRUE(QFile::remove(m_program + "update/.vm_update.new.journal"));
    switching.Unlock();
    const auto frame = WaitForWindow(QLatin1String(vm::kFrameWindowClass));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->processId, velmor.processId());
    EXPECT_TRUE(Closed(*frame));
}

// After a switch to another language, every way the desktop starts the
// program (the entry it wrote, a key file opened with it, a preset list)
// reaches the chosen language's build, which knows the installation: the
// key opens in the key database with the bitting entered.
TEST_F(InstalledDesktop, TheDesktopEntryStartsTheChosenLanguageOnAKeyFileOrPresets)
{
    {
        vm::Profile profile(m_profile);
        profile.WriteString("General", "Language", "de");
        profile.WriteInt("General", "LanguageCopyExe", 1);
    }
    Install();
    // The first start writes the entry.
    QProcess& first = Start(m_program + "velmor5");
    const auto frame = WaitForWindow(QLatin1String(vm::kFrameWindowClass));
    ASSERT_TRUE(frame);
    EXPECT_NE(frame->processId, first.processId()) << "the chosen language's build runs";
    EXPECT_EQ(frame->title, "Bereit - Velmor 5");
    EXPECT_TRUE(Closed(*frame));
    QFile entry(m_tmp.path() + "/data/applications/velmor5.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    const QRegularExpressionMatch exec = QRegularExpression(QStringLiteral("^Exec=(.*)$"),
                                                            QRegularExpression::MultilineOption)
                                             .match(text);
    ASSERT_TRUE(exec.hasMatch()) << text.toStdString();
    EXPECT_EQ(ExecWords(exec.captured(1), {}), QStringList{m_program + "velmor5"});
    EXPECT_FALSE(QFile::exists(m_tmp.path() + "/data/applications/_atvvelmor5.desktop"));

    const QString av21 = m_program + "model/1.Automobile/Arvena/AV21.vif";
    const struct {
        QString argument;
        const char* info;
        const char* bitting;
    } starts[] = {
        {av21, "[ Arvena ] -> AV21", "________"},
        {"mk:Arvena,md:AV30,bt:1234", "[ Arvena ] -> AV30 Laser", "1234____"},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.argument.toStdString());
        const QStringList words = ExecWords(exec.captured(1), s.argument);
        QProcess& base = Start(words.first(), words.mid(1));
        ASSERT_TRUE(base.waitForStarted(vm::test::kEventWaitMs));
        std::optional<vm::ProgramWindowInfo> build;
        vm::test::PumpUntil([&] {
            const QString frame = QLatin1String(vm::kFrameWindowClass);
            for (const qint64 pid : Running("velmor5"))
                for (const vm::ProgramWindowInfo& w : vm::test::WindowsOf(pid, frame))
                    if (pid != base.processId())
                        build = w;
            return build.has_value();
        });
        ASSERT_TRUE(build);
        // Once the launcher has answered, what its start opens is open.
        ASSERT_TRUE(vm::SendWindowMessage(*build, 0, 0, 0, vm::test::kEventWaitMs));
        const auto databases = vm::test::WindowsOf(build->processId, QLatin1String(vm::kDialogWindowClass));
        ASSERT_EQ(databases.size(), 1u) << "the key database opened at start";
        const vm::ProgramWindowInfo* database = &databases[0];
        EXPECT_TRUE(vm::test::PumpUntil([&] { return Text(*database, 1045) == QLatin1String(s.info); }))
            << Text(*database, 1045).toStdString();
        EXPECT_EQ(Text(*database, 1013), QLatin1String(s.bitting));
        // The build's own window, in its language.
        EXPECT_EQ(build->title, "Bereit - Velmor 5");
        EXPECT_EQ(Running("velmor5"), std::vector<qint64>{build->processId});
        EXPECT_TRUE(Closed(*build));
    }
}
