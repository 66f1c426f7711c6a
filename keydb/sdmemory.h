#pragma once
// Machine programs on a memory card or in a folder: the file a key's program
// goes into (name, extension, bytes) and the writing of a part of the key
// tree as a folder tree. No widget: the dialog asks for the folder.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class CKey;
class QStandardItem;

namespace vm {

class KeyTree;
class Profile;

// The program file's name without its extension, from a key item's text.
QString SdBaseName(const QString& itemText);
// The folder name for a folder item's text.
QString SdFolderName(const QString& itemText);
// The extension that tells the machine the key type; false for a type
// without one (the extension is then empty).
bool SdExtension(const CKey& key, QString& extension);

// The machine undoes this one-to-one byte map; it depends on the byte alone.
unsigned char ScrambleSdByte(unsigned char byte);
// The program text in the ANSI code page with its terminating zero byte,
// every byte scrambled when asked.
QByteArray SdProgramBytes(const QString& program, bool scramble);
// General/EncryptedSD of the machine setup.
bool IsSdEncrypted(const Profile& profile);

// Writes a program file, replacing one that is there only once every byte of
// the new one is on the volume; false when it could not be written (the old
// file then stays as it was, and errorText says why: no room, a read-only
// volume, access denied).
bool WriteSdProgramFile(const QString& path, const QByteArray& bytes, QString* errorText = nullptr);

// Writes the key files of a key tree as programs into a folder tree below a
// chosen folder. Names come from the key files' names: whatever they are,
// nothing is written outside the chosen folder, and no link found there is
// followed.
class SdFolderWriter {
public:
    // root: the chosen folder. noExtension is told destination + name of a
    // key type without an extension before that file is written; unsafeLabel
    // the name of a key whose depth label would change its program, and that
    // label, before the key is passed over; impossibleKey the message naming
    // the number no key can have of a key passed over for it (a key still
    // being described, or of a type without an extension, is written).
    SdFolderWriter(const KeyTree& tree, const QString& root, bool scramble,
                   std::function<void(const QString&)> noExtension = {},
                   std::function<void(const QString&, char16_t)> unsafeLabel = {},
                   std::function<void(const QString&)> impossibleKey = {});

    // Where a write starts when no item is given: the first child of the
    // selected folder, of a selected key's folder, or of a selected
    // key-information line (none); the first top-level item without a
    // selection or when the selection is at the top level.
    static QStandardItem* FirstItem(const KeyTree& tree, QStandardItem* selected);

    // Writes the item and its following siblings into the destination (the
    // root or a folder below it, ending in '/'), folders with their children.
    void WriteFolder(QStandardItem* first, const QString& destination);

    int FilesWritten() const { return m_written; }
    // Programs that were to be written, and the files (or folders, for all
    // the keys below one) that could not be.
    int FilesTried() const { return m_tried; }
    const QStringList& NotWritten() const { return m_notWritten; }
    // The chosen folder lies on a read-only volume: nothing was tried.
    bool ReadOnly() const { return m_readOnly; }

private:
    bool IsInsideRoot(const QString& folder) const;

    const KeyTree& m_tree;
    QString m_root;          // canonical, ending in '/'
    bool m_scramble;
    std::function<void(const QString&)> m_noExtension;
    std::function<void(const QString&, char16_t)> m_unsafeLabel;
    std::function<void(const QString&)> m_impossibleKey;
    int m_written = 0;
    int m_tried = 0;
    QStringList m_notWritten;
    bool m_readOnly = false;
};

} // namespace vm
