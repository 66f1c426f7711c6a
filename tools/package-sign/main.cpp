// Signs the files a web folder publishes, so that installations take only
// what comes from us. The secret key never leaves the publisher's machine and
// is never put under version control.
//   package-sign keygen <secret key file> <public key file>
//   package-sign sign <secret key file> <file>...     writes <file>.sig
//   package-sign verify <public key file> <file>...
//   package-sign manifest <secret key file> <server_update.ini> <file>...
//       records each file's size and digest in the manifest's [Files] (names
//       as given, relative to the current folder: run it in the web folder)
//       and signs the manifest
// The public key file is what installations hold beside the program
// ("package.pub" unless the profile names another).
#include "deploy/packagesignature.h"
#include "deploy/updatemanifest.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <sodium.h>

#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: package-sign keygen <secret key file> <public key file>\n"
                 "       package-sign sign <secret key file> <file>...\n"
                 "       package-sign verify <public key file> <file>...\n"
                 "       package-sign manifest <secret key file> <server_update.ini> <file>...\n");
    return 2;
}

bool Write(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.setPermissions(permissions);
    return file.commit();
}

int Keygen(const QString& secretPath, const QString& publicPath)
{
    if (QFile::exists(secretPath)) {
        std::fprintf(stderr, "package-sign: %s exists; not replacing a key\n", qPrintable(secretPath));
        return 1;
    }
    vm::SigningKeyPair pair = vm::MakeSigningKeyPair();
    const bool ok = pair.secretKey.size() == vm::kSecretKeyBytes
                    && Write(secretPath, pair.secretKey, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                    && Write(publicPath, pair.publicKey,
                             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                 | QFileDevice::ReadOther);
    sodium_memzero(pair.secretKey.data(), size_t(pair.secretKey.size()));
    if (!ok) {
        std::fprintf(stderr, "package-sign: cannot write the key files\n");
        return 1;
    }
    return 0;
}

int Sign(const QString& secretPath, const QStringList& files)
{
    QFile keyFile(secretPath);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "package-sign: cannot read %s\n", qPrintable(secretPath));
        return 1;
    }
    QByteArray key = keyFile.read(vm::kSecretKeyBytes + 1);
    if (key.size() != vm::kSecretKeyBytes) {
        sodium_memzero(key.data(), size_t(key.size()));
        std::fprintf(stderr, "package-sign: %s is not a secret key\n", qPrintable(secretPath));
        return 1;
    }
    int failed = 0;
    for (const QString& file : files) {
        const QByteArray signature = vm::SignFile(file, key);
        if (signature.isEmpty()
            || !Write(vm::SignaturePath(file), signature,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                          | QFileDevice::ReadOther)) {
            std::fprintf(stderr, "package-sign: cannot sign %s\n", qPrintable(file));
            ++failed;
        }
    }
    sodium_memzero(key.data(), size_t(key.size()));
    return failed == 0 ? 0 : 1;
}

int Verify(const QString& publicPath, const QStringList& files)
{
    int failed = 0;
    for (const QString& file : files) {
        const bool good = vm::CheckFileSignature(file, publicPath) == vm::SignatureResult::Good;
        std::printf("%s: %s\n", qPrintable(file), good ? "good" : "NOT GOOD");
        failed += good ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return Usage();
    const QString command = args.takeFirst();
    const QString key = args.takeFirst();
    if (command == u"keygen" && args.size() == 1)
        return Keygen(key, args.first());
    if (command == u"sign")
        return Sign(key, args);
    if (command == u"verify")
        return Verify(key, args);
    if (command == u"manifest" && args.size() >= 2) {
        const QString manifest = args.takeFirst();
        if (!vm::DescribeFilesInManifest(manifest, QString(), args)) {
            std::fprintf(stderr, "package-sign: cannot describe the files in %s\n", qPrintable(manifest));
            return 1;
        }
        return Sign(key, {manifest});
    }
    return Usage();
}
