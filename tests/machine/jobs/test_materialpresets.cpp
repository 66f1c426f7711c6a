/*
 * Exercises the material preset file. It covers scanning section names out of text, and reading
 * names plus a material's pitch and speed from a file stored in the ANSI code page. It also covers
 * choosing the list's first selection, finding the file beside the program whatever its case, and
 * preparing the file for editing. File tests work inside a QTemporaryDir through the Write helper.
 */
#include "machine/jobs/materialpresets.h"
#include "platform/ansicodec.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vm;

namespace {

// ASSERT_TRUE in a void helper returns from the helper only, so a failed open leaves the calling
// test running. The QFile closes when it goes out of scope.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(MaterialPresets, NamesAreTheTextsBetweenTheNextBrackets)
{
    struct Case {
        const char* text;
        QStringList names;
    };
    // As the cases show, a ']' met before the next '[' yields an empty name, and scanning stops
    // once either bracket is missing. Brackets inside a ';' comment still count, and inner spaces
    // are kept.
    const Case cases[] = {
        {"", {}},
        {"[Brass]\r\nPitch=0.5\r\nSpeed=2\r\n[Steel]\r\n", {"Brass", "Steel"}},
        {"]x[", {""}},
        {"[a", {}},
        {"a]", {}},
        {"[a][b]", {"a", "b"}},
        {"[a]]b[c]", {"a", "", "c"}},
        {"[x]y]", {"x"}},
        {"; [comment] counts too\n[ Iron ]", {"comment", " Iron "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanMaterialNames(QString::fromLatin1(c.text)), c.names) << c.text;
}

TEST(MaterialPresets, TheFileIsReadInTheAnsiCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mat.ini");
    EXPECT_TRUE(ReadMaterialNames(path).isEmpty());
    Write(path, AnsiCodec::Encode(QStringLiteral("[黄铜]\r\nPitch=0.5\r\nSpeed=2\r\n[钢]\r\n")));
    EXPECT_EQ(ReadMaterialNames(path), (QStringList{QStringLiteral("黄铜"), QStringLiteral("钢")}));
    // The arguments are a default pitch of "0.75", a default speed of "3" and 4 speeds. Speed=2
    // gives index 1, so the index is the speed minus one.
    const MaterialSetting s = ReadMaterialSetting(path, QStringLiteral("黄铜"), "0.75", "3", 4);
    EXPECT_EQ(s.pitch, "0.5");
    EXPECT_EQ(s.speedIndex, 1);
}

TEST(MaterialPresets, ASpeedOutsideTheListSelectsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mat.ini");
    Write(path, "[zero]\nSpeed=0\n[five]\nSpeed=5\n[three]\nSpeed=3\n[word]\nSpeed=fast\n[negative]\nSpeed=-7\n"
                "[none]\nPitch=1.0\n[long]\nPitch=" +
                    QByteArray(300, '7') + "\n");
    struct Case {
        const char* material;
        int speedCount;
        int index;
    };
    // Only speeds 1 to speedCount map to an index. Zero, a speed above the count, a word or a
    // negative value gives -1. A missing Speed key or a missing material falls back to "3", which
    // is index 2.
    const Case cases[] = {
        {"zero", 4, -1},     {"five", 4, -1}, {"three", 4, 2}, {"word", 4, -1},
        {"negative", 4, -1}, {"none", 4, 2}, // the default "3"
        {"five", 3, -1},     {"three", 3, 2}, {"missing", 4, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadMaterialSetting(path, c.material, "0.75", "3", c.speedCount).speedIndex, c.index) << c.material;
    EXPECT_EQ(ReadMaterialSetting(path, "none", "0.75", "3", 4).pitch, "1.0");
    EXPECT_EQ(ReadMaterialSetting(path, "zero", "0.75", "3", 4).pitch, "0.75");
    // A 300-digit pitch comes back cut to 259 characters. "zero" has no Pitch key, so it gets the
    // default "0.75".
    EXPECT_EQ(ReadMaterialSetting(path, "long", "0.75", "3", 4).pitch, QString(259, u'7'));
}

TEST(MaterialPresets, FirstSelection)
{
    struct Case {
        int count, preset, selected;
    };
    // With a count of 0 the result is 1 whatever the preset. Otherwise a preset in 0..count-1 is
    // kept and anything else gives 0.
    const Case cases[] = {
        {0, 0, 1}, // no file: "Show Option"
        {0, 4, 1}, {2, 1, 1}, {2, 0, 0},
        {2, 2, 0}, // a preset at the count or beyond selects the first entry
        {2, 9, 0}, {2, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InitialMaterialSelection(c.count, c.preset), c.selected) << c.count << " " << c.preset;
}

TEST(MaterialPresets, FoundBesideTheProgramWithoutRegardToCase)
{
    QTemporaryDir dir;
    ProgramFolderScope program(dir.path());
    // With no file present the lower-case name is returned. Once MAT.INI exists, its own spelling
    // is returned.
    EXPECT_EQ(GetMaterialIniPath(), dir.filePath("mat.ini"));
    Write(dir.filePath("MAT.INI"), "[a]\n");
    EXPECT_EQ(GetMaterialIniPath(), dir.filePath("MAT.INI"));
}

TEST(MaterialPresets, EditingMakesAnEmptyFileOnceAndSaysWhenItCannot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mat.ini");
    // The first call creates an empty file. A later call leaves existing content alone, as the
    // read of "kept" proves.
    EXPECT_EQ(PrepareMaterialIniForEditing(path), MaterialIniState::Writable);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    Write(path, "[kept]\n");
    EXPECT_EQ(PrepareMaterialIniForEditing(path), MaterialIniState::Writable);
    EXPECT_EQ(ReadMaterialNames(path), QStringList{"kept"});

    // A folder nobody can write to, even the super-user: a file in its place.
    Write(dir.filePath("program"), "");
    EXPECT_EQ(PrepareMaterialIniForEditing(dir.filePath("program/mat.ini")), MaterialIniState::CannotCreate);

    // The permission checks are skipped for root, since root ignores file mode bits.
    if (geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
        EXPECT_EQ(PrepareMaterialIniForEditing(path), MaterialIniState::ReadOnly);
        QDir(dir.path()).mkdir("locked");
        ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_EQ(PrepareMaterialIniForEditing(dir.filePath("locked/mat.ini")), MaterialIniState::CannotCreate);
        // Write permission is restored so QTemporaryDir can delete the folder.
        QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}
