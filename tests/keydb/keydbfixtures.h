#pragma once
// Key folders for the key database's tests, made in a temporary folder.

#include "keymodel/key.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace vm {
class KeyDatabase;
}

namespace vm::test {

// Runs the events of this thread until neither tree of the database fills
// any more, as the dialogs do; false when that takes over 30 seconds.
bool WaitForKeyTrees(KeyDatabase& db);

// A program folder with "model" and "blanks" (and whatever a test adds).
class KeyFolders {
public:
    KeyFolders();
    QString Program() const { return m_dir.path() + u'/'; }
    QString Model() const { return Program() + QStringLiteral("model/"); }
    QString Blanks() const { return Program() + QStringLiteral("blanks/"); }
    QString ProfilePath() const { return Program() + QStringLiteral("profile.ini"); }

    // Writes a key of that type (folders made on the way); false on failure.
    bool Key(const QString& path, int type = CKey::TypeBitDouble, const std::function<void(CKey&)>& tweak = {});
    bool Folder(const QString& path);
    // Writes bytes that do not load as a key.
    bool Damaged(const QString& path);

private:
    QTemporaryDir m_dir;
};

} // namespace vm::test
