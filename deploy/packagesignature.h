#pragma once
// Authenticity of what the update folder receives: each file comes with a
// detached Ed25519 signature "<file>.sig" (64 bytes), made over the file's
// bytes (Ed25519ph, so a large package is read in blocks) with the
// publisher's secret key and checked against the public key (32 bytes) the
// installation holds beside the program. A package's signature also carries
// the package's role (desktop, handheld, SD card): the line
// "vm-signature-role <role>" before the 64 bytes, and signed ahead of the
// file's bytes, so that one kind of package cannot pass for another.

#include <QByteArray>
#include <QString>

#include <functional>

namespace vm {

enum class SignatureResult {
    Good,
    NoSignature,  // "<file>.sig" missing or unreadable
    BadSignature, // the signature does not fit the file and the key
    NoKey,        // the public key is missing or not a key
    NoFile,       // the file itself cannot be read
};

constexpr int kPublicKeyBytes = 32;
constexpr int kSecretKeyBytes = 64;
constexpr int kSignatureBytes = 64;

QString SignaturePath(const QString& file);
// The role a file's signature must carry, by the file's name; empty for
// every file but the packages.
QString SignatureRole(const QString& file);

// Checks a file against its signature and a public key file.
SignatureResult CheckFileSignature(const QString& file, const QString& publicKeyPath);
// The same for a file the caller holds open: its bytes are read from the
// start through the descriptor (without moving its position). NoFile also
// when stopped() (looked at between blocks) turns true before the end.
SignatureResult CheckDescriptorSignature(int fd, const QString& signaturePath, const QString& publicKeyPath,
                                         const std::function<bool()>& stopped = {});
// The same for bytes in memory.
SignatureResult CheckBytesSignature(const QByteArray& bytes, const QString& signaturePath,
                                    const QString& publicKeyPath);

// The public key file the installation holds: the program profile's
// [Update] PublicKey, relative to the program folder unless absolute,
// default "package.pub".
QString PackagePublicKeyPath(const QString& programFolder);

// Whether the file passes the check against the installation's key.
bool IsAuthentic(const QString& file, const QString& programFolder);

// For the publisher's signing tool and the tests.
struct SigningKeyPair {
    QByteArray publicKey; // kPublicKeyBytes
    QByteArray secretKey; // kSecretKeyBytes
};
SigningKeyPair MakeSigningKeyPair();
// The signature of a file's bytes; empty when the file cannot be read or the
// key is not a secret key.
QByteArray SignFile(const QString& file, const QByteArray& secretKey);

} // namespace vm
