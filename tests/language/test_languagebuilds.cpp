// The language builds: the copy made at start, the copy started, the cycle
// through the language dialog, and the filter of the handheld copy.
#include "framework/profile.h"
#include "language/languagebuilds.h"
#include "language/languageselectdlg.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "resources/desktop/desktop.h"
#include "resources/desktop2/desktop2.h"
#include "tests/support/fakes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vm::SetEdition(vm::Edition::Desktop);
        m_oldResources = vm::InstallResources(vm::Edition::Desktop, &vm::res::Desktop());
        vm::Profile::UseFile(dir.path() + QStringLiteral("/profile.ini"));
    }
    void TearDown() override { vm::InstallResources(vm::Edition::Desktop, m_oldResources); }

    QString Folder() const { return dir.path() + QStringLiteral("/prog/"); }
    QString Language() const { return General("Language"); }
    QString General(const char* key) const
    {
        return vm::Profile::App().GetString(QStringLiteral("General"), QLatin1String(key), QStringLiteral("unset"));
    }
    void Choose(const QString& code, int copy)
    {
        vm::Profile::App().WriteString("General", "Language", code);
        vm::Profile::App().WriteInt("General", "LanguageCopyExe", copy);
    }

    QTemporaryDir dir;
    vm::ProgramFolderScope folderScope{dir.path() + QStringLiteral("/prog")};
    vm::test::ScriptedPrompter prompter;
    vm::SeamScope<vm::Prompter> promptScope{&prompter};
    vm::test::RecordingLauncher launcher;
    vm::SeamScope<vm::Launcher> launchScope{&launcher};
    vm::test::RecordingSleeper sleeper;
    vm::SeamScope<vm::Sleeper> sleepScope{&sleeper};
    const vm::ResourceSet* m_oldResources = nullptr;
};

TEST_F(LanguageTest, CodesAndPathsOfTheBuilds)
{
    EXPECT_EQ(vm::LanguageCodeAt(0), "en");
    EXPECT_EQ(vm::LanguageCodeAt(3), "pt");
    EXPECT_EQ(vm::LanguageCodeAt(8), "de");
    EXPECT_EQ(vm::LanguageCodeAt(-1), "");
    EXPECT_EQ(vm::LanguageCodeAt(9), "");
    EXPECT_EQ(vm::LanguageIndexOf("EN"), 0);
    EXPECT_EQ(vm::LanguageIndexOf("kr"), 4);
    EXPECT_EQ(vm::LanguageIndexOf("fr"), -1);

    const vm::LanguageBuilds copy(QStringLiteral("_atvvelmor5"));
    EXPECT_TRUE(copy.IsCopiedBuild());
    EXPECT_EQ(copy.BaseFileName(), "velmor5");
    EXPECT_EQ(copy.BaseProgram(), Folder() + "velmor5");
    EXPECT_EQ(copy.CopiedBuild(), Folder() + "_atvvelmor5");
    EXPECT_FALSE(vm::LanguageBuilds(QStringLiteral("velmor5")).IsCopiedBuild());

    // Found without regard to case; a code is one folder name, never a way
    // out of "language".
    ASSERT_TRUE(WriteBytes(Folder() + "Language/EN/velmor5", "en build"));
    EXPECT_EQ(copy.SourceBuild("en"), Folder() + "Language/EN/velmor5");
    for (const char* bad : {"..", ".", "../..", "en/../..", "", "a\\b"})
        EXPECT_EQ(copy.SourceBuild(QString::fromLatin1(bad)), "") << bad;
}

TEST_F(LanguageTest, AFolderNamedLikeTheCopyIsNotTakenForIt)
{
    vm::ProgramFolderScope scope(dir.path() + QStringLiteral("/tools_atv/bin"));
    const vm::LanguageBuilds base(QStringLiteral("velmor5"));
    EXPECT_FALSE(base.IsCopiedBuild());
    EXPECT_EQ(base.BaseProgram(), dir.path() + "/tools_atv/bin/velmor5");
    EXPECT_EQ(base.CopiedBuild(), dir.path() + "/tools_atv/bin/_atvvelmor5");
}

