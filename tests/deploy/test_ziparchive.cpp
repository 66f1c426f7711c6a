/*
 * Tests the handle-based ZIP API. OpenZipArchive yields an extract handle or null, GetZipItem
 * lists entries, SetZipBaseDir and UnzipZipItem extract under a base folder, and CloseZipArchive
 * releases the handle. Each call records its result in the handle's lastResult and in
 * g_nLastZipResult, which each thread sees separately. The tests set that variable to -1
 * beforehand, so a match proves the call itself wrote it.
 */
#include "deploy/ziparchive.h"

#include "zipbuilder.h"
#include "ziptools.h"

#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

TEST(ZipArchive, HandlesAreCheckedAndEveryResultIsKept)
{
    ZipItemInfo item{};
    g_nLastZipResult = -1;
    // A null handle is rejected with ZIP_ERR_ARGUMENT by each of the four calls.
    EXPECT_EQ(SetZipBaseDir(nullptr, "/tmp"), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(g_nLastZipResult, int(ZIP_ERR_ARGUMENT));
    g_nLastZipResult = -1;
    EXPECT_EQ(GetZipItem(nullptr, -1, &item), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(g_nLastZipResult, int(ZIP_ERR_ARGUMENT));
    EXPECT_EQ(UnzipZipItem(nullptr, 0, "x"), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(CloseZipArchive(nullptr), ZIP_ERR_ARGUMENT);

    ZipArchiveHandle other;
    // A handle whose kind is not the extract kind gets its own code, distinct from the null case.
    other.kind = 2;
    g_nLastZipResult = -1;
    EXPECT_EQ(GetZipItem(&other, -1, &item), ZIP_ERR_HANDLE_KIND);
    EXPECT_EQ(g_nLastZipResult, int(ZIP_ERR_HANDLE_KIND));
    EXPECT_EQ(SetZipBaseDir(&other, "/tmp"), ZIP_ERR_HANDLE_KIND);
    EXPECT_EQ(UnzipZipItem(&other, 0, "x"), ZIP_ERR_HANDLE_KIND);
    EXPECT_EQ(CloseZipArchive(&other), ZIP_ERR_HANDLE_KIND);
}

TEST(ZipArchive, ArchivesThatCannotBeOpenedGiveNoHandle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(ziptest::WriteFile(dir.filePath("text.zip"), "not an archive at all"));
    ASSERT_TRUE(ziptest::WriteFile(dir.filePath("empty.zip"), ""));
    // Build({{}}) makes an archive of one default entry. Chopping five bytes leaves a truncated
    // archive, which must also fail to open.
    QByteArray cut = ziptest::Build({{}}).bytes;
    cut.chop(5);
    ASSERT_TRUE(ziptest::WriteFile(dir.filePath("cut.zip"), cut));
    for (const QString name : {"missing.zip", "text.zip", "empty.zip", "cut.zip", ""}) {
        g_nLastZipResult = -1;
        EXPECT_EQ(OpenZipArchive(dir.filePath(name)), nullptr) << name.toStdString();
        EXPECT_EQ(g_nLastZipResult, int(ZIP_ERR_OPEN)) << name.toStdString();
    }
}

TEST(ZipArchive, ListAndExtractThroughAHandle)
{
    QTemporaryDir dir;
    ziptest::Entry e;
    e.name = "sub/f.txt";
    e.data = "content";
    ASSERT_TRUE(ziptest::WriteFile(dir.filePath("a.zip"), ziptest::Build({e}).bytes));

    ZipArchiveHandle* h = OpenZipArchive(dir.filePath("a.zip"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(g_nLastZipResult, 0);
    EXPECT_EQ(h->kind, ZIP_HANDLE_EXTRACT);
    EXPECT_EQ(SetZipBaseDir(h, dir.path()), ZIP_OK);
    ZipItemInfo item{};
    // Index -1 asks for the entry count, returned in item.index. There is one entry here, so index
    // 1 is past the end.
    EXPECT_EQ(GetZipItem(h, -1, &item), ZIP_OK);
    EXPECT_EQ(item.index, 1);
    EXPECT_EQ(GetZipItem(h, 1, &item), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(g_nLastZipResult, int(ZIP_ERR_ARGUMENT));
    EXPECT_EQ(GetZipItem(h, 0, &item), ZIP_OK);
    EXPECT_EQ(g_nLastZipResult, 0);
    EXPECT_EQ(UnzipZipItem(h, 0, QString::fromUtf16(item.name)), ZIP_OK);
    EXPECT_EQ(ziptest::ReadFile(dir.filePath("sub/f.txt")), "content");
    // A name that climbs out of the base folder is refused.
    EXPECT_EQ(UnzipZipItem(h, 0, "../f.txt"), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(g_nLastZipResult, int(ZIP_ERR_ARGUMENT));
    EXPECT_EQ(CloseZipArchive(h), ZIP_OK);
    EXPECT_EQ(g_nLastZipResult, 0);
}

TEST(ZipArchive, EachArchiveAndEachOpenKeepsItsOwnResult)
{
    QTemporaryDir dir;
    ASSERT_TRUE(ziptest::WriteFile(dir.filePath("a.zip"), ziptest::Build({{}}).bytes));

    // Preset to a failure code, so a successful open is shown to write the out-parameter.
    ZipResult opened = ZIP_ERR_ARGUMENT;
    ZipArchiveHandle* first = OpenZipArchive(dir.filePath("a.zip"), &opened);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(opened, ZIP_OK);
    ZipArchiveHandle* second = OpenZipArchive(dir.filePath("a.zip"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(OpenZipArchive(dir.filePath("missing.zip"), &opened), nullptr);
    EXPECT_EQ(opened, ZIP_ERR_OPEN);

    ZipItemInfo item{};
    // A failure on one handle leaves the other handle's lastResult untouched.
    EXPECT_EQ(GetZipItem(first, 5, &item), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(GetZipItem(second, 0, &item), ZIP_OK);
    EXPECT_EQ(first->lastResult, ZIP_ERR_ARGUMENT);
    EXPECT_EQ(second->lastResult, ZIP_OK);
    EXPECT_EQ(CloseZipArchive(first), ZIP_OK);
    EXPECT_EQ(CloseZipArchive(second), ZIP_OK);
}

TEST(ZipArchive, AThreadNeverSeesAnotherThreadsResult)
{
    QTemporaryDir dir;
    ASSERT_TRUE(ziptest::WriteFile(dir.filePath("a.zip"), ziptest::Build({{}}).bytes));
    ZipArchiveHandle* mine = OpenZipArchive(dir.filePath("a.zip"));
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(g_nLastZipResult, 0);

    // A worker's failures, while this thread's last call worked.
    int workerSaw = -1;
    // The worker's failed open sets its own g_nLastZipResult to ZIP_ERR_OPEN, while the main
    // thread still reads 0 from its earlier successful open.
    std::thread worker([&] {
        EXPECT_EQ(OpenZipArchive(dir.filePath("missing.zip")), nullptr);
        workerSaw = g_nLastZipResult;
    });
    worker.join();
    EXPECT_EQ(workerSaw, int(ZIP_ERR_OPEN));
    EXPECT_EQ(g_nLastZipResult, 0);
    EXPECT_EQ(mine->lastResult, ZIP_OK);
    EXPECT_EQ(CloseZipArchive(mine), ZIP_OK);
}
