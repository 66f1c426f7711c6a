/*
 * Tests CTamberRAPI, the device-call layer, against a FolderDeviceApi rooted in a temporary folder
 * and installed through SeamScope. CountingDevice counts the creates and writes that reach the
 * device. The tests cover copies in blocks, which execute and set-id bits a copy gets, failed
 * copies that leave the tree as it was, paths and searches that ignore letter case, and a layer
 * whose profile names no device folder.
 */
#include "deploy/devicerapi.h"

#include "framework/profile.h"
#include "framework/seams.h"

#include "ziptools.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vm;
using ziptest::ReadFile;
using ziptest::Tree;
using ziptest::WriteFile;

namespace {

// Passes every call through, counting CeCreateFile and CeWriteFile calls, so a test can tell how a
// copy reached the device.
class CountingDevice : public FolderDeviceApi {
public:
    using FolderDeviceApi::FolderDeviceApi;
    int creates = 0;
    int writes = 0;
    std::intptr_t CeCreateFile(const QString& path, std::uint32_t executeBits) override
    {
        ++creates;
        return FolderDeviceApi::CeCreateFile(path, executeBits);
    }
    bool CeWriteFile(std::intptr_t file, const char* data, std::uint32_t size, std::uint32_t* written) override
    {
        ++writes;
        return FolderDeviceApi::CeWriteFile(file, data, size, written);
    }
};

class DeviceBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_device + "Program Files/Tolvik5"));
        ASSERT_TRUE(QDir().mkpath(m_local));
        // Load must find the device folder before any other call, and CeRapiInit is expected to
        // return 0 here.
        m_rapi.Load();
        ASSERT_TRUE(m_rapi.IsLoaded());
        ASSERT_EQ(m_rapi.CeRapiInit(), 0);
    }

    QTemporaryDir m_dir;
    // Members are built in declaration order, so m_dir exists before the paths, the device built
    // on m_device and the scope given m_api.
    QString m_device = m_dir.filePath("device") + u'/';
    QString m_local = m_dir.filePath("local") + u'/';
    CountingDevice m_api{m_device};
    SeamScope<DeviceApi> m_scope{&m_api};
    CTamberRAPI m_rapi;
};

} // namespace

TEST_F(DeviceBinding, CopiesInBlocksOf10240Bytes)
{
    struct Case {
        int size;
        int writes;
    } cases[] = {{0, 0}, {10240, 1}, {10241, 2}, {30000, 3}};
    for (const Case& c : cases) {
        const QByteArray bytes = ziptest::NoiseBytes(c.size, unsigned(c.size));
        ASSERT_TRUE(WriteFile(m_local + "f", bytes));
        // What was there before is replaced whole, also by an empty file.
        ASSERT_TRUE(WriteFile(m_device + "Program Files/Tolvik5/f.vif", QByteArray(40000, 'o')));
        m_api.writes = 0;
        EXPECT_EQ(m_rapi.CopyFileToDevice(m_local + "f", "\\Program Files\\Tolvik5\\f.vif"), 1) << c.size;
        EXPECT_EQ(m_api.writes, c.writes) << c.size;
        EXPECT_EQ(ReadFile(m_device + "Program Files/Tolvik5/f.vif"), bytes) << c.size;
    }
}

// A copy takes the local file's execute bits, also over a file that had
// others, and never a set-id bit.
TEST_F(DeviceBinding, CopiesKeepTheExecuteBitsAndNoSetId)
{
    struct Case {
        mode_t local;
        mode_t before; // of the device file replaced; 0: none there
        mode_t after;
    } cases[] = {
        {0755, 0, 0755},    {0644, 0, 0644},    {0700, 0, 0744},
        {04755, 0, 0755},   {0644, 0755, 0644}, {0755, 0644, 0755},
        {0755, 06755, 0755},
    };
    const QString device = m_device + "Program Files/Tolvik5/tolvik5";
    for (const Case& c : cases) {
        // Both modes are shown in octal in failure messages.
        SCOPED_TRACE(QString::number(c.local, 8).toStdString() + " over " + QString::number(c.before, 8).toStdString());
        QFile::remove(device);
        if (c.before) {
            ASSERT_TRUE(WriteFile(device, "old"));
            ASSERT_EQ(::chmod(QFile::encodeName(device).constData(), c.before), 0);
        }
        ASSERT_TRUE(WriteFile(m_local + "tolvik5", "#!/bin/sh\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(m_local + "tolvik5").constData(), c.local), 0);

        EXPECT_EQ(m_rapi.CopyFileToDevice(m_local + "tolvik5", "\\Program Files\\Tolvik5\\tolvik5"), 1);

        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &st), 0);
        // Read and write bits as the device folder makes them (under the umask).
        const mode_t umask = ::umask(0);
        ::umask(umask);
        // 07111 picks out the set-user-id, set-group-id, sticky and three execute bits.
        EXPECT_EQ(st.st_mode & 07111, c.after & 07111);
        // Read and write bits are checked only for a file made new, against 0644 under the umask.
        if (!c.before) {
            EXPECT_EQ(st.st_mode & 0666, 0644 & ~umask);
        }
    }
}

