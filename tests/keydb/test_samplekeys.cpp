// The sample key data the build lays beside the programs.
#include "keydb/keytree.h"
#include "keymodel/key.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

TEST(SampleKeys, EveryKeyLoadsAndEveryTypeAndBlankMakerFolderIsThere)
{
    QTemporaryDir dir;
    ASSERT_EQ(QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {dir.path()}), 0);

    std::set<int> types;
    std::set<QString> makerFolders;
    int passwords = 0, notices = 0, pictures = 0, letters = 0;
    QDirIterator it(dir.path(), {QStringLiteral("*.vif")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        std::unique_ptr<CKey> key = CKey::LoadFromFile(path);
        ASSERT_NE(key, nullptr) << path.toStdString();
        types.insert(key->m_nType);
        passwords += !key->m_strPassword.isEmpty();
        notices += !key->m_strNotice.isEmpty();
        pictures += !key->m_hPicture.isEmpty();
        letters += key->m_szDepthLabels[0] == u'A';
        const QString folder = it.fileInfo().dir().dirName();
        if (folder.compare("Silca", Qt::CaseInsensitive) == 0 || folder.compare("Ilco", Qt::CaseInsensitive) == 0
            || folder.compare("JMA", Qt::CaseInsensitive) == 0 || folder.compare("KeyLine", Qt::CaseInsensitive) == 0)
            makerFolders.insert(it.fileInfo().dir().path());
    }
    EXPECT_EQ(types, std::set<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_GE(makerFolders.size(), 8u);
    EXPECT_GT(passwords, 0);
    EXPECT_GT(notices, 0);
    EXPECT_GT(pictures, 0);
    EXPECT_GT(letters, 0);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("imgs/DV40.bmp")));

    vm::KeyTree tree(dir.path() + "/model/");
    tree.FillKeyTree(tree.RootFolder(), nullptr, {});
    EXPECT_EQ(tree.Model().item(0)->text(), "1.Automobile");
}
