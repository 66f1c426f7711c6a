#pragma once
// Key folders for the key database's tests, made in a temporary folder.

#include "keymodel/key.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QStandardItem;

namespace vm {
class KeyDatabase;
class KeyTree;
}

namespace vm::test {

// The first item below the parent, depth first, whose text is the text.
QStandardItem* FindItemWithText(const QStandardItem* parent, const QString& text);

// A large tree quickly: keys key files of every type, ten to a folder, in
// "Maker m/Model n/" folders under the folder, named K000000.vif on; every
// thirteenth file is damaged. The number of keys that load.
int MakeKeyTree(const QString& folder, int keys);

// Every item of the tree in tree order, with its text, item data, image,
// open state and name; key-information lines only when asked.
QStringList TreeSnapshot(const KeyTree& tree, bool infoLines = true);

// Runs the events of this thread until neither tree of the database fills
// any more, as the dialogs do; false when that takes over 30 seconds.
bool WaitForKeyTrees(KeyDatabase& db);

// A program folder with "model" and "blanks" (and whatever a test adds).
class KeyFolders {
public:
    KeyFolders();
    // Removes names Qt cannot spell too, which QTemporaryDir would leave.
    ~KeyFolders();
    QString Program() const { return m_dir.path() + u'/'; }
    QString Model() const { return Program() + QStringLiteral("model/"); }
    QString Blanks() const { return Program() + QStringLiteral("blanks/"); }
    QString ProfilePath() const { return Program() + QStringLiteral("profile.ini"); }

    // Writes a key of that type (folders made on the way); false on failure.
    // Paths may hold file-system bytes that are not text (filenames.h).
    bool Key(const QString& path, int type = CKey::TypeBitDouble, const std::function<void(CKey&)>& tweak = {});
    bool Folder(const QString& path);
    // Writes bytes that do not load as a key.
    bool Damaged(const QString& path);

private:
    QTemporaryDir m_dir;
};

} // namespace vm::test
