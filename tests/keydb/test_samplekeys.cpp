// The sample key data the build lays beside the programs.
#include "keydb/keytree.h"
#include "keymodel/key.h"
#include "platform/edition.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

// Runs the build's sample-key maker (its path comes from the VM_MAKE_SAMPLE_KEYS macro) into a
// fresh temporary folder, then checks every ".vif" file below it, at any depth. QProcess::execute
// returns the exit code, or a negative value if the program cannot start or crashes, so anything
// but 0 ends the test before any file is read.
TEST(SampleKeys, EveryKeyLoadsAndEveryTypeAndBlankMakerFolderIsThere)
{
    QTemporaryDir dir;
    ASSERT_EQ(QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {dir.path()}), 0);

    std::set<int> types;
    std::set<QString> makerFolders;
    // Each counter goes up by one for every key whose field is set, because the bool result is
    // added as 0 or 1; the checks below only need at least one key of each kind.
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
        // The maker name is matched against the immediate parent folder, ignoring case, but the
        // full folder path is stored, so "Silca" under two different parents counts twice toward
        // the eight folders required.
        const QString folder = it.fileInfo().dir().dirName();
        if (folder.compare("Silca", Qt::CaseInsensitive) == 0 || folder.compare("Ilco", Qt::CaseInsensitive) == 0
            || folder.compare("JMA", Qt::CaseInsensitive) == 0 || folder.compare("KeyLine", Qt::CaseInsensitive) == 0)
            makerFolders.insert(it.fileInfo().dir().path());
    }
    // The set must be exactly 0 to 9: a missing type fails, and so does any sample of another
    // type.
    EXPECT_EQ(types, std::set<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_GE(makerFolders.size(), 8u);
    EXPECT_GT(passwords, 0);
    EXPECT_GT(notices, 0);
    EXPECT_GT(pictures, 0);
    EXPECT_GT(letters, 0);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("imgs/DV40.bmp")));

    // Cut 1 lies nearest the shoulder: from the shoulder the positions run
    // up, from the tip down, as the key model walks them.
    QDirIterator keys(dir.path(), {QStringLiteral("*.vif")}, QDir::Files, QDirIterator::Subdirectories);
    while (keys.hasNext()) {
        const QString path = keys.next();
        const std::unique_ptr<CKey> key = CKey::LoadFromFile(path);
        ASSERT_NE(key, nullptr);
        // Dimple and tubular keys are left out of the direction check.
        if (key->m_nType == CKey::TypeDimple || key->m_nType == CKey::TypeTubular)
            continue;
        for (const CKey::Cuts* positions : {&key->m_dPositionA, &key->m_dPositionB})
            for (int i = 1; i < key->m_nCutCount; ++i) {
                // A slot whose position is 0.0 is not checked. Keys with alignment 1 must step
                // down, all others up; for example, positions 12.0 then 10.5 give a step of -1.5,
                // which passes only when the alignment is 1. A step of exactly zero counts as not
                // descending.
                const double step = (*positions)[size_t(i)] - (*positions)[size_t(i - 1)];
                if ((*positions)[size_t(i)] != 0.0) {
                    EXPECT_EQ(step < 0, key->m_nAlignment == 1) << path.toStdString() << " cut " << i;
                }
            }
    }

    vm::KeyTree tree(dir.path() + "/model/");
    // An empty filter is passed, so the tree is filled with no key filter.
    tree.FillKeyTree(tree.RootFolder(), nullptr, {});
    EXPECT_EQ(tree.Model().item(0)->text(), "1.Automobile");
}

// Dimple and tubular keys are cut on the handheld only: their files are in
// the form it writes (version 17), which it reads; it reads every other
// sample as well.
TEST(SampleKeys, TheHandheldReadsEverySample)
{
    QTemporaryDir dir;
    ASSERT_EQ(QProcess::execute(QStringLiteral(VM_MAKE_SAMPLE_KEYS), {dir.path()}), 0);
    // While this scope lives, the handheld edition is the active one, so every LoadFromFile below
    // runs as the handheld would.
    vm::EditionScope handheld(vm::Edition::Handheld);
    int dimpleOrTubular = 0;
    QDirIterator it(dir.path(), {QStringLiteral("*.vif")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const std::unique_ptr<CKey> key = CKey::LoadFromFile(path);
        ASSERT_NE(key, nullptr) << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Only the first four bytes are compared, and only for dimple and tubular keys; the other
        // samples merely have to load.
        const QByteArray version = file.read(4);
        ASSERT_EQ(version.size(), 4);
        if (key->m_nType == CKey::TypeDimple || key->m_nType == CKey::TypeTubular) {
            ++dimpleOrTubular;
            EXPECT_EQ(version, QByteArray("\x11\0\0\0", 4)) << path.toStdString();
        }
    }
    // Exactly three of the samples are dimple or tubular keys.
    EXPECT_EQ(dimpleOrTubular, 3);
}
