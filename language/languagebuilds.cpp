#include "language/languagebuilds.h"

#include "framework/messagetexts.h"
#include "framework/messagebox.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <filesystem>
#include <system_error>

namespace vm {
namespace {

constexpr std::array<const char*, kLanguageCount> kCodes = {"en", "es", "it", "pt", "kr", "tr", "cn", "jp", "de"};
constexpr char kCopyPrefix[] = "_atv";
constexpr int kOwnLanguage = 249;
constexpr int kReleaseWait = 1000;

QString General() { return QStringLiteral("General"); }

QString ChosenLanguage()
{
    return Profile::App().GetString(General(), QStringLiteral("Language"), QString()).toLower();
}

// Replaces the target by a copy of the source; the old target stays whole
// when the copy fails.
bool CopyOver(const QString& source, const QString& target)
{
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part))
        return false;
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// Whether both files exist and hold the same bytes.
bool SameContents(const QString& a, const QString& b)
{
    QFile one(a);
    QFile two(b);
    if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly) || one.size() != two.size())
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!one.atEnd())
        if (one.read(kChunk) != two.read(kChunk))
            return false;
    return two.atEnd();
}

} // namespace

QString LanguageCodeAt(int index)
{
    return index >= 0 && index < kLanguageCount ? QString::fromLatin1(kCodes[static_cast<size_t>(index)]) : QString();
}

int LanguageIndexOf(const QString& code)
{
    const QString lower = code.toLower();
    for (int i = 0; i < kLanguageCount; ++i)
        if (lower == QLatin1String(kCodes[static_cast<size_t>(i)]))
            return i;
    return -1;
}

LanguageBuilds::LanguageBuilds(const QString& fileName)
    : m_folder(ProgramFolder()),
      m_fileName(fileName.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : fileName)
{
    m_base = m_fileName;
    m_base.remove(QLatin1String(kCopyPrefix));
}

QString LanguageBuilds::CopiedBuild() const { return m_folder + QLatin1String(kCopyPrefix) + m_base; }

QString LanguageBuilds::SourceBuild(const QString& code) const
{
    // The code comes from the profile: one folder name, never a way out of
    // the folder "language".
    if (code.isEmpty() || code == u"." || code == u".." || code.contains(u'/') || code.contains(u'\\')
        || code.contains(QChar(0)))
        return {};
    const QString language = FindEntryNoCase(m_folder, QStringLiteral("language"));
    QString path = m_folder + (language.isEmpty() ? QStringLiteral("language") : language) + u'/';
    const QString sub = FindEntryNoCase(path, code);
    path += (sub.isEmpty() ? code : sub) + u'/';
    const QString file = FindEntryNoCase(path, m_base);
    return path + (file.isEmpty() ? m_base : file);
}

bool LanguageBuilds::IsCopiedBuild() const { return m_fileName.contains(QLatin1String(kCopyPrefix)); }

bool CopyLanguageBuild(const LanguageBuilds& builds)
{
    const QString code = ChosenLanguage();
    if (code.isEmpty())
        return false;
    const QString source = builds.SourceBuild(code);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return false;
    // An installed program folder the user cannot write to: the build starts
    // from where it lies instead.
    if (!QFileInfo(builds.Folder()).isWritable()) {
        Profile::App().WriteInt(General(), QStringLiteral("LanguageCopyExe"), 0);
        return false;
    }
    // A build that is still closing lets go of its file.
    Sleeper::Current().Sleep(kReleaseWait);
    const QString target = builds.CopiedBuild();
    if (CopyOver(source, target) && QFileInfo::exists(target)) {
        Profile::App().WriteInt(General(), QStringLiteral("LanguageCopyExe"), 0);
        return true;
    }
    AppMessageBox(msg::Text(msg::kBuildNotCopied).arg(source, target), MB_OK);
    return false;
}

bool RunLanguageBuild(const LanguageBuilds& builds, const QStringList& arguments)
{
    // Taken once: what this build starts is not started by a switch.
    const QString startedFor = qEnvironmentVariable(kLanguageSwitchVariable).toLower();
    qunsetenv(kLanguageSwitchVariable);
    const QString own = LoadString(kOwnLanguage).toLower();
    if (!startedFor.isEmpty()) {
        // A build in the wrong folder would start itself again and again.
        if (startedFor != own)
            AppMessageBox(msg::Text(msg::kBuildMislabelled).arg(QCoreApplication::applicationFilePath()),
                          MB_OK | MB_ICONWARNING);
        return false;
    }
    const QString code = ChosenLanguage();
    if (code.isEmpty())
        return false;
    if (own.isEmpty() || own == code)
        return false;
    if (builds.IsCopiedBuild())
        return false;
    // A value that names no language of the dialog: the program's own.
    if (LanguageIndexOf(code) < 0)
        return false;
    const QString source = builds.SourceBuild(code);
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        // Never an old copy of a build that is gone.
        AppMessageBox(msg::Text(msg::kBuildMissing).arg(source.isEmpty() ? code : source), MB_OK | MB_ICONWARNING);
        return false;
    }
    const QString copied = builds.CopiedBuild();
    const bool copy = SameContents(copied, source);
    // No copy, or an old one: the build where it lies, told its program
    // folder (the started program inherits the variables).
    if (!copy)
        qputenv(kProgramFolderVariable, QFile::encodeName(builds.Folder()));
    qputenv(kLanguageSwitchVariable, code.toLatin1());
    Launcher::Current().StartProgram(copy ? copied : source, arguments);
    qunsetenv(kLanguageSwitchVariable);
    return true;
}

namespace {

// In the order the filter tests them.
struct CopyChoice {
    const char* key;
    const char* code;
};
constexpr CopyChoice kCopyChoices[kLanguageCount] = {
    {"CopyEnglish", "en"}, {"CopySpanish", "es"}, {"CopyItanian", "it"}, {"CopyPortuguese", "pt"},
    {"CopyKorean", "kr"},  {"CopyTurkish", "tr"}, {"CopyChinese", "cn"}, {"CopyJapanese", "jp"},
    {"CopyGerman", "de"},
};

} // namespace

LanguagesToCopy LanguagesToCopy::FromProfile()
{
    LanguagesToCopy choices;
    const Profile& profile = Profile::App();
    for (size_t i = 0; i < std::size(kCopyChoices); ++i)
        choices.m_copy[i] = profile.GetInt(General(), QLatin1String(kCopyChoices[i].key), 0) != 0;
    return choices;
}

bool LanguagesToCopy::Copies(const QString& path) const
{
    const QString lower = path.toLower();
    if (!lower.contains(QLatin1String("language")))
        return true;
    for (size_t i = 0; i < std::size(kCopyChoices); ++i)
        if (m_copy[i] && lower.contains(QLatin1String(kCopyChoices[i].code)))
            return true;
    return false;
}

bool GetLanguagesToCopy(const QString& path) { return LanguagesToCopy::FromProfile().Copies(path); }

} // namespace vm
