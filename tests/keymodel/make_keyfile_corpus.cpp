// Writes the seed files of the key file fuzzer: keys of every type and of
// several versions, made by the fixture builder.
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "keymodel/keypassword.h"
#include "tests/keymodel/keyfixtures.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    // Exactly one argument, the output folder, is taken; any other count prints the usage and
    // exits with 2 before anything is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_keyfile_corpus <folder>\n");
        return 2;
    }
    // Set before any key is built or written, so it holds for every seed below.
    vm::SetPasswordHashCost(vm::PasswordHashCost::Minimal);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    int written = 0;
    // Counts a file only if it opened and all its bytes were written; a failed open or short write
    // is passed over.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size())
            ++written;
    };
    // Ten types, each in the eight versions below, give 80 files; with the empty key, 81 at most.
    for (int type = 0; type <= 9; ++type) {
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
        vm::test::FillEveryField(*key, type);
        // Short texts and a small picture keep the seeds small.
        key->m_strRemark = QStringLiteral("备注 %1").arg(type);
        key->m_strCodeList = QStringLiteral("1,2");
        key->m_hPicture = QByteArray(16, 'b');
        // Only type 1 gets a password; every other type has an empty one.
        key->m_strPassword = type == 1 ? QStringLiteral("plain") : QString();
        if (auto* dimple = dynamic_cast<CKeyDimple*>(key.get())) {
            dimple->m_nRowCount = 2;
            dimple->m_nDimpleCount = {3, 2, 0, 0, 0};
            dimple->m_nRowDepthCount = {2, 3, 0, 0, 0};
        }
        const int versions[] = {1, 2, 6, 8, 12, 17, 18, 19};
        for (int version : versions)
            write(QStringLiteral("type%1_v%2.vif").arg(type).arg(version), vm::test::WriteKeyFile(*key, version));
    }
    CKey empty;
    write(QStringLiteral("empty_v19.vif"), CKey::SaveToBytes(empty));
    std::printf("wrote %d files\n", written);
    // The exit status is 0 however many files were written; the printed count is the only report
    // of that.
    return 0;
}
