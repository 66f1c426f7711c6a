/*
 * Opens a package file once and keeps its descriptor; the signature is checked on that descriptor,
 * and OpenArchive later hands the same descriptor to the ZIP layer, giving nothing unless the
 * check gave Good.
 */
#include "deploy/signedpackage.h"

#include "deploy/ziparchive.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

SignedPackage::~SignedPackage()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

SignatureResult SignedPackage::Open(const QString& path, const QString& publicKeyPath,
                                    const std::function<bool()>& stopped)
{
    // Reopening closes the earlier descriptor first, so it does not leak.
    if (m_fd >= 0)
        ::close(m_fd);
    // O_NONBLOCK keeps an open of a FIFO from waiting; the fstat below then turns away anything
    // but a regular file.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat st {};
    if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
    // A missing or non-regular file gives NoFile without any signature check.
    m_result = m_fd < 0 ? SignatureResult::NoFile
                        : CheckDescriptorSignature(m_fd, SignaturePath(path), publicKeyPath, stopped);
    return m_result;
}

SignatureResult SignedPackage::OpenForInstallation(const QString& path, const QString& programFolder,
                                                   const std::function<bool()>& stopped)
{
    return Open(path, PackagePublicKeyPath(programFolder), stopped);
}

void ZipArchiveCloser::operator()(ZipArchiveHandle* handle) const { CloseZipArchive(handle); }

ZipArchivePtr SignedPackage::OpenArchive() const
{
    if (!IsGood())
        return nullptr;
    return ZipArchivePtr(OpenZipArchiveDescriptor(m_fd));
}

} // namespace vm
