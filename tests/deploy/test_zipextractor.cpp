/*
 * Exercises CZipExtractor end to end: each test builds an archive, either byte by byte through
 * ziptest::Build or with Info-ZIP and Python's zipfile, writes it under a temporary folder, opens
 * it, points the base folder at a fresh subfolder, then lists entries with GetItem and writes them
 * out with ExtractItem. The ZipExtract fixture owns the temporary folder and the base path that
 * every helper resolves against, so Open comes before SetBaseDir and both come before any entry is
 * read. Results are judged by the returned ZipResult codes and by the tree, contents, modes and
 * times left on disk, including that refused entries leave nothing behind. Some tests change
 * process-wide state (umask, time zone, edition, entry size limit) and restore it through scope
 * objects or by hand.
 */
#include "deploy/zipextractor.h"

#include "deploy/zipentry.h"
#include "deploy/ziptarget.h"
#include "platform/ansicodec.h"
#include "platform/edition.h"
#include "zipbuilder.h"
#include "ziptools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

using ziptest::Entry;
using ziptest::ReadFile;
using ziptest::Tree;
using ziptest::WriteFile;

namespace {

// 54000 bytes of repetitive text (45 bytes times 1200), so deflating shrinks it clearly; tests use
// it as payload and to tell stored from deflated entries.
const QByteArray kText = QByteArray("The quick brown fox jumps over the lazy dog.\n").repeated(1200);

// The item's name is a NUL-terminated UTF-16 buffer, so this reads up to the first NUL.
QString NameOf(const ZipItemInfo& item) { return QString::fromUtf16(item.name); }

// Describes a regular entry for ziptest::Build; per the ZIP format, method 8 is deflate and 0
// stores the data as is. Host and attributes keep the Entry defaults.
Entry File(const QByteArray& name, const QByteArray& data = "data", int method = 8)
{
    Entry e;
    e.name = name;
    e.data = data;
    e.method = method;
    return e;
}

// Describes a folder entry: no data, stored, from an MS-DOS host (host 0), with only the directory
// attribute set.
Entry Folder(const QByteArray& name)
{
    Entry e;
    e.name = name;
    e.data = {};
    e.method = 0;
    e.host = 0;
    e.externalAttributes = ZIP_ATTR_DIRECTORY;
    return e;
}

// Uses lstat so a symbolic link is reported as itself, not its target; a failed call records a
// test failure and returns the zeroed struct.
struct stat Stat(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Sets the process-wide entry size limit for the life of the object and puts the previous value
// back on destruction, so later tests see the default.
class SizeLimitScope {
public:
    explicit SizeLimitScope(std::uint64_t limit) : m_old(vm::ZipEntrySizeLimit()) { vm::SetZipEntrySizeLimit(limit); }
    ~SizeLimitScope() { vm::SetZipEntrySizeLimit(m_old); }

private:
    std::uint64_t m_old;
};

// Each test gets a fresh temporary folder, with archives at its top and entries extracted under
// its subfolder base, so anything landing outside base shows up in Tree of the temporary folder.
class ZipExtract : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_base = Path("base");
        ASSERT_TRUE(QDir().mkpath(m_base));
    }

    QString Path(const QString& name) const { return m_tmp.filePath(name); }
    QString In(const QString& name) const { return m_base + "/" + name; }

    // Open must succeed before SetBaseDir. An ASSERT inside a helper only returns from the helper,
    // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test.
    void OpenFile(CZipExtractor& x, const QString& path)
    {
        ASSERT_EQ(x.Open(path), ZIP_OK);
        ASSERT_EQ(x.SetBaseDir(m_base), ZIP_OK);
    }

    // Writes the bytes to a.zip in the temporary folder, overwriting any earlier archive there,
    // then opens it as OpenFile does.
    void OpenBuilt(CZipExtractor& x, const QByteArray& bytes)
    {
        ASSERT_TRUE(WriteFile(Path("a.zip"), bytes));
        OpenFile(x, Path("a.zip"));
    }

    // Value-initialises the item so fields the extractor leaves alone compare as zero; a failed
    // GetItem is recorded, and the zeroed item is still returned.
    ZipItemInfo Item(CZipExtractor& x, int index)
    {
        ZipItemInfo item{};
        EXPECT_EQ(x.GetItem(index, &item), ZIP_OK) << "entry " << index;
        return item;
    }

    // Extracts entry index under its stored name.
    ZipResult Extract(CZipExtractor& x, int index) { return x.ExtractItem(index, NameOf(Item(x, index))); }

    // Index -1 asks GetItem for the entry count, which comes back in the index field (see
    // IndexesCountAndOrder).
    int Count(CZipExtractor& x) { return Item(x, -1).index; }

    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir m_tmp;
    QString m_base;
};

} // namespace

