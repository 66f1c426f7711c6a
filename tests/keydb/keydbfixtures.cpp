/*
 * Fixtures for the key database tests. KeyFolders makes a model and a blanks folder under its
 * directory, writes key files built by CKey or files that cannot load, and deletes the whole tree
 * when destroyed. MakeKeyTree fills a folder with many generated key files, a fixed share of them
 * damaged, and returns how many should load. TreeSnapshot turns a KeyTree model into one text line
 * per item, so a test can compare whole trees. WaitForKeyTrees runs the event loop until a
 * database's background fill ends or a deadline passes.
 */
#include "tests/keydb/keydbfixtures.h"

#include "keydb/keydatabase.h"
#include "keydb/keyfolders.h"
#include "tests/support/eventwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardItem>

#include <ftw.h>

namespace vm::test {

// The search is depth-first in row order and checks each child before its own subtree, so a deep
// match under row 0 wins over a direct child in row 1. The parent's own text is never compared,
// and the result is null when nothing matches.
QStandardItem* FindItemWithText(const QStandardItem* parent, const QString& text)
{
    for (int r = 0; r < parent->rowCount(); ++r) {
        QStandardItem* c = parent->child(r);
        if (c->text() == text)
            return c;
        if (QStandardItem* found = FindItemWithText(c, text))
            return found;
    }
    return nullptr;
}

KeyFolders::KeyFolders()
{
    QDir().mkpath(Model());
    QDir().mkpath(Blanks());
}

// FTW_DEPTH visits a directory's contents before the directory itself, so each remove() meets an
// empty folder. FTW_PHYS removes symbolic links rather than following them. A nonzero return from
// remove stops the walk.
KeyFolders::~KeyFolders()
{
    ::nftw(QFile::encodeName(m_dir.path()).constData(),
           [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); }, 16, FTW_DEPTH | FTW_PHYS);
}

bool KeyFolders::Key(const QString& path, int type, const std::function<void(CKey&)>& tweak)
{
    // The missing folders are made first, because SaveToFile writes only the file.
    MakeFolderPath(FolderOfPath(path));
    std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
    key->m_nType = type;
    if (tweak)
        tweak(*key);
    // The tweak runs after the type is set and before the save, and it may be empty.
    return CKey::SaveToFile(path, key.get()) != nullptr;
}

bool KeyFolders::Folder(const QString& path)
{
    return MakeFolderPath(path);
}

int MakeKeyTree(const QString& folder, int keys)
{
    std::vector<QByteArray> records;
    for (int type = 0; type < 10; ++type) {
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
        key->m_nCutCount = 3 + type;
        records.push_back(CKey::SaveToBytes(*key));
    }
    constexpr int kMakers = 20;
    // With 25 keys there are 2 folders: files 0–9 go to Maker 00, 10–19 to Maker 01, and 20–24
    // wrap back to Maker 00. From 210 keys on, folder 20 becomes Maker 00/Model 1.
    const int folders = std::max(1, keys / 10);
    int loading = 0;
    for (int n = 0; n < keys; ++n) {
        const int f = n / 10 % folders;
        QString dir = folder + QStringLiteral("Maker %1/").arg(f % kMakers, 2, 10, QChar(u'0'));
        if (f >= kMakers)
            dir += QStringLiteral("Model %1/").arg(f / kMakers);
        // A folder changes only at multiples of 10, so each folder is made before its first file.
        if (n % 10 == 0)
            QDir().mkpath(dir);
        QFile file(dir + QStringLiteral("K%1.vif").arg(n, 6, 10, QChar(u'0')));
        // Files 12, 25, 38 and so on hold bytes that are not a record, and they are left out of
        // the returned count.
        const bool damaged = n % 13 == 12;
        if (!file.open(QIODevice::WriteOnly) || file.write(damaged ? QByteArray("damaged") : records[n % 10]) < 0)
            return -1;
        loading += damaged ? 0 : 1;
    }
    return loading;
}

namespace {

void SnapshotInto(const QStandardItem* item, const QString& prefix, bool infoLines, QStringList& out)
{
    for (int r = 0; r < item->rowCount(); ++r) {
        const QStandardItem* c = item->child(r);
        // When info lines are dropped, their subtrees are skipped too.
        if (!infoLines && KeyTree::ItemData(c) == ItemKeyInfo)
            continue;
        const QString line = prefix + c->text();
        // Each line gives the item's path of texts joined by '/', then its item data, image
        // number, expanded flag and name, so any change in these shows up as a differing line.
        out << QStringLiteral("%1 |%2|%3|%4|%5")
                   .arg(line)
                   .arg(KeyTree::ItemData(c))
                   .arg(c->data(ImageRole).toInt())
                   .arg(KeyTree::IsExpanded(c))
                   .arg(KeyTree::NameOf(c));
        SnapshotInto(c, line + u'/', infoLines, out);
    }
}

} // namespace

QStringList TreeSnapshot(const KeyTree& tree, bool infoLines)
{
    QStringList out;
    SnapshotInto(tree.Model().invisibleRootItem(), {}, infoLines, out);
    return out;
}

bool WaitForKeyTrees(KeyDatabase& db)
{
    // A false return means the fill was still running when kEventWaitMs ran out.
    const QDeadlineTimer deadline(kEventWaitMs);
    while (db.IsFilling()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

bool KeyFolders::Damaged(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // True only if all 9 bytes were written. The parent folder is made first.
    return f.open(QIODevice::WriteOnly) && f.write("not a key") == 9;
}

} // namespace vm::test