TEST_F(LanguageTest, TheWholeCycleFromTheDialogToTheCopiedBuild)
{
    ASSERT_TRUE(WriteBytes(Folder() + "language/en/velmor5", "english build"));
    ASSERT_TRUE(WriteBytes(Folder() + "language/de/velmor5", "german build"));
    ASSERT_TRUE(WriteBytes(Folder() + "_atvvelmor5", "an older copy"));
    const vm::LanguageBuilds base(QStringLiteral("velmor5"));
    Choose(QStringLiteral("DE"), 0);

    // The dialog shows the stored choice (any case) and offers only the
    // builds that are there.
    CLanguageSelectDlg dlg(nullptr, base);
    int quits = 0;
    dlg.m_quitProgram = [&] { ++quits; };
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.IsChecked(CLanguageSelectDlg::IDC_GERMAN), 1);
    for (int i = 0; i < vm::kLanguageCount; ++i) {
        const int radio = CLanguageSelectDlg::RadioOf(i);
        EXPECT_EQ(dlg.IsItemEnabled(radio), i == 0 || i == 8) << radio;
    }
    EXPECT_FALSE(dlg.IsItemShown(CLanguageSelectDlg::IDC_KOREAN));

    dlg.CheckRadioButton(CLanguageSelectDlg::IDC_ENGLISH, CLanguageSelectDlg::IDC_GERMAN,
                         CLanguageSelectDlg::IDC_ENGLISH);
    dlg.SendCommand(vm::IDOK);
    EXPECT_EQ(dlg.result(), vm::IDOK);
    EXPECT_EQ(Language(), "en");
    EXPECT_EQ(General("LanguageCopyExe"), "1");
    EXPECT_EQ(quits, 1);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].first, Folder() + "velmor5");
    EXPECT_TRUE(launcher.started[0].second.isEmpty());

    // The base build starts: it copies the English build over the old copy
    // after its pause, and starts the copy.
    EXPECT_TRUE(vm::CopyLanguageBuild(base));
    EXPECT_EQ(sleeper.Pauses(), std::vector<int>{1000});
    EXPECT_EQ(Bytes(Folder() + "_atvvelmor5"), "english build");
    EXPECT_EQ(General("LanguageCopyExe"), "0");
    EXPECT_TRUE(vm::RunLanguageBuild(base));
    ASSERT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(launcher.started[1].first, Folder() + "_atvvelmor5");

    // The copy runs itself.
    EXPECT_FALSE(vm::RunLanguageBuild(vm::LanguageBuilds(QStringLiteral("_atvvelmor5"))));
    // Back to the build's own language: the copy is there, yet not started.
    Choose(QStringLiteral("cn"), 0);
    EXPECT_FALSE(vm::RunLanguageBuild(base));
    EXPECT_EQ(launcher.started.size(), 2u);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LanguageTest, TheSecondEditionsOwnLanguageIsTurkish)
{
    const vm::ResourceSet* old = vm::InstallResources(vm::Edition::Desktop, &vm::res::Desktop2());
    ASSERT_TRUE(WriteBytes(Folder() + "_atvkey-selvik", "copy"));
    ASSERT_TRUE(WriteBytes(Folder() + "language/cn/key-selvik", "copy"));
    Choose(QStringLiteral("tr"), 0);
    EXPECT_FALSE(vm::RunLanguageBuild(vm::LanguageBuilds(QStringLiteral("key-selvik"))));
    Choose(QStringLiteral("cn"), 0);
    EXPECT_TRUE(vm::RunLanguageBuild(vm::LanguageBuilds(QStringLiteral("key-selvik"))));
    vm::InstallResources(vm::Edition::Desktop, old);
}