// Round trip: the same five files are archived stored and deflated by both Python's zipfile and
// Info-ZIP, and each archive must extract to a tree byte-identical to the source. The noise file
// resists compression, and the leaf mixes noise with a run of 40000 'z' bytes.
TEST_F(ZipExtract, PlainAndDeflatedEntriesComeOutByteIdentical)
{
    const QMap<QString, QByteArray> files{
        {"empty.txt", {}},
        {"one.bin", "x"},
        {"noise.bin", ziptest::NoiseBytes(100000, 1)},
        {"text.txt", kText.repeated(6)},
        {"sub/deeper/leaf.dat", ziptest::NoiseBytes(20000, 2) + QByteArray(40000, 'z')},
    };
    const QString src = Path("src");
    for (auto it = files.begin(); it != files.end(); ++it) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(src + "/" + it.key()).path()));
        ASSERT_TRUE(WriteFile(src + "/" + it.key(), it.value()));
    }
    // Python snippet that relies on z and args being defined by MakePythonZip. Adding folders as
    // well as files gives the seven entries counted below; %1 picks the compression.
    const QString walk = "for root, dirs, names in os.walk(args[0]):\n"
                         "    for n in sorted(dirs) + sorted(names):\n"
                         "        p = os.path.join(root, n)\n"
                         "        z.write(p, os.path.relpath(p, args[0]), compress_type=%1)\n";
    ASSERT_TRUE(ziptest::MakePythonZip(Path("py-stored.zip"), walk.arg("zipfile.ZIP_STORED"), {src}));
    ASSERT_TRUE(ziptest::MakePythonZip(Path("py-deflated.zip"), walk.arg("zipfile.ZIP_DEFLATED"), {src}));
    // Info-ZIP runs inside src with -0 (store) or -9 (strongest deflate); -r also adds folder
    // entries.
    ASSERT_TRUE(ziptest::Run("zip", {"-q", "-r", "-0", Path("zip-stored.zip"), "."}, src));
    ASSERT_TRUE(ziptest::Run("zip", {"-q", "-r", "-9", Path("zip-deflated.zip"), "."}, src));

    for (const QString archive : {"py-stored.zip", "py-deflated.zip", "zip-stored.zip", "zip-deflated.zip"}) {
        SCOPED_TRACE(archive.toStdString());
        const bool stored = archive.contains("stored");
        // Each archive starts from an empty base, so Tree compares only what this archive
        // produced.
        ASSERT_TRUE(QDir(m_base).removeRecursively() && QDir().mkpath(m_base));
        CZipExtractor x;
        ASSERT_NO_FATAL_FAILURE(OpenFile(x, Path(archive)));
        const int count = Count(x);
        EXPECT_EQ(count, 7); // five files and the folders "sub" and "sub/deeper"
        for (int i = 0; i < count; ++i) {
            const ZipItemInfo item = Item(x, i);
            EXPECT_EQ(item.index, i);
            if (NameOf(item) == "text.txt") {
                // Only text.txt is checked: 324000 bytes of repeated text shrink when deflated and
                // keep equal sizes when stored.
                EXPECT_EQ(item.compressedSize < item.uncompressedSize, !stored);
            }
            // Extracting under the stored name makes the base mirror the archive; folder entries
            // create the folders.
            EXPECT_EQ(x.ExtractItem(i, NameOf(item)), ZIP_OK) << NameOf(item).toStdString();
        }
        EXPECT_EQ(Tree(m_base), Tree(src));
        for (auto it = files.begin(); it != files.end(); ++it)
            EXPECT_TRUE(ReadFile(In(it.key())) == it.value()) << it.key().toStdString();
    }
}

// Every name is absolute, has a drive prefix, climbs out with .., or hides a NUL, using forward or
// backward slashes. Each must be refused with ZIP_ERR_ARGUMENT, and nothing may appear in the
// temporary folder or at the root.
TEST_F(ZipExtract, UnsafeNamesAreRefusedAndNothingIsWritten)
{
    ASSERT_TRUE(WriteFile(Path("sentinel.txt"), "KEEP"));
    // The explicit sizes 21, 9 and 11 keep the embedded NUL bytes, which a C-string constructor
    // would cut off.
    const QList<QByteArray> files = {"/x", "\\x", "C:x", "a/../b", "a\\..", "..", "../sentinel.txt",
                                     "a/../../sentinel.txt", QByteArray("x\0/../../sentinel.txt", 21),
                                     QByteArray("safe\0.txt", 9)};
    const QList<QByteArray> folders = {"../d/", "/abs/", "a/../../d/", "C:/d/", QByteArray("d\0/../../e/", 11)};
    ASSERT_FALSE(QFileInfo::exists("/x"));
    ASSERT_FALSE(QFileInfo::exists("/abs"));
    // Names travel to the Python script as hex so NUL bytes and backslashes survive the command
    // line.
    QStringList fileHex, folderHex;
    for (const QByteArray& n : files)
        fileHex << n.toHex();
    for (const QByteArray& n : folders)
        folderHex << n.toHex();
    // Files get a Unix regular-file mode in the high 16 bits; folders get a Unix directory mode
    // plus the DOS directory bit 0x10.
    ASSERT_TRUE(ziptest::MakePythonZip(Path("a.zip"),
                                       "def add(hexes, attr, data):\n"
                                       "    for h in hexes.split(','):\n"
                                       "        zi = zipfile.ZipInfo('placeholder')\n"
                                       "        zi.filename = bytes.fromhex(h).decode()\n"
                                       "        zi.external_attr = attr\n"
                                       "        z.writestr(zi, data)\n"
                                       "add(args[0], 0o100644 << 16, b'EVIL')\n"
                                       "add(args[1], (0o40755 << 16) | 0x10, b'')\n",
                                       {fileHex.join(','), folderHex.join(',')}));

    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(OpenFile(x, Path("a.zip")));
    const QList<QByteArray> all = files + folders;
    ASSERT_EQ(Count(x), all.size());
    for (int i = 0; i < all.size(); ++i) {
        const ZipItemInfo item = Item(x, i);
        const QByteArray stored = all[i];
        SCOPED_TRACE(stored.toHex().toStdString());
        // The archiver kept the name as given (up to a NUL, where the record ends).
        EXPECT_EQ(NameOf(item), QString::fromLatin1(stored.left(stored.indexOf('\0') < 0 ? stored.size() : stored.indexOf('\0'))));
        // Folder entries follow the files, so the index decides which kind is expected.
        EXPECT_EQ(bool(item.attributes & ZIP_ATTR_DIRECTORY), i >= files.size());
        EXPECT_EQ(x.ExtractItem(i, NameOf(item)), ZIP_ERR_ARGUMENT);
        if (stored.contains('\0')) {
            // A NUL in the stored name is refused even when the caller supplies a harmless target
            // name.
            EXPECT_EQ(x.ExtractItem(i, "other.txt"), ZIP_ERR_ARGUMENT);
        }
    }
    // Only the archive, the empty base and the untouched sentinel may exist.
    EXPECT_EQ(Tree(m_tmp.path()), QStringList({"a.zip", "base/", "sentinel.txt"}));
    EXPECT_EQ(ReadFile(Path("sentinel.txt")), "KEEP");
    EXPECT_FALSE(QFileInfo::exists("/x"));
    EXPECT_FALSE(QFileInfo::exists("/abs"));
}

