#include "tests/keydb/keydbfixtures.h"

#include "keydb/keydatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace vm::test {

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

bool WaitForKeyTrees(KeyDatabase& db)
{
    QElapsedTimer clock;
    clock.start();
    while (db.IsFilling()) {
        if (clock.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

bool KeyFolders::Damaged(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("not a key") == 9;
}

} // namespace vm::test