TEST_F(LanguageTest, MissingBuildsAndFailedCopies)
{
    const vm::LanguageBuilds base(QStringLiteral("velmor5"));
    // No choice: nothing happens.
    Choose(QString(), 1);
    EXPECT_FALSE(vm::CopyLanguageBuild(base));
    EXPECT_FALSE(vm::RunLanguageBuild(base));
    EXPECT_TRUE(prompter.shown.empty());
    // No build for the choice, not even with an old copy beside the program:
    // the copy is tried again at the next start, and the program says so and
    // runs in its own language.
    ASSERT_TRUE(WriteBytes(Folder() + "_atvvelmor5", "an old japanese build"));
    Choose(QStringLiteral("jp"), 1);
    EXPECT_FALSE(vm::CopyLanguageBuild(base));
    EXPECT_EQ(General("LanguageCopyExe"), "1");
    EXPECT_FALSE(vm::RunLanguageBuild(base));
    ASSERT_EQ(prompter.shown.size(), 1u);
    const QString missing = prompter.shown[0].text;
    EXPECT_TRUE(missing.contains(Folder() + "language/jp/velmor5")) << missing.toStdString();
    EXPECT_TRUE(missing.contains("own language")) << missing.toStdString();
    // A value that names no language of the dialog leaves the program as
    // it is, without a word.
    Choose(QStringLiteral("Chinese"), 0);
    EXPECT_FALSE(vm::RunLanguageBuild(base));
    EXPECT_EQ(prompter.shown.size(), 1u);
    QFile::remove(Folder() + "_atvvelmor5");
    // A code from the profile that leads out of "language" copies nothing.
    ASSERT_TRUE(WriteBytes(Folder() + "velmor5", "base"));
    ASSERT_TRUE(WriteBytes(Folder() + "language/en/velmor5", "english build"));
    Choose(QStringLiteral(".."), 1);
    EXPECT_FALSE(vm::CopyLanguageBuild(base));
    EXPECT_FALSE(QFile::exists(Folder() + "_atvvelmor5"));
    EXPECT_TRUE(sleeper.Pauses().empty());
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(launcher.started.empty());

    // The copy cannot be made: said so, and tried again at the next start.
    ASSERT_TRUE(WriteBytes(Folder() + "language/jp/velmor5", "japanese build"));
    ASSERT_TRUE(WriteBytes(Folder() + "_atvvelmor5/in the way", "x"));
    Choose(QStringLiteral("jp"), 1);
    EXPECT_FALSE(vm::CopyLanguageBuild(base));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text,
              Folder() + "language/jp/velmor5 -> " + Folder() + "_atvvelmor5 not copied");
    EXPECT_EQ(prompter.shown[1].type & 0xF, vm::MB_OK);
    EXPECT_EQ(General("LanguageCopyExe"), "1");
    EXPECT_FALSE(QFile::exists(Folder() + "_atvvelmor5.part"));
    // The build then starts from where it lies, told its program folder.
    qunsetenv(vm::kProgramFolderVariable);
    EXPECT_TRUE(vm::RunLanguageBuild(base));
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].first, Folder() + "language/jp/velmor5");
    EXPECT_EQ(qEnvironmentVariable(vm::kProgramFolderVariable), Folder());
    qunsetenv(vm::kProgramFolderVariable);
}

TEST_F(LanguageTest, AnOldCopyIsNeverStarted)
{
    const vm::LanguageBuilds base(QStringLiteral("velmor5"));
    ASSERT_TRUE(WriteBytes(Folder() + "language/de/velmor5", "german build, new"));
    ASSERT_TRUE(WriteBytes(Folder() + "_atvvelmor5", "german build, old"));
    Choose(QStringLiteral("de"), 0);
    qunsetenv(vm::kProgramFolderVariable);
    EXPECT_TRUE(vm::RunLanguageBuild(base));
    // A copy that is the build as it is now is started as before.
    ASSERT_TRUE(WriteBytes(Folder() + "_atvvelmor5", "german build, new"));
    EXPECT_TRUE(vm::RunLanguageBuild(base));
    ASSERT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(launcher.started[0].first, Folder() + "language/de/velmor5");
    EXPECT_EQ(launcher.started[1].first, Folder() + "_atvvelmor5");
    EXPECT_TRUE(prompter.shown.empty());
    qunsetenv(vm::kProgramFolderVariable);
}

