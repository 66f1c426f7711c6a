/*
 * Tests the helpers that turn ZIP entry metadata into host values: file attributes from the
 * made-by system and the external attributes, DOS date-times read as local time, the UT extended
 * timestamp field, and the check for unsafe entry names. Walk runs the timestamp parser over a
 * field and returns the three times, so a test can see which of them the field replaced.
 */
#include "deploy/zipentry.h"

#include "zipbuilder.h"
#include "ziptools.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <vector>

namespace {

using vm::ZipTimes;

// Placed in every time before parsing, so a time the field does not set still reads kDos
// afterwards.
constexpr std::uint64_t kDos = 111;

ZipTimes Walk(const QByteArray& field)
{
    // An exact-size copy, so that a read past the field shows under the sanitizers.
    const std::vector<unsigned char> bytes(field.begin(), field.end());
    ZipTimes t{kDos, kDos, kDos};
    vm::ApplyExtendedTimestamp(bytes.data(), bytes.size(), t);
    return t;
}

std::uint64_t Ft(std::int64_t unix) { return vm::UnixTimeToFileTime(unix); }

} // namespace

TEST(ZipEntry, AttributesFollowTheHostSystem)
{
    struct Row {
        int host;
        std::uint32_t external;
        std::uint32_t expected;
    };
    // Hosts 3 and 19 take the Unix mode from the upper 16 bits. 0x20 is always set, 0x01 is added
    // when the owner write bit 0200 is clear (0100444 gives 0x21), and 0x10 is added for a
    // directory. The other hosts shown keep the low DOS bits.
    const Row rows[] = {
        {0, 0x00, 0x00},                           // DOS bits as stored
        {0, 0x01, 0x01},
        {0, 0x27, 0x27},
        {0, 0x10, 0x10},
        {0, 0xffffffc0 | 0x20, 0x20},              // bits beyond the five are dropped
        {7, 0x02, 0x02},
        {11, 0x21, 0x21},
        {14, 0x04, 0x04},
        {3, 0100644u << 16, 0x20},                 // Unix: archive, writable
        {3, 0100444u << 16, 0x21},                 // owner cannot write: read-only
        {3, (0040755u << 16) | 0x10, 0x30},        // directory from the mode
        {3, (0100644u << 16) | 0x17, 0x20},        // DOS bits of a Unix entry are not used
        {3, 0, 0x21},
        {19, 0100600u << 16, 0x20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "host " << r.host << " external " << std::hex << r.external);
        // The made-by value carries the host in its high byte and version 20 in its low byte.
        EXPECT_EQ(vm::ZipEntryAttributes(std::uint32_t(r.host << 8) | 20, r.external), r.expected);
    }
}

TEST(ZipEntry, DosTimeIsLocalTime)
{
    ziptest::TimeZoneScope tz("XST-3"); // three hours east of UTC, no summer time
    // 10:20:30 on the XST-3 clock is 07:20:30 UTC, the instant the DOS value must convert to.
    const std::uint64_t expected =
        Ft(QDateTime(QDate(2021, 6, 15), QTime(7, 20, 30), Qt::UTC).toSecsSinceEpoch());
    EXPECT_EQ(vm::DosTimeToFileTime(ziptest::DosDateTime(2021, 6, 15, 10, 20, 30)), expected);
    EXPECT_EQ(vm::DosTimeToFileTime(0), 0u);                                      // month 0
    EXPECT_EQ(vm::DosTimeToFileTime(ziptest::DosDateTime(2021, 2, 30, 0, 0, 0)), 0u); // no such day
}

TEST(ZipEntry, ExtendedTimestampReadsOnlyWhatTheBlockHolds)
{
    using ziptest::UtBlock;
    const QByteArray other = QByteArray("\x0a\x00\x04\x00", 4) + QByteArray("\x01\x02\x03\x04", 4);
    const QByteArray trailing = QByteArray("xx\x08\x00", 4) + QByteArray(8, '\x7f');
    struct Row {
        const char* what;
        QByteArray field;
        ZipTimes expected;
    };
    // Times follow in flag order: modification (1), access (2), creation (4). They fill only the
    // flagged fields. ZipTimes lists access, creation, modification, which is why the expected
    // values appear reordered. A block cut to seven bytes keeps the four-byte header and the flags
    // byte but only part of the first time, so that time is ignored.
    const Row rows[] = {
        {"modification only", UtBlock(1, {1000}), {kDos, kDos, Ft(1000)}},
        {"all three", UtBlock(7, {1000, 2000, 3000}), {Ft(2000), Ft(3000), Ft(1000)}},
        {"access without modification", UtBlock(2, {2000}), {Ft(2000), kDos, kDos}},
        {"after another block", other + UtBlock(1, {1000}), {kDos, kDos, Ft(1000)}},
        {"first UT block wins", UtBlock(1, {1000}) + UtBlock(1, {5000}), {kDos, kDos, Ft(1000)}},
        {"negative time", UtBlock(1, {-86400}), {kDos, kDos, Ft(-86400)}},
        // The flags promise more times than the block holds: the bytes of
        // the next block are not times.
        {"flags beyond the block", UtBlock(7, {1000}) + trailing, {kDos, kDos, Ft(1000)}},
        {"flags, no time", UtBlock(7, {}) + trailing, {kDos, kDos, kDos}},
        {"block longer than the field", UtBlock(3, {1000, 2000}, 40), {Ft(2000), kDos, Ft(1000)}},
        {"time cut by the field's end", UtBlock(1, {1000}).left(7), {kDos, kDos, kDos}},
        {"header only", QByteArray("UT\x00\x00", 4), {kDos, kDos, kDos}},
        {"empty", QByteArray(), {kDos, kDos, kDos}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const ZipTimes t = Walk(r.field);
        EXPECT_EQ(t.access, r.expected.access);
        EXPECT_EQ(t.creation, r.expected.creation);
        EXPECT_EQ(t.modification, r.expected.modification);
    }
}

TEST(ZipEntry, UnsafeNames)
{
    // Rejected: a leading slash or backslash, a drive-letter prefix, any ".." component under
    // either separator, and an embedded NUL. Dots or colons elsewhere in a component are allowed.
    const QString unsafe[] = {"/x", "\\x", "C:x", "c:", "a/../b", "a\\..", "..", "../x", "a/b/..\\c",
                              QString("ok") + QChar(0) + "/x"};
    for (const QString& n : unsafe)
        EXPECT_TRUE(vm::IsUnsafeZipName(n)) << n.toStdString();
    const QString safe[] = {"x", "a/b.txt", "a\\b.txt", "..x", "x..", "a/.../b", "./a", "temp.file", "ab:c", ""};
    for (const QString& n : safe)
        EXPECT_FALSE(vm::IsUnsafeZipName(n)) << n.toStdString();
}
