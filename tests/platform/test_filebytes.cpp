/*
 * Checks ReadWholeFile and ReplaceFileContents on names holding bytes that are not valid UTF-8.
 * Reading succeeds only for a regular file within the size limit and empties the buffer when the
 * file is too large. Replacing keeps the file's mode, writes through a symbolic link, leaves no
 * temporary file, and keeps the old contents when it fails.
 */
#include "platform/filebytes.h"
#include "platform/filenames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

using vm::FileRead;

namespace {

// A temporary folder that can hold names Qt cannot spell, and still goes.
class RawDir : public QTemporaryDir {
public:
    // Removes the tree bottom-up through the C library, so entries whose raw byte names Qt cannot
    // spell are deleted too. FTW_PHYS removes a symbolic link itself rather than following it.
    ~RawDir()
    {
        ::nftw(QFile::encodeName(path()).constData(),
               [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); }, 16, FTW_DEPTH | FTW_PHYS);
    }
};

// The entries of a folder, by the file system's own listing.
int EntryCount(const QString& folder)
{
    int count = 0;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    // Skips . and .. so that only real entries are counted.
    while (const dirent* d = dir ? ::readdir(dir) : nullptr)
        count += d->d_name[0] == '.' && (d->d_name[1] == 0 || (d->d_name[1] == '.' && d->d_name[2] == 0)) ? 0 : 1;
    if (dir)
        ::closedir(dir);
    return count;
}

// Turns a raw byte name into a path QString with FileNameFromBytes, and WriteRaw and the stat
// calls turn it back with FileNameToBytes.
QString Raw(const QTemporaryDir& dir, const char* name)
{
    return dir.path() + u'/' + vm::FileNameFromBytes(name);
}

bool WriteRaw(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(vm::FileNameToBytes(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool ok = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

QByteArray ReadRaw(const QString& path)
{
    QByteArray out;
    // The marker makes a failed read show as a mismatch rather than as empty contents.
    return vm::ReadWholeFile(path, 1 << 20, out) == FileRead::Ok ? out : QByteArray("<unreadable>");
}

} // namespace

TEST(FileBytes, ReadsWholeFilesUpToTheLimitAndNothingBeyond)
{
    RawDir dir;
    const QString path = Raw(dir, "K\xff.vif");
    ASSERT_TRUE(WriteRaw(path, QByteArray(1000, 'k')));
    QByteArray out("old");
    // A file exactly at the limit is read. A limit one byte smaller gives TooLarge and an empty
    // buffer, and the old contents are gone.
    EXPECT_EQ(vm::ReadWholeFile(path, 1000, out), FileRead::Ok);
    EXPECT_EQ(out, QByteArray(1000, 'k'));
    EXPECT_EQ(vm::ReadWholeFile(path, 999, out), FileRead::TooLarge);
    EXPECT_TRUE(out.isEmpty());

    EXPECT_EQ(vm::ReadWholeFile(dir.path(), 1000, out), FileRead::Failed) << "a folder";
    EXPECT_EQ(vm::ReadWholeFile(dir.filePath("none"), 1000, out), FileRead::Failed);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    // A FIFO opened for reading would block until a writer came, so this returning Failed shows
    // the read never waits on it.
    EXPECT_EQ(vm::ReadWholeFile(dir.filePath("pipe"), 1000, out), FileRead::Failed) << "never waits on a pipe";
}

TEST(FileBytes, AHugeFileIsRefusedWithoutBeingRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.vif");
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(3) << 30));  // sparse: takes no room
    huge.close();
    QByteArray out;
    EXPECT_EQ(vm::ReadWholeFile(path, 16 << 20, out), FileRead::TooLarge);
    // The file is refused on its size alone: 3 GiB against a 16 MiB limit leaves no storage
    // reserved in the buffer.
    EXPECT_EQ(out.capacity(), 0);
}

TEST(FileBytes, ReplacingKeepsTheModeFollowsALinkAndLeavesTheOldFileOnFailure)
{
    RawDir dir;
    const QString path = Raw(dir, "Key\xfe.vif");
    ASSERT_TRUE(WriteRaw(path, "old"));
    ASSERT_EQ(::chmod(vm::FileNameToBytes(path).constData(), 0640), 0);
    QString error;
    ASSERT_TRUE(vm::ReplaceFileContents(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(ReadRaw(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(vm::FileNameToBytes(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Only the file itself is left in the folder.
    EXPECT_EQ(EntryCount(dir.path()), 1) << "no temporary file left";

    const QString link = dir.filePath("link.vif");
    ASSERT_EQ(::symlink(vm::FileNameToBytes(path).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(vm::ReplaceFileContents(link, "through"));
    EXPECT_EQ(ReadRaw(path), "through");
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A file the user may not write, and a folder that is gone.
    if (::geteuid() != 0) {
        // This part is skipped for root, whose writes a 0440 mode does not refuse.
        ASSERT_EQ(::chmod(vm::FileNameToBytes(path).constData(), 0440), 0);
        EXPECT_FALSE(vm::ReplaceFileContents(path, "refused", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadRaw(path), "through");
    }
    // A missing parent folder makes the call fail and fills in the error text.
    EXPECT_FALSE(vm::ReplaceFileContents(dir.filePath("gone/key.vif"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