// What a start hands the build: the program's own arguments, the code it
// was started for (for the build alone), and the program folder where the
// build is not beside the program.
class EnvironmentLauncher : public vm::test::RecordingLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString startedFor;
        QString folder;
    };
    std::vector<Start> starts;
    bool StartProgram(const QString& program, const QStringList& args) override
    {
        starts.push_back({program, args, qEnvironmentVariable(vm::kLanguageSwitchVariable),
                          qEnvironmentVariable(vm::kProgramFolderVariable)});
        return RecordingLauncher::StartProgram(program, args);
    }
};

// Every way into a language build hands it the program's own arguments (a
// key file, a preset list) and the program folder; a build started so never
// starts another: the chosen language's build runs, and a build of another
// language lying in its folder says so and runs in its own language.
TEST_F(LanguageTest, ABuildStartedForALanguageGetsTheArgumentsAndStartsNoOther)
{
    EnvironmentLauncher started;
    vm::SeamScope<vm::Launcher> scope(&started);
    const QStringList arguments{"/keys/AV30.vif", "mk:Arvena,md:AV30,bt:1234"};
    const vm::LanguageBuilds base(QStringLiteral("velmor5"));
    ASSERT_TRUE(WriteBytes(Folder() + "language/de/velmor5", "german build"));
    Choose(QStringLiteral("de"), 0);
    qunsetenv(vm::kProgramFolderVariable);

    // From where it lies, and then from the copy once it is the build.
    EXPECT_TRUE(vm::RunLanguageBuild(base, arguments));
    ASSERT_TRUE(WriteBytes(Folder() + "_atvvelmor5", "german build"));
    EXPECT_TRUE(vm::RunLanguageBuild(base, arguments));
    ASSERT_EQ(started.starts.size(), 2u);
    EXPECT_EQ(started.starts[0].program, Folder() + "language/de/velmor5");
    EXPECT_EQ(started.starts[0].folder, Folder());
    EXPECT_EQ(started.starts[1].program, Folder() + "_atvvelmor5");
    for (const auto& start : started.starts) {
        EXPECT_EQ(start.arguments, arguments);
        EXPECT_EQ(start.startedFor, "de");
    }
    // This program's own environment does not say so.
    EXPECT_TRUE(qEnvironmentVariable(vm::kLanguageSwitchVariable).isEmpty());
    qunsetenv(vm::kProgramFolderVariable);

    // The builds so started: this test's resources are the Chinese build's.
    const vm::LanguageBuilds lying(QStringLiteral("velmor5"));
    const struct {
        const char* startedFor;
        bool told;
    } builds[] = {{"cn", false}, {"CN", false}, {"de", true}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.startedFor);
        prompter.shown.clear();
        qputenv(vm::kLanguageSwitchVariable, b.startedFor);
        Choose(QStringLiteral("de"), 0);
        EXPECT_FALSE(vm::RunLanguageBuild(lying, arguments));
        EXPECT_EQ(started.starts.size(), 2u) << "no other build started";
        // What it starts later is not started for a language.
        EXPECT_TRUE(qEnvironmentVariable(vm::kLanguageSwitchVariable).isEmpty());
        ASSERT_EQ(prompter.shown.size(), b.told ? 1u : 0u);
        if (b.told) {
            EXPECT_TRUE(prompter.shown[0].text.contains(QCoreApplication::applicationFilePath()));
            EXPECT_TRUE(prompter.shown[0].text.contains("own language"));
        }
    }
}

// OK with no language chosen keeps the dialog: nothing is stored and nothing restarts.
TEST_F(LanguageTest, OkWithoutAChoiceStoresNoLanguage)
{
    Choose(QStringLiteral("xx"), 0);
    bool quit = false;
    CLanguageSelectDlg dlg(nullptr, vm::LanguageBuilds(QStringLiteral("_atvvelmor5")));
    dlg.m_quitProgram = [&quit] { quit = true; };
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.m_nLanguage, -1);
    for (int i = 0; i < vm::kLanguageCount; ++i)
        EXPECT_EQ(dlg.IsChecked(CLanguageSelectDlg::RadioOf(i)), 0);
    dlg.SendCommand(vm::IDOK);
    EXPECT_EQ(Language(), "xx");
    EXPECT_EQ(General("LanguageCopyExe"), "0");
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_FALSE(quit);
}