// Links placed in the base point outside it or at the sentinel file. Every entry whose path runs
// through or ends on a link is refused; only d/ok.txt, reached through a real folder, is written.
TEST_F(ZipExtract, NoPathThroughASymbolicLink)
{
    const QString outside = Path("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(WriteFile(Path("sentinel.txt"), "KEEP"));
    ASSERT_TRUE(QDir().mkpath(In("d")));
    ASSERT_TRUE(QFile::link(outside, In("out")));
    ASSERT_TRUE(QFile::link(outside, In("d/l")));
    ASSERT_TRUE(QFile::link(Path("sentinel.txt"), In("link.txt")));

    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build({File("out/x.txt"), Folder("out/sub/"), File("d/l/x.txt"),
                                                          File("link.txt"), Folder("d/l/"), File("d/ok.txt")})
                                             .bytes));
    // Entries 0 to 4 each meet a link: out, d/l, link.txt or the folder d/l/.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Extract(x, i), ZIP_ERR_ARGUMENT) << NameOf(Item(x, i)).toStdString();
    EXPECT_EQ(Extract(x, 5), ZIP_OK);
    EXPECT_EQ(Tree(outside), QStringList());
    EXPECT_EQ(ReadFile(Path("sentinel.txt")), "KEEP");
    // The link itself stays in place; no file replaces it.
    EXPECT_TRUE(QFileInfo(In("link.txt")).isSymLink());
    EXPECT_EQ(ReadFile(In("d/ok.txt")), "data");
}

// ExtractItem is called with no password. Both encrypted entries must fail while the plain and
// stored neighbours extract.
TEST_F(ZipExtract, EncryptedEntries)
{
    Entry secret = File("secret.txt", kText);
    secret.password = "secret";
    Entry empty = File("empty-password.txt", kText);
    empty.password = "";
    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(
        OpenBuilt(x, ziptest::Build({File("plain.txt", kText), secret, empty, File("stored.txt", kText, 0)}).bytes));
    EXPECT_EQ(Extract(x, 0), ZIP_OK);
    // An entry encrypted with a non-empty password fails the header check and is reported as
    // ZIP_ERR_PASSWORD.
    EXPECT_EQ(Extract(x, 1), ZIP_ERR_PASSWORD);
    // The empty password passes the check, but the data cannot be decrypted.
    EXPECT_EQ(Extract(x, 2), ZIP_ERR_DATA);
    EXPECT_EQ(Extract(x, 3), ZIP_OK);
    // Neither encrypted entry leaves a file, not even a partial one.
    EXPECT_EQ(Tree(m_base), QStringList({"plain.txt", "stored.txt"}));
    EXPECT_TRUE(ReadFile(In("stored.txt")) == kText);
}

TEST_F(ZipExtract, EncryptedByInfoZipIsNotWritten)
{
    ASSERT_TRUE(QDir().mkpath(Path("src")));
    ASSERT_TRUE(WriteFile(Path("src/secret.txt"), kText));
    ASSERT_TRUE(ziptest::Run("zip", {"-q", "-P", "secret", Path("enc.zip"), "secret.txt"}, Path("src")));
    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(OpenFile(x, Path("enc.zip")));
    // Info-ZIP's header is random: one time in 256 the empty password
    // passes the check byte, and the data then cannot be used.
    const ZipResult r = Extract(x, 0);
    // Prints the code in hex when neither expected value comes back.
    EXPECT_TRUE(r == ZIP_ERR_PASSWORD || r == ZIP_ERR_DATA) << std::hex << r;
    EXPECT_EQ(Tree(m_base), QStringList());
}

// Flips one data byte for each method, with and without an old file at the target. Extraction must
// fail with ZIP_ERR_DATA, keep an existing file's old contents, and otherwise leave no file.
TEST_F(ZipExtract, DamagedDataKeepsTheExistingTarget)
{
    const QByteArray content = ziptest::NoiseBytes(20000, 3) + kText;
    for (int method : {0, 8}) {
        for (bool existing : {true, false}) {
            SCOPED_TRACE(testing::Message() << "method " << method << (existing ? ", existing target" : ""));
            ASSERT_TRUE(QDir(m_base).removeRecursively() && QDir().mkpath(m_base));
            if (existing) {
                ASSERT_TRUE(WriteFile(In("f.bin"), "GOOD"));
            }
            ziptest::Archive a = ziptest::Build({File("f.bin", content, method)});
            // a.data[0] is the offset of the first entry's data in the archive bytes. XOR with
            // 0x55 changes the byte 1000 bytes in while keeping the length.
            a.bytes[a.data[0] + 1000] = char(a.bytes[a.data[0] + 1000] ^ 0x55);
            CZipExtractor x;
            ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, a.bytes));
            EXPECT_EQ(Extract(x, 0), ZIP_ERR_DATA);
            EXPECT_EQ(Tree(m_base), existing ? QStringList({"f.bin"}) : QStringList());
            if (existing) {
                EXPECT_EQ(ReadFile(In("f.bin")), "GOOD");
            }
        }
    }
}

