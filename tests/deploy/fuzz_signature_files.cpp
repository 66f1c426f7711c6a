// Takes the input as the three files a signature check reads: the signed
// bytes, the signature file beside them and the public key file (the input
// split at the unit separator 0x1f). Nothing may crash, and the check is good
// only when the signature and the key are the very ones made for the bytes.
#include "deploy/packagesignature.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct MemoryFile {
    int fd = ::memfd_create("vm-sigfuzz", MFD_CLOEXEC);
    QString Path() const { return QStringLiteral("/proc/self/fd/%1").arg(fd); }
    void Set(const QByteArray& bytes) const
    {
        if (fd < 0 || ::ftruncate(fd, 0) != 0
            || ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) != static_cast<ssize_t>(bytes.size()))
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const vm::SigningKeyPair keys = vm::MakeSigningKeyPair();
    static const MemoryFile signedFile, signature, key;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\x1f');
    const QByteArray bytes = parts.value(0);
    // A part that is only "K" or "S" stands for the real key or signature.
    signedFile.Set(bytes);
    const QByteArray realSignature = vm::SignFile(signedFile.Path(), keys.secretKey);
    const QByteArray sig = parts.value(1) == "S" ? realSignature : parts.value(1);
    const QByteArray pub = parts.value(2) == "K" ? keys.publicKey : parts.value(2);
    signature.Set(sig);
    key.Set(pub);
    const vm::SignatureResult result = vm::CheckBytesSignature(bytes, signature.Path(), key.Path());
    const bool real = sig == realSignature && pub == keys.publicKey;
    if ((result == vm::SignatureResult::Good) != real) {
        std::fprintf(stderr, "a signature check was %s for %s signature and key\n",
                     result == vm::SignatureResult::Good ? "good" : "not good", real ? "the real" : "another");
        std::abort();
    }
    return 0;
}