TEST_F(DeviceBinding, FailedCopiesTouchNothing)
{
    ASSERT_TRUE(WriteFile(m_local + "f", "data"));
    // The folder Missing does not exist, so this create fails; it is the one create counted.
    EXPECT_EQ(m_rapi.CopyFileToDevice(m_local + "f", "\\Program Files\\Missing\\f.vif"), 0);
    EXPECT_EQ(m_rapi.CopyFileToDevice(m_local + "none", "\\Program Files\\Tolvik5\\g.vif"), 0);
    EXPECT_EQ(m_api.creates, 1); // a local file that cannot be opened never reaches the device
    // A device path that climbs out of the device names nothing.
    EXPECT_EQ(m_rapi.CopyFileToDevice(m_local + "f", "\\Program Files\\..\\..\\escaped.txt"), 0);
    // A climb out through a delete is refused too, and local/f stays.
    EXPECT_EQ(m_rapi.CeDeleteFile("\\..\\local\\f"), false);
    // Tree lists every entry, folders ending in "/", so any file made or removed would show.
    EXPECT_EQ(Tree(m_dir.path()), (QStringList{"device/", "device/Program Files/", "device/Program Files/Tolvik5/",
                                               "local/", "local/f"}));
}

TEST_F(DeviceBinding, SearchesAndPathsIgnoreLetterCase)
{
    ASSERT_TRUE(QDir().mkpath(m_device + "Program Files/TOLVIK_old"));
    ASSERT_TRUE(QDir().mkpath(m_device + "Program Files/Other"));
    ASSERT_TRUE(WriteFile(m_device + "Program Files/tolvik.txt", "t"));
    QStringList found;
    CE_FIND_DATA data;
    // A lower-case folder and a mixed-case pattern still match TOLVIK_old, Tolvik5 and tolvik.txt,
    // but not Other.
    std::intptr_t search = m_rapi.CeFindFirstFile("\\program files\\Tolvik*.*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // Folders are marked with "/" from their attribute bit, so files and folders are told apart in
    // one list.
    do
        found << data.cFileName + (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? "/" : "");
    while (m_rapi.CeFindNextFile(search, &data));
    // Sorted, so the test does not depend on the order the search returns.
    found.sort();
    EXPECT_EQ(found, (QStringList{"TOLVIK_old/", "Tolvik5/", "tolvik.txt"}));
    EXPECT_EQ(m_rapi.CeFindFirstFile("\\Program Files\\Nothing*.*", &data), INVALID_HANDLE_VALUE);

    EXPECT_TRUE(m_rapi.CeSetFileAttributes("\\PROGRAM FILES\\tolvik.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(m_rapi.CeGetFileAttributes("\\Program Files\\Tolvik.TXT"), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(m_rapi.CeRemoveDirectory("\\Program Files")); // not empty
    // "other" names the empty folder Other, which is removed.
    EXPECT_TRUE(m_rapi.CeRemoveDirectory("\\Program Files\\other"));
}

TEST(DeviceBindingWithoutDevice, EveryCallFailsWhenNoHandheldIsConfigured)
{
    QTemporaryDir dir;
    // A fresh profile file names no DeviceFolder under Handheld, so Load leaves the layer
    // unloaded.
    Profile::UseFile(dir.filePath("profile.ini"));
    CTamberRAPI rapi;
    rapi.Load();
    EXPECT_FALSE(rapi.IsLoaded());
    CE_FIND_DATA data;
    EXPECT_EQ(rapi.CeFindFirstFile("\\Program Files\\*.*", &data), INVALID_HANDLE_VALUE);
    ASSERT_TRUE(WriteFile(dir.filePath("f"), "x"));
    EXPECT_EQ(rapi.CopyFileToDevice(dir.filePath("f"), "\\f"), 0);

    // The profile names the folder the handheld is mounted on.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("pda")));
    Profile::App().WriteString("Handheld", "DeviceFolder", dir.filePath("pda"));
    // The same object loads once the profile names the folder, so Load reads the profile again on
    // each call.
    rapi.Load();
    ASSERT_TRUE(rapi.IsLoaded());
    EXPECT_EQ(rapi.CopyFileToDevice(dir.filePath("f"), "\\f"), 1);
    // The device path "\f" lands directly in the folder the profile names.
    EXPECT_EQ(ReadFile(dir.filePath("pda/f")), "x");
}