// content is 30000 bytes of noise plus the 54000-byte text, 84000 bytes in all. So 1000 and 0
// declare too little and 90000 too much; each case must fail and write nothing.
TEST_F(ZipExtract, DataMustMatchTheDeclaredSize)
{
    const QByteArray content = ziptest::NoiseBytes(30000, 4) + kText;
    struct Row {
        int method;
        std::uint32_t declared;
    };
    const Row rows[] = {{0, 1000}, {8, 1000}, {0, 90000}, {8, 90000}, {8, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "method " << r.method << ", declared " << r.declared);
        ASSERT_TRUE(QDir(m_base).removeRecursively() && QDir().mkpath(m_base));
        Entry e = File("f.bin", content, r.method);
        e.declaredSize = r.declared;
        CZipExtractor x;
        ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build({e}).bytes));
        // The listing reports the declared size as is; only extraction checks it against the data.
        EXPECT_EQ(Item(x, 0).uncompressedSize, r.declared);
        EXPECT_EQ(Extract(x, 0), ZIP_ERR_DATA);
        EXPECT_EQ(Tree(m_base), QStringList());
    }
}

TEST_F(ZipExtract, DataLargerThanDeclaredStopsThere)
{
    // A checksum made to match the first bytes: stored data show their true
    // length and are refused; inflating stops at the declared size.
    const QByteArray content = kText.repeated(10);
    for (int method : {0, 8}) {
        SCOPED_TRACE(method);
        ASSERT_TRUE(QDir(m_base).removeRecursively() && QDir().mkpath(m_base));
        Entry e = File("f.txt", content, method);
        e.declaredSize = 1000;
        // CRC of only the first 1000 bytes, so the checksum agrees with the declared size. Without
        // it the deflated case would fail as in DataMustMatchTheDeclaredSize.
        e.crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(content.constData()), 1000));
        CZipExtractor x;
        ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build({e}).bytes));
        if (method == 0) {
            EXPECT_EQ(Extract(x, 0), ZIP_ERR_DATA);
            EXPECT_EQ(Tree(m_base), QStringList());
        } else {
            EXPECT_EQ(Extract(x, 0), ZIP_OK);
            // Only the first 1000 bytes reach the file.
            EXPECT_EQ(ReadFile(In("f.txt")), content.left(1000));
        }
    }
}

// The default limit is 2 GiB per entry, and an entry declaring more is refused without its data
// being read. With the limit lowered to 4096 bytes, an entry of exactly 4096 passes and one of
// 4097 fails.
TEST_F(ZipExtract, EntriesOverTheSizeLimitAreRefused)
{
    EXPECT_EQ(vm::ZipEntrySizeLimit(), std::uint64_t(2) << 30);
    Entry huge = File("huge.bin", kText);
    huge.declaredSize = 0x90000000u; // 2.25 GiB, never read
    {
        CZipExtractor x;
        ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build({huge}).bytes));
        EXPECT_EQ(Extract(x, 0), ZIP_ERR_DATA);
    }
    // Stays in force until the end of the test, when its destructor restores the old limit.
    SizeLimitScope limit(4096);
    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(
        OpenBuilt(x, ziptest::Build({File("at.bin", kText.left(4096)), File("over.bin", kText.left(4097))}).bytes));
    EXPECT_EQ(Extract(x, 0), ZIP_OK);
    EXPECT_EQ(Extract(x, 1), ZIP_ERR_DATA);
    EXPECT_EQ(Tree(m_base), QStringList({"at.bin"}));
}

// Each row gives a host system and raw external attributes, the attributes GetItem must report,
// and the execute bits the written file must carry. For a Unix mode in the high 16 bits, 0x20 is
// set and 0x01 is added when no write bit is set: 0100644 gives 0x20 and 0100444 gives 0x21.
TEST_F(ZipExtract, AttributesFromDosAndUnixHosts)
{
    struct Row {
        QByteArray name;
        int host;
        std::uint32_t external;
        std::uint32_t attributes;
        mode_t executeBits; // of the file written (before the umask)
    };
    const QList<Row> rows = {
        {"dos.txt", 0, 0x20, 0x20, 0},
        {"dos-ro.txt", 0, 0x21, 0x21, 0},
        {"dos-hidden-system.txt", 0, 0x26, 0x26, 0},
        {"ntfs-ro.txt", 11, 0x01, 0x01, 0},
        {"vfat.txt", 14, 0x00, 0x00, 0},
        // DOS attribute bits never read as a mode, whatever the high bits hold.
        {"dos-high-bits", 0, (0100755u << 16) | 0x20, 0x20, 0},
        {"unix.txt", 3, 0100644u << 16, 0x20, 0},
        {"unix-ro.txt", 3, 0100444u << 16, 0x21, 0},
        {"unix-program", 3, 0100755u << 16, 0x20, 0111},
        {"unix-owner-only", 3, 0100744u << 16, 0x20, 0100},
        {"unix-ro-program", 3, 0100555u << 16, 0x21, 0111},
        // Set-user-id and set-group-id never pass, nor the sticky bit.
        {"unix-setuid", 3, 0107755u << 16, 0x20, 0111},
        {"macos-program", 19, 0100750u << 16, 0x20, 0110},
        {"dos-dir/", 0, 0x10, 0x10, 0},
        {"unix-dir/", 3, (040755u << 16) | 0x10, 0x30, 0},
        // A name ending in "/" is a folder whatever its attributes say, as
        // unzip takes it: a mode of 0600, or a DOS host without 0x10.
        {"plain-mode-dir/", 3, 0100600u << 16, 0x30, 0},
        {"dos-plain-dir/", 0, 0x20, 0x30, 0},
        {"dos-plain-dir/inner/", 0, 0x00, 0x10, 0},
    };
    // Fixes the umask so the written mode is predictable; the old mask is put back at the end.
    const mode_t mask = ::umask(022);
    QList<Entry> entries;
    for (const Row& r : rows) {
        // Folder entries carry no data; files store their own name as content.
        Entry e = File(r.name, r.name.endsWith('/') ? QByteArray() : r.name);
        e.host = r.host;
        e.externalAttributes = r.external;
        entries << e;
    }
    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build(entries).bytes));
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name.toStdString());
        EXPECT_EQ(Item(x, i).attributes, r.attributes);
        ASSERT_EQ(Extract(x, i), ZIP_OK);
        const struct stat st = Stat(In(QString::fromLatin1(r.name)));
        // The extracted path must be a folder exactly when the reported attributes have the
        // directory bit.
        EXPECT_EQ(S_ISDIR(st.st_mode), bool(r.attributes & ZIP_ATTR_DIRECTORY));
        EXPECT_EQ(Item(x, i).hostSystem, std::uint32_t(r.host));
        if (!S_ISDIR(st.st_mode)) {
            // Read-only means no write bit for anyone, matched against ZIP_ATTR_READONLY.
            EXPECT_EQ((st.st_mode & 0222) == 0, bool(r.attributes & ZIP_ATTR_READONLY));
            // 07111 covers set-user-id, set-group-id, sticky and the three execute bits. The
            // setuid row therefore shows the high bits dropped: 0107755 keeps only 0111.
            EXPECT_EQ(st.st_mode & 07111, r.executeBits);
        }
    }
    ::umask(mask);
}

