#include "tests/keydb/keydbfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItem>

namespace vm::test {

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

bool KeyFolders::Key(const QString& path, int type, const std::function<void(CKey&)>& tweak)
{
    QDir().mkpath(QFileInfo(path).path());
    std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
    key->m_nType = type;
    if (tweak)
        tweak(*key);
    return CKey::SaveToFile(path, key.get()) != nullptr;
}

bool KeyFolders::Folder(const QString& path)
{
    return QDir().mkpath(path);
}

bool KeyFolders::Damaged(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("not a key") == 9;
}

} // namespace vm::test
