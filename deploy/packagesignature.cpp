#include "deploy/packagesignature.h"

#include "machine/link/machinesettings.h"
#include "platform/filebytes.h"

#include <QDir>
#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {
namespace {

constexpr qint64 kBlock = 64 * 1024;
constexpr qint64 kMaxKeyFile = 4096;

static_assert(kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(kSecretKeyBytes == crypto_sign_SECRETKEYBYTES);
static_assert(kSignatureBytes == crypto_sign_BYTES);

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The whole of a small file; a null array when it cannot be read.
QByteArray ReadSmallFile(const QString& path)
{
    // Never waits on a pipe; a file longer than a key or signature is
    // returned as too long to be one.
    QByteArray bytes;
    switch (ReadPlainFile(path, kMaxKeyFile, bytes)) {
    case FileRead::Ok: return bytes.isNull() ? QByteArray("") : bytes;
    case FileRead::TooLarge: return QByteArray(kMaxKeyFile + 1, '\0');
    default: return {};
    }
}

// Feeds the bytes of an open file, from its start, into the signing state;
// false when it cannot be read or stopped() turns true first.
bool HashDescriptor(int fd, crypto_sign_state& state, const std::function<bool()>& stopped = {})
{
    if (fd < 0)
        return false;
    QByteArray block(kBlock, Qt::Uninitialized);
    for (off_t at = 0;;) {
        if (stopped && stopped())
            return false;
        const ssize_t n = ::pread(fd, block.data(), std::size_t(kBlock), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(block.constData()),
                           static_cast<unsigned long long>(n));
        at += n;
    }
}

bool HashFile(const QString& path, crypto_sign_state& state)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    const bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && HashDescriptor(fd, state);
    if (fd >= 0)
        ::close(fd);
    return ok;
}

const QByteArray kRoleHeader = "vm-signature-role ";

// Starts a signing state for a file of that role: the role goes in first, so
// a signature made for one kind of file fits no other.
void BeginSigning(crypto_sign_state& state, const QString& role)
{
    crypto_sign_init(&state);
    if (role.isEmpty())
        return;
    const QByteArray header = kRoleHeader + role.toUtf8() + '\n';
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(header.constData()),
                       static_cast<unsigned long long>(header.size()));
}

// Verifies the signature beside a file over what `hash` feeds in. A file of
// a role needs a signature made for that role; a file of none takes the
// plain signature.
template <class Hash>
SignatureResult Verify(const QString& signaturePath, const QString& publicKeyPath, Hash hash)
{
    if (!SodiumReady())
        return SignatureResult::NoKey;
    const QByteArray key = ReadSmallFile(publicKeyPath);
    if (key.size() != kPublicKeyBytes)
        return SignatureResult::NoKey;
    QByteArray signature = ReadSmallFile(signaturePath);
    if (signature.isNull())
        return SignatureResult::NoSignature;
    const QString role = SignatureRole(signaturePath.chopped(4));
    const QByteArray header = role.isEmpty() ? QByteArray() : kRoleHeader + role.toUtf8() + '\n';
    if (!signature.startsWith(header) || signature.size() != header.size() + kSignatureBytes)
        return SignatureResult::BadSignature;
    signature.remove(0, header.size());
    crypto_sign_state state;
    BeginSigning(state, role);
    if (!hash(state))
        return SignatureResult::NoFile;
    QByteArray sig = signature; // the call takes a non-const pointer
    const int rc = crypto_sign_final_verify(&state, reinterpret_cast<unsigned char*>(sig.data()),
                                            reinterpret_cast<const unsigned char*>(key.constData()));
    return rc == 0 ? SignatureResult::Good : SignatureResult::BadSignature;
}

} // namespace

QString SignaturePath(const QString& file) { return file + QStringLiteral(".sig"); }

QString SignatureRole(const QString& file)
{
    const QString name = file.mid(file.lastIndexOf(u'/') + 1).toLower();
    if (name == u"vm_update.lcf")
        return QStringLiteral("desktop package");
    if (name == u"tolvik_update.lcf")
        return QStringLiteral("handheld package");
    if (name == u"sdm_update.lcf")
        return QStringLiteral("sd-card package");
    return {};
}

SignatureResult CheckFileSignature(const QString& file, const QString& publicKeyPath)
{
    return Verify(SignaturePath(file), publicKeyPath, [&](crypto_sign_state& s) { return HashFile(file, s); });
}

SignatureResult CheckDescriptorSignature(int fd, const QString& signaturePath, const QString& publicKeyPath,
                                         const std::function<bool()>& stopped)
{
    return Verify(signaturePath, publicKeyPath,
                  [fd, &stopped](crypto_sign_state& s) { return HashDescriptor(fd, s, stopped); });
}

SignatureResult CheckBytesSignature(const QByteArray& bytes, const QString& signaturePath,
                                    const QString& publicKeyPath)
{
    return Verify(signaturePath, publicKeyPath, [&](crypto_sign_state& s) {
        crypto_sign_update(&s, reinterpret_cast<const unsigned char*>(bytes.constData()),
                           static_cast<unsigned long long>(bytes.size()));
        return true;
    });
}

QString PackagePublicKeyPath(const QString& programFolder)
{
    const QString value = ReadSettingText(setting::PublicKey, ReadSite::PackageCheck);
    if (QDir::isAbsolutePath(value))
        return value;
    return QDir(programFolder).filePath(value);
}

bool IsAuthentic(const QString& file, const QString& programFolder)
{
    return CheckFileSignature(file, PackagePublicKeyPath(programFolder)) == SignatureResult::Good;
}

SigningKeyPair MakeSigningKeyPair()
{
    SigningKeyPair pair;
    if (!SodiumReady())
        return pair;
    pair.publicKey.resize(kPublicKeyBytes);
    pair.secretKey.resize(kSecretKeyBytes);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

QByteArray SignFile(const QString& file, const QByteArray& secretKey)
{
    if (!SodiumReady() || secretKey.size() != kSecretKeyBytes)
        return {};
    const QString role = SignatureRole(file);
    crypto_sign_state state;
    BeginSigning(state, role);
    if (!HashFile(file, state))
        return {};
    QByteArray signature(kSignatureBytes, Qt::Uninitialized);
    crypto_sign_final_create(&state, reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return role.isEmpty() ? signature : kRoleHeader + role.toUtf8() + '\n' + signature;
}

} // namespace vm