// zip and Python archive a folder, a read-only file and a writable one with set times. Both
// archives must yield the same attributes, the stored modification time, and matching modes on
// disk.
TEST_F(ZipExtract, AttributesAndTimesFromRealArchivers)
{
    // Sets the process time zone for the test's duration and restores it afterwards, so results do
    // not depend on the machine's zone.
    ziptest::TimeZoneScope tz("XST-3");
    const QString src = Path("src");
    ASSERT_TRUE(QDir().mkpath(src + "/dir"));
    ASSERT_TRUE(WriteFile(src + "/rw.txt", "rw"));
    ASSERT_TRUE(WriteFile(src + "/ro.txt", "ro"));
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC);
    const QDateTime accessed = QDateTime::fromSecsSinceEpoch(1500000000, Qt::UTC);
    for (const QString name : {"rw.txt", "ro.txt"}) {
        QFile f(src + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        ASSERT_TRUE(f.setFileTime(accessed, QFileDevice::FileAccessTime));
    }
    // Leaves only read bits for owner and group, so the archivers record a mode with no write bit.
    ASSERT_TRUE(QFile::setPermissions(src + "/ro.txt", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(ziptest::Run("zip", {"-q", "-r", Path("zip.zip"), "."}, src));
    ASSERT_TRUE(ziptest::MakePythonZip(Path("py.zip"),
                                       "for n in ['dir', 'ro.txt', 'rw.txt']:\n"
                                       "    z.write(os.path.join(args[0], n), n)\n",
                                       {src}));
    const std::uint64_t modifiedFt = vm::UnixTimeToFileTime(1600000000);
    for (const QString archive : {"zip.zip", "py.zip"}) {
        SCOPED_TRACE(archive.toStdString());
        ASSERT_TRUE(QDir(m_base).removeRecursively() && QDir().mkpath(m_base));
        CZipExtractor x;
        ASSERT_NO_FATAL_FAILURE(OpenFile(x, Path(archive)));
        QMap<QString, ZipItemInfo> items;
        for (int i = 0; i < Count(x); ++i) {
            items[NameOf(Item(x, i))] = Item(x, i);
            ASSERT_EQ(Extract(x, i), ZIP_OK);
        }
        ASSERT_EQ(items.keys(), QStringList({"dir/", "ro.txt", "rw.txt"}));
        // The folder gets 0x30 (directory plus archive); files get 0x20, with 0x01 added for
        // read-only.
        EXPECT_EQ(items["dir/"].attributes, 0x30u);
        EXPECT_EQ(items["ro.txt"].attributes, 0x21u);
        EXPECT_EQ(items["rw.txt"].attributes, 0x20u);
        EXPECT_EQ(items["rw.txt"].modificationTime, modifiedFt);
        // Info-ZIP keeps the access time in its "UT" block; Python writes only the DOS time.
        EXPECT_EQ(items["rw.txt"].accessTime, archive == "zip.zip" ? vm::UnixTimeToFileTime(1500000000) : modifiedFt);
        EXPECT_EQ(Stat(In("rw.txt")).st_mtim.tv_sec, 1600000000);
        EXPECT_EQ(Stat(In("ro.txt")).st_mode & 0222, 0u);
        EXPECT_NE(Stat(In("rw.txt")).st_mode & 0200, 0u);
    }
}

// Builds entries with only a DOS time or with an extended timestamp (UT) block in the local
// header. Checks the three times GetItem reports and the times set on the written file.
TEST_F(ZipExtract, TimesFromDosAndExtendedTimestamp)
{
    ziptest::TimeZoneScope tz("XST-3");
    // Every entry's default DOS time, expected back as this UTC value in the extractor's time
    // unit.
    const std::uint64_t dos = vm::UnixTimeToFileTime(QDateTime(QDate(2021, 6, 15), QTime(7, 20, 30), Qt::UTC).toSecsSinceEpoch());
    const std::int32_t t1 = 1500000000, t2 = 1400000000, t3 = 1300000000;
    // A second, unrelated extra block with id xx and four bytes of 0x7f. It follows a UT block
    // that promises three times but holds one, and must not be read as those times.
    const QByteArray next = QByteArray("xx\x04\x00", 4) + QByteArray(4, '\x7f');
    struct Row {
        QByteArray name;
        QByteArray localExtra;
        std::uint64_t access, creation, modification;
    };
    const QList<Row> rows = {
        {"dos.txt", {}, dos, dos, dos},
        {"ut-mod.txt", ziptest::UtBlock(1, {t1}), dos, dos, vm::UnixTimeToFileTime(t1)},
        {"ut-all.txt", ziptest::UtBlock(7, {t1, t2, t3}), vm::UnixTimeToFileTime(t2), vm::UnixTimeToFileTime(t3),
         vm::UnixTimeToFileTime(t1)},
        {"ut-short.txt", ziptest::UtBlock(7, {t1}) + next, dos, dos, vm::UnixTimeToFileTime(t1)},
    };
    QList<Entry> entries;
    for (const Row& r : rows) {
        Entry e = File(r.name);
        e.localExtra = r.localExtra;
        entries << e;
    }
    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build(entries).bytes));
    // Turns the extractor's time value back into Unix seconds by dividing by ten million ticks per
    // second and removing the offset between the two epochs.
    auto unix = [](std::uint64_t ft) { return std::int64_t(ft / 10000000) - 11644473600LL; };
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name.toStdString());
        const ZipItemInfo item = Item(x, i);
        EXPECT_EQ(item.accessTime, r.access);
        EXPECT_EQ(item.creationTime, r.creation);
        EXPECT_EQ(item.modificationTime, r.modification);
        ASSERT_EQ(Extract(x, i), ZIP_OK);
        const struct stat st = Stat(In(QString::fromLatin1(r.name)));
        // Only whole seconds are compared, since the conversion drops sub-second ticks.
        EXPECT_EQ(st.st_mtim.tv_sec, unix(r.modification));
        EXPECT_EQ(st.st_atim.tv_sec, unix(r.access));
    }
}