TEST_F(LanguageTest, TheHandheldCopyFilter)
{
    struct Case {
        std::vector<const char*> set;
        const char* path;
        bool copied;
    };
    const Case cases[] = {
        {{}, "Program Files/tolvik5.exe", true},
        {{}, "language/en/x.dat", false},
        {{"CopyGerman"}, "Language\\De\\x.dat", true},
        {{"CopyGerman"}, "language/en/x.dat", false},
        // The code is looked for anywhere in the path: "es" in "files".
        {{"CopySpanish"}, "language\\de\\files\\x.dat", true},
        {{"CopyItanian"}, "language/it/x.dat", true},
        {{"CopyKorean"}, "language/kr/x.dat", true},
        {{"CopyEnglish", "CopyChinese"}, "LANGUAGE/CN/x.dat", true},
        {{"CopyTurkish", "CopyJapanese", "CopyPortuguese"}, "language/de/x.dat", false},
    };
    static constexpr const char* kAll[] = {"CopyEnglish", "CopySpanish", "CopyItanian",  "CopyPortuguese", "CopyKorean",
                                           "CopyTurkish", "CopyChinese", "CopyJapanese", "CopyGerman"};
    for (const Case& c : cases) {
        for (const char* key : kAll)
            vm::Profile::App().WriteInt("General", key, 0);
        for (const char* key : c.set)
            vm::Profile::App().WriteInt("General", key, 1);
        EXPECT_EQ(vm::GetLanguagesToCopy(QString::fromLatin1(c.path)), c.copied) << c.path;
    }
}

} // namespace

// The handheld's own language dialog (349, its own radios in the same order)
// and its own words when the copy fails.
TEST_F(LanguageTest, TheHandheldChoosesInItsOwnDialogAndSaysACopyFailedItsWay)
{
    vm::EditionScope handheld(vm::Edition::Handheld);
    ASSERT_TRUE(WriteBytes(Folder() + "language/de/tolvik5", "german build"));
    const vm::LanguageBuilds base(QStringLiteral("tolvik5"));
    Choose(QStringLiteral("en"), 0);
    CLanguageSelectDlg dlg(nullptr, base);
    dlg.m_quitProgram = [] {};
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.TemplateId(), 349);
    EXPECT_EQ(dlg.windowTitle(), "Language");
    EXPECT_EQ(dlg.IsChecked(CLanguageSelectDlg::IDC_ENGLISH_HANDHELD), 1) << "English";
    const int radios[] = {1212, 1213, 1215, 1214, 1219, 1216, 1217, 1218, 1220};
    for (int i = 0; i < vm::kLanguageCount; ++i) {
        EXPECT_EQ(CLanguageSelectDlg::RadioOf(i), radios[i]);
        EXPECT_EQ(dlg.IsItemEnabled(radios[i]), i == 8) << radios[i];
    }
    EXPECT_FALSE(dlg.IsItemShown(CLanguageSelectDlg::IDC_KOREAN_HANDHELD)) << "Korean";
    EXPECT_EQ(dlg.ItemText(vm::IDCANCEL), "Cancelar");
    dlg.itemAs<QAbstractButton>(CLanguageSelectDlg::IDC_GERMAN_HANDHELD)->click();
    dlg.itemAs<QAbstractButton>(vm::IDOK)->click();
    EXPECT_EQ(Language(), "de");

    ASSERT_TRUE(WriteBytes(Folder() + "_atvtolvik5/in the way", "x"));
    Choose(QStringLiteral("de"), 1);
    EXPECT_FALSE(vm::CopyLanguageBuild(base));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text,
              "Copy Failed.\n\n" + Folder() + "language/de/tolvik5 -> " + Folder() + "_atvtolvik5");
}
