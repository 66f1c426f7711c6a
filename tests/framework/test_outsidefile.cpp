#include "framework/outsidefile.h"
#include "framework/privateprofile.h"
#include "framework/profile.h"
#include "framework/seams.h"

#include "tests/support/fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vm;

namespace {

// What may lie where the programs expect a file of their own.
enum class Kind { Missing, Plain, AtCap, OverCap, Fifo, Folder };

struct Place {
    QString path;
    qint64 cap;
};

// Makes the kind at path; a file over the cap is sparse, so it costs no disk.
bool Make(Kind kind, const QString& path, qint64 cap, const QByteArray& text = "[Update]\r\nVM=1\r\n")
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Kind::Missing: return true;
    case Kind::Plain: {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    }
    case Kind::AtCap:
    case Kind::OverCap: {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.resize(kind == Kind::AtCap ? cap : cap + 1);
    }
    case Kind::Fifo: return ::mkfifo(name.constData(), 0600) == 0;
    case Kind::Folder: return QDir().mkdir(path);
    }
    return false;
}

struct Stat {
    mode_t mode = 0;
    off_t size = -1;
    bool operator==(const Stat&) const = default;
};
Stat StatOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_mode, st.st_size};
}

} // namespace

// Nothing that is not a plain file, or is larger than its cap, is read or
// waited on: it is left as it is and the operator hears its name once.
TEST(OutsideFile, OnlyPlainFilesWithinTheirCapAreRead)
{
    const struct {
        Kind kind;
        FileRead read;
        bool told;
    } cases[] = {{Kind::Missing, FileRead::Missing, false}, {Kind::Plain, FileRead::Ok, false},
                 {Kind::AtCap, FileRead::Ok, false},        {Kind::OverCap, FileRead::TooLarge, true},
                 {Kind::Fifo, FileRead::NotAFile, true},    {Kind::Folder, FileRead::NotAFile, true}};
    QTemporaryDir dir;
    constexpr qint64 cap = 4096;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("file%1").arg(int(c.kind)));
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(Make(c.kind, path, cap));
        const Stat before = StatOf(path);
        test::ScriptedPrompter prompter;
        SeamScope<Prompter> seam(&prompter);
        QByteArray bytes("old");
        EXPECT_EQ(ReadOutsideFile(path, cap, bytes), c.read);
        EXPECT_EQ(bytes.size(), c.read == FileRead::Ok ? QFileInfo(path).size() : 0);
        // A second read of the same file tells nothing more.
        ReadOutsideFile(path, cap, bytes);
        ASSERT_EQ(prompter.shown.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_TRUE(prompter.shown[0].text.contains(path)) << prompter.shown[0].text.toStdString();
        }
        EXPECT_EQ(StatOf(path), before);
    }
}

// A settings file refused unread reads as empty and is never written over.
TEST(OutsideFile, ARefusedSettingsFileIsNotSavedOver)
{
    QTemporaryDir dir;
    for (const Kind kind : {Kind::OverCap, Kind::Fifo}) {
        const QString path = dir.filePath(QStringLiteral("update%1.ini").arg(int(kind)));
        ASSERT_TRUE(Make(kind, path, kSettingsFileCap));
        const Stat before = StatOf(path);
        test::ScriptedPrompter prompter;
        SeamScope<Prompter> seam(&prompter);
        EXPECT_EQ(GetPrivateProfileString("Update", "VM", "none", path), "none");
        EXPECT_FALSE(WritePrivateProfileString("Update", "VM", "2", path));
        EXPECT_EQ(StatOf(path), before);
        EXPECT_EQ(prompter.shown.size(), 1u);
    }
}

// A profile that cannot be read is kept aside under a new name, the operator
// is told both names, and the program goes on with a new profile; a good
// one is read as it is, with nothing told.
TEST(OutsideFile, AnUnreadableProfileIsNamedAndKeptAside)
{
    const struct {
        const char* what;
        Kind kind;
        QByteArray text;
        bool unreadable;
    } cases[] = {
        {"good", Kind::Plain, "[MACHINING]\nMODEL=2\n", false},
        // A path typed in another code page: that byte is no UTF-8, the rest reads.
        {"a byte of another code page", Kind::Plain, "[MACHINING]\nSKPATH=C:/Schl\xfc" "ssel\nMODEL=2\n", false},
        {"zero bytes", Kind::Plain, QByteArray("[MACHINING]\nMODEL=2\n\0\x01\x02", 23), true},
        {"no text", Kind::Plain, "\xff\xfe\x80\x81[MACHINING]\nMODEL=2\n", true},
        {"too large", Kind::OverCap, {}, true},
        {"pipe", Kind::Fifo, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("Velmor 5.ini");
        ASSERT_TRUE(Make(c.kind, path, kSettingsFileCap, c.text));
        const Stat before = StatOf(path);
        test::ScriptedPrompter prompter;
        SeamScope<Prompter> seam(&prompter);
        {
            Profile profile(path);
            EXPECT_EQ(profile.GetInt("MACHINING", "MODEL", -1), c.unreadable ? -1 : 2);
            profile.WriteInt("MACHINING", "PORT_TYPE", 1);
            profile.Sync();
        }
        EXPECT_EQ(Profile(path).GetInt("MACHINING", "PORT_TYPE", 0), 1);
        const QString aside = path + ".unreadable";
        if (!c.unreadable) {
            EXPECT_TRUE(prompter.shown.empty());
            EXPECT_FALSE(QFileInfo::exists(aside));
            continue;
        }
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.shown[0].text.contains(path));
        EXPECT_TRUE(prompter.shown[0].text.contains(aside));
        EXPECT_EQ(StatOf(aside), before);
        if (c.kind == Kind::Plain) {
            QFile kept(aside);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.text);
        }
    }
}