// An existing file without write permission blocks extraction with ZIP_ERR_OPEN. Once made
// writable it is replaced, and the new file carries the entry's read-only attribute, which then
// blocks the next extraction too.
TEST_F(ZipExtract, ReadOnlyTargetIsNotReplaced)
{
    Entry ro = File("ro.txt", "NEW");
    ro.host = 0;
    ro.externalAttributes = ZIP_ATTR_READONLY;
    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build({ro, File("dir.txt")}).bytes));
    ASSERT_TRUE(WriteFile(In("ro.txt"), "OLD"));
    ASSERT_TRUE(QFile::setPermissions(In("ro.txt"), QFileDevice::ReadOwner));
    // Judged by the file's mode: root could write over it.
    EXPECT_EQ(Extract(x, 0), ZIP_ERR_OPEN);
    EXPECT_EQ(ReadFile(In("ro.txt")), "OLD");

    ASSERT_TRUE(QFile::setPermissions(In("ro.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(Extract(x, 0), ZIP_OK);
    EXPECT_EQ(ReadFile(In("ro.txt")), "NEW");
    EXPECT_EQ(Stat(In("ro.txt")).st_mode & 0222, 0u);
    EXPECT_EQ(Extract(x, 0), ZIP_ERR_OPEN);

    // A folder at the target name of a file entry also fails to open.
    ASSERT_TRUE(QDir().mkpath(In("dir.txt")));
    EXPECT_EQ(Extract(x, 1), ZIP_ERR_OPEN);
}

// Names without the UTF-8 flag are decoded with the system code page, asserted here to be GBK.
// Names with general-purpose bit 11 (0x800) are read as UTF-8, and Python's zipfile sets that bit
// itself for non-ASCII names.
TEST_F(ZipExtract, NamesInTheCodePageOrUtf8)
{
    const QString gbkName = QString::fromUtf8("钥匙.txt");
    const QString utf8Name = QString::fromUtf8("ключ.txt");
    const QString pyName = QString::fromUtf8("ключ-py.txt");
    ASSERT_EQ(vm::AnsiCodec::CodePage(), "GBK");
    Entry gbk = File(vm::AnsiCodec::Encode(gbkName));
    Entry utf8 = File(utf8Name.toUtf8());
    utf8.flags = 0x800;
    Entry unflagged = File(utf8Name.toUtf8() + ".raw"); // UTF-8 bytes without the flag are read as GBK
    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build({gbk, utf8, unflagged}).bytes));
    EXPECT_EQ(NameOf(Item(x, 0)), gbkName);
    EXPECT_EQ(NameOf(Item(x, 1)), utf8Name);
    // The unflagged entry shows that the flag, not the bytes, chooses the decoding.
    EXPECT_EQ(NameOf(Item(x, 2)), vm::AnsiCodec::Decode(utf8Name.toUtf8() + ".raw"));
    EXPECT_EQ(Extract(x, 0), ZIP_OK);
    EXPECT_EQ(Extract(x, 1), ZIP_OK);
    EXPECT_TRUE(QFileInfo::exists(In(gbkName)));
    EXPECT_TRUE(QFileInfo::exists(In(utf8Name)));

    ASSERT_TRUE(ziptest::MakePythonZip(Path("py.zip"), "z.writestr(args[0], b'x')\n", {pyName}));
    CZipExtractor y;
    ASSERT_NO_FATAL_FAILURE(OpenFile(y, Path("py.zip")));
    EXPECT_EQ(NameOf(Item(y, 0)), pyName);
}

// Names are capped at 259 characters followed by a NUL, so lengths 259, 260 and 300 all read back
// as 259 'n'. Joined to the base folder, even the shortest is too long and is refused.
TEST_F(ZipExtract, LongNamesAreBounded)
{
    for (int length : {259, 260, 300}) {
        SCOPED_TRACE(length);
        CZipExtractor x;
        ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build({File(QByteArray(length, 'n'))}).bytes));
        const ZipItemInfo item = Item(x, 0);
        EXPECT_EQ(NameOf(item), QString(259, 'n'));
        EXPECT_EQ(item.name[259], 0);
        EXPECT_EQ(x.ExtractItem(0, NameOf(item)), ZIP_ERR_ARGUMENT); // base folder + name does not fit
        EXPECT_EQ(Tree(m_base), QStringList());
    }
}

