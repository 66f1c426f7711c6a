#pragma once
// Restores the key data from the archive "tolvik.lcf" beside the program
// when the folder "model" has gone: every entry is written into the program
// folder under its stored name, folders made as needed, and left writable.

#include <QHash>
#include <QtGlobal>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>

class CProgressDlg;

namespace vm {

// The wait window shown while the recovery runs.
class RecoveryWaitWindow {
public:
    virtual ~RecoveryWaitWindow() = default;
    virtual void Open() = 0;
    // Before each entry is written, with its stored name.
    virtual void EntryStarting(const QString& storedName) = 0;
    virtual void Close() = 0;
};

// Names below a folder matched without regard to case, as the program
// folder's names are: each folder is listed once, when first asked, and
// what is written afterwards is noted, so a recovery of n files reads each
// folder once instead of once per entry.
class NoCaseIndex {
public:
    explicit NoCaseIndex(const QString& base) : m_base(base) {}
    // relative with each level that exists spelt as it is there (the exact
    // spelling first); from the first level that does not, as given.
    QString Resolve(const QString& relative);
    // A file or folder now exists at relative (spelt as on disk).
    void Added(const QString& relative, bool isFolder);

private:
    struct Folder {
        QHash<QString, QString> first; // case-folded name -> its first spelling in the folder's order
        QSet<QString> others;          // the other spellings, where one name has several
    };
    QString ResolveFolder(const QString& relative, Folder** index);
    Folder& Listed(const QString& folder);
    static QString Find(const Folder& folder, const QString& name, const QString& folded);
    static void Note(Folder& folder, const QString& name, const QString& folded);

    QString m_base;
    // By path below the base ending in "/", "" for the base; read when first asked.
    std::unordered_map<QString, std::unique_ptr<Folder>> m_folders;
    // The folder part of the last name resolved: as stored, as found (and
    // with "/"), and its index (none while it does not exist); and its last
    // name, plain and case-folded.
    bool m_lastValid = false;
    QString m_lastStored;
    QString m_lastFolder;
    QString m_lastPrefix;
    Folder* m_lastIndex = nullptr;
    QString m_lastLeaf;
    QString m_lastLeafFolded;
};

// Whether the program folder holds nothing named "model" (in any case).
bool KeyDataMissing(const QString& programFolder);

// Key data unpack to at most this many times the archive's size, and never
// less than kKeyDataLeastCap is allowed; the disk keeps kKeyDataDiskReserve.
inline constexpr qint64 kKeyDataExpansion = 16;
inline constexpr qint64 kKeyDataLeastCap = qint64(64) << 20;
inline constexpr qint64 kKeyDataDiskReserve = qint64(64) << 20;
// What a recovery may write in all: what key data from an archive of that
// size take, and no more than the free room less the reserve.
qint64 RecoveryCap(qint64 archiveBytes, qint64 freeBytes);
// A key data archive is never larger than this.
inline constexpr qint64 kKeyDataArchiveCap = qint64(1) << 30;

// The recovery with its wait window. Entries with unsafe names are skipped;
// entries that cannot be written are skipped silently, the last result
// stays in this thread's g_nLastZipResult. An archive that is no key data
// (not an archive, larger than kKeyDataArchiveCap, an entry whose record
// cannot be read) or whose entries would take more than cap bytes (-1:
// RecoveryCap of the archive and the program folder's disk) writes nothing
// and the operator is told what is wrong; false then.
bool RecoverKeyDataInto(const QString& programFolder, RecoveryWaitWindow& wait, qint64 cap = -1);

// The wait window on the user-interface thread: dialog 236 with its progress
// bar and the edition's texts, painted at once and whenever its text changes,
// since no messages are processed while the recovery runs.
class ProgressDlgWaitWindow : public RecoveryWaitWindow {
public:
    ProgressDlgWaitWindow();
    ~ProgressDlgWaitWindow() override;
    void Open() override;
    void EntryStarting(const QString& storedName) override;
    void Close() override;

    static QString WaitText();
    // The handheld's text while an entry is written; empty on the desktop.
    static QString EntryText(const QString& storedName);

private:
    CProgressDlg* m_dialog = nullptr;
};

} // namespace vm

// The launchers' recovery: the wait window is the edition's.
void RecoverKeyData(const QString& programFolder);
