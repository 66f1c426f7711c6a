#pragma once
// A package opened once: its signature is checked on the open file, and the
// ZIP layer then reads that same open file, so nothing can be put in its
// place between the check and the extraction.

#include "deploy/packagesignature.h"

#include <QString>

#include <memory>

struct ZipArchiveHandle;

namespace vm {

// An open archive that closes itself.
struct ZipArchiveCloser {
    void operator()(ZipArchiveHandle* handle) const;
};
using ZipArchivePtr = std::unique_ptr<ZipArchiveHandle, ZipArchiveCloser>;

class SignedPackage {
public:
    SignedPackage() = default;
    ~SignedPackage();
    SignedPackage(const SignedPackage&) = delete;
    SignedPackage& operator=(const SignedPackage&) = delete;

    // Opens the file and checks it against "<file>.sig" and the public key;
    // a check that stopped() ends (looked at between blocks) gives NoFile.
    SignatureResult Open(const QString& path, const QString& publicKeyPath,
                         const std::function<bool()>& stopped = {});
    // The same against the installation's key (PackagePublicKeyPath).
    SignatureResult OpenForInstallation(const QString& path, const QString& programFolder,
                                        const std::function<bool()>& stopped = {});

    bool IsGood() const { return m_result == SignatureResult::Good; }
    SignatureResult Result() const { return m_result; }

    // The archive on the checked file; none unless the check passed, or when
    // the file is no archive (g_nLastZipResult says why).
    ZipArchivePtr OpenArchive() const;

private:
    int m_fd = -1;
    SignatureResult m_result = SignatureResult::NoFile;
};

} // namespace vm