// Index -1 returns only the count, with every other field zero. GetItem refuses indexes past the
// end or below -1, and ExtractItem refuses -1 as well.
TEST_F(ZipExtract, IndexesCountAndOrder)
{
    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build({File("a.txt"), Folder("b/"), File("b/c.txt")}).bytes));
    const ZipItemInfo count = Item(x, -1);
    EXPECT_EQ(count.index, 3);
    EXPECT_EQ(count.name[0], 0);
    EXPECT_EQ(count.attributes | count.compressedSize | count.uncompressedSize, 0u);
    EXPECT_EQ(count.modificationTime, 0u);

    ZipItemInfo item{};
    EXPECT_EQ(x.GetItem(3, &item), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(x.GetItem(-2, &item), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(x.ExtractItem(3, "x"), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(x.ExtractItem(-1, "x"), ZIP_ERR_ARGUMENT);
    // Backwards, then forwards again from the first entry.
    EXPECT_EQ(NameOf(Item(x, 2)), "b/c.txt");
    EXPECT_EQ(NameOf(Item(x, 2)), "b/c.txt");
    EXPECT_EQ(NameOf(Item(x, 0)), "a.txt");
    EXPECT_EQ(Item(x, 1).attributes, ZIP_ATTR_DIRECTORY);
    EXPECT_EQ(Item(x, 2).index, 2);
    // File entries are written under the caller's name, which here drops the folder b.
    EXPECT_EQ(x.ExtractItem(2, "c.txt"), ZIP_OK);
    EXPECT_EQ(x.ExtractItem(0, "a.txt"), ZIP_OK);
    EXPECT_EQ(Tree(m_base), QStringList({"a.txt", "c.txt"}));

    // An archive with no entries has a count of 0, and index 0 is out of range.
    ASSERT_TRUE(ziptest::MakePythonZip(Path("empty.zip"), ""));
    CZipExtractor empty;
    ASSERT_NO_FATAL_FAILURE(OpenFile(empty, Path("empty.zip")));
    EXPECT_EQ(Count(empty), 0);
    EXPECT_EQ(empty.GetItem(0, &item), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(empty.ExtractItem(0, "x"), ZIP_ERR_ARGUMENT);
}

// Folder entries create every level of their stored path under the base. File entries create the
// folders in the name the caller gives, taking backslashes as separators.
TEST_F(ZipExtract, FoldersAreCreatedUnderTheBase)
{
    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build({Folder("x/y/"), File("p/q/r.txt", "r")}).bytes));
    // A folder entry makes its stored path; the name given is not used.
    EXPECT_EQ(x.ExtractItem(0, "ignored.txt"), ZIP_OK);
    EXPECT_EQ(Tree(m_base), QStringList({"x/", "x/y/"}));
    EXPECT_EQ(x.ExtractItem(1, "p/q/r.txt"), ZIP_OK);
    // The backslashes in the given name become folder separators, giving m/n/o.txt.
    EXPECT_EQ(x.ExtractItem(1, "m\\n\\o.txt"), ZIP_OK);
    EXPECT_EQ(x.ExtractItem(1, "temp.file"), ZIP_OK);
    EXPECT_EQ(Tree(m_base), QStringList({"m/", "m/n/", "m/n/o.txt", "p/", "p/q/", "p/q/r.txt", "temp.file", "x/", "x/y/"}));
    EXPECT_EQ(ReadFile(In("m/n/o.txt")), "r");
}

// One archive whose entries share folders, changed on disk between extractions. Each entry must
// land where its name says under the current base, never through a link swapped in.
TEST_F(ZipExtract, FoldersKeptOpenFollowWhatHappensToThemBetweenEntries)
{
    const QString outside = Path("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, ziptest::Build({File("a/b/1.txt", "1"), File("a/b/2.txt", "2"),
                                                          File("a/b/3.txt", "3"), File("a/b/4.txt", "4"),
                                                          File("a/b/5.txt", "5"), File("a/c/6.txt", "6")})
                                             .bytes));
    EXPECT_EQ(Extract(x, 0), ZIP_OK);
    // Removed: made again.
    ASSERT_TRUE(QDir(In("a")).removeRecursively());
    EXPECT_EQ(Extract(x, 1), ZIP_OK);
    EXPECT_EQ(ReadFile(In("a/b/2.txt")), "2");
    // Moved away: the entry still goes where its name says.
    ASSERT_TRUE(QDir().rename(In("a/b"), In("a/moved")));
    EXPECT_EQ(Extract(x, 2), ZIP_OK);
    EXPECT_EQ(Tree(In("a")), QStringList({"b/", "b/3.txt", "moved/", "moved/2.txt"}));
    // Replaced by a link: refused, nothing written through it.
    ASSERT_TRUE(QDir(In("a/b")).removeRecursively());
    ASSERT_TRUE(QFile::link(outside, In("a/b")));
    EXPECT_EQ(Extract(x, 3), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(Tree(outside), QStringList());
    // Another base: the entries go there.
    const QString other = Path("other");
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_EQ(x.SetBaseDir(other), ZIP_OK);
    EXPECT_EQ(Extract(x, 4), ZIP_OK);
    EXPECT_EQ(Extract(x, 5), ZIP_OK);
    // Again over the files there: replaced, nothing left beside them.
    ASSERT_TRUE(WriteFile(other + "/a/b/5.txt", "old"));
    EXPECT_EQ(Extract(x, 4), ZIP_OK);
    EXPECT_EQ(ReadFile(other + "/a/b/5.txt"), "5");
    EXPECT_EQ(Tree(other), QStringList({"a/", "a/b/", "a/b/5.txt", "a/c/", "a/c/6.txt"}));
}

// Three damaged-archive cases: a local header that disagrees with its central record affects only
// that entry; a broken central record fails every entry from it on; a local extra length past the
// end of the file is a read error.
TEST_F(ZipExtract, DamagedHeaders)
{
    const QList<Entry> entries = {File("one.txt"), File("two.txt"), File("three.txt")};
    {
        SCOPED_TRACE("local header disagrees with the central directory");
        ziptest::Archive a = ziptest::Build(entries);
        // Offset 8 of a local header holds the method; zero marks it stored while the central
        // directory says deflate.
        a.bytes[a.localHeaders[1] + 8] = 0; // method
        CZipExtractor x;
        ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, a.bytes));
        EXPECT_EQ(NameOf(Item(x, 0)), "one.txt");
        ZipItemInfo item{};
        EXPECT_EQ(x.GetItem(1, &item), ZIP_ERR_HEADER);
        EXPECT_EQ(x.ExtractItem(1, "two.txt"), ZIP_ERR_HEADER);
        EXPECT_EQ(NameOf(Item(x, 2)), "three.txt");
    }
    {
        SCOPED_TRACE("unreadable central directory record");
        ziptest::Archive a = ziptest::Build(entries);
        // 46 is the fixed size of a central record and 7 the length of one.txt, so this byte falls
        // inside the second record's signature.
        a.bytes[a.centralDirectory + 46 + 7] = 'X'; // signature of the second record
        CZipExtractor x;
        ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, a.bytes));
        ZipItemInfo item{};
        EXPECT_EQ(x.GetItem(1, &item), ZIP_ERR_HEADER);
        // Entry 2 is reached only by walking past the broken record, so it fails too; entry 0,
        // before it, still reads.
        EXPECT_EQ(x.GetItem(2, &item), ZIP_ERR_HEADER);
        EXPECT_EQ(NameOf(Item(x, 0)), "one.txt");
    }
    {
        SCOPED_TRACE("local extra field past the end of the file");
        ziptest::Archive a = ziptest::Build(entries);
        // Offset 28 holds the local extra field length; 0xffff points past the end of the archive.
        a.bytes[a.localHeaders[2] + 28] = char(0xff);
        a.bytes[a.localHeaders[2] + 29] = char(0xff);
        CZipExtractor x;
        ASSERT_NO_FATAL_FAILURE(OpenBuilt(x, a.bytes));
        ZipItemInfo item{};
        EXPECT_EQ(x.GetItem(2, &item), ZIP_ERR_READ);
    }
}

TEST_F(ZipExtract, UnknownMethodsAreListedButNotExtracted)
{
    // Minizip would hand a bzip2 entry over still compressed.
    CZipExtractor x;
    ASSERT_NO_FATAL_FAILURE(
        OpenBuilt(x, ziptest::Build({File("bzip2.bin", kText, 12), File("lzma.bin", kText, 14)}).bytes));
    for (int i = 0; i < 2; ++i) {
        // The listing works as for any method; only extraction is refused.
        EXPECT_EQ(Item(x, i).uncompressedSize, std::uint32_t(kText.size()));
        EXPECT_EQ(Extract(x, i), ZIP_ERR_DATA);
    }
    EXPECT_EQ(Tree(m_base), QStringList());
}

TEST_F(ZipExtract, BaseFolder)
{
    ASSERT_TRUE(ziptest::MakePythonZip(Path("a.zip"), "z.writestr('a.txt', b'a')\n"));
    CZipExtractor x;
    ASSERT_EQ(x.Open(Path("a.zip")), ZIP_OK);
    // Before SetBaseDir, the base is the current working directory with a trailing slash; a second
    // Open on the same extractor is refused.
    EXPECT_EQ(x.BaseDir(), QDir::currentPath() + "/");
    EXPECT_EQ(x.Open(Path("a.zip")), ZIP_ERR_ALREADY_OPEN);

    for (const QString& given : {m_base, m_base + "/", m_base + "\\"}) {
        EXPECT_EQ(x.SetBaseDir(given), ZIP_OK);
        EXPECT_EQ(x.BaseDir(), m_base + "/") << given.toStdString();
    }
    // With the appended slash this base is 260 characters, one too many, so the previous base
    // stays.
    EXPECT_EQ(x.SetBaseDir("/" + QString(258, 'd')), ZIP_ERR_ARGUMENT);
    EXPECT_EQ(x.BaseDir(), m_base + "/");
    // 258 characters plus the slash gives 259, which fits.
    EXPECT_EQ(x.SetBaseDir("/" + QString(257, 'd')), ZIP_OK);
    EXPECT_EQ(x.SetBaseDir(""), ZIP_OK);
    EXPECT_EQ(x.BaseDir(), "/");

    // Close lets the same extractor open an archive again.
    x.Close();
    EXPECT_EQ(x.Open(Path("a.zip")), ZIP_OK);
    // Under the handheld edition, a new extractor starts with the root as its base instead of the
    // current directory.
    vm::EditionScope handheld(vm::Edition::Handheld);
    CZipExtractor y;
    ASSERT_EQ(y.Open(Path("a.zip")), ZIP_OK);
    EXPECT_EQ(y.BaseDir(), "/");
}

TEST_F(ZipExtract, CreateDirectoryPath)
{
    EXPECT_TRUE(CreateDirectoryPath(m_base + "/", "a/b\\c"));
    EXPECT_TRUE(CreateDirectoryPath(m_base + "/", "a/b/d/"));
    EXPECT_TRUE(CreateDirectoryPath(m_base + "/", ""));
    EXPECT_EQ(Tree(m_base), QStringList({"a/", "a/b/", "a/b/c/", "a/b/d/"}));

    ASSERT_TRUE(QDir().mkpath(Path("outside")));
    ASSERT_TRUE(QFile::link(Path("outside"), In("l")));
    EXPECT_FALSE(CreateDirectoryPath(m_base + "/", "l/x"));
    ASSERT_TRUE(WriteFile(In("f"), "f"));
    EXPECT_FALSE(CreateDirectoryPath(m_base + "/", "f/x"));
    EXPECT_EQ(Tree(Path("outside")), QStringList());
}
