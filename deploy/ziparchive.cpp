#include "deploy/ziparchive.h"

#include <memory>

std::atomic<int> g_nLastZipResult{0};

namespace {

ZipResult Store(ZipResult result)
{
    g_nLastZipResult = int(result);
    return result;
}

ZipResult CheckHandle(const ZipArchiveHandle* handle)
{
    if (!handle)
        return ZIP_ERR_ARGUMENT;
    return handle->kind == ZIP_HANDLE_EXTRACT ? ZIP_OK : ZIP_ERR_HANDLE_KIND;
}

} // namespace

ZipArchiveHandle* OpenZipArchive(const QString& path)
{
    auto handle = std::make_unique<ZipArchiveHandle>();
    if (Store(handle->extractor.Open(path)) != ZIP_OK)
        return nullptr;
    return handle.release();
}

ZipArchiveHandle* OpenZipArchiveDescriptor(int fd)
{
    auto handle = std::make_unique<ZipArchiveHandle>();
    if (Store(handle->extractor.OpenDescriptor(fd)) != ZIP_OK)
        return nullptr;
    return handle.release();
}

ZipResult SetZipBaseDir(ZipArchiveHandle* handle, const QString& folder)
{
    if (const ZipResult r = CheckHandle(handle))
        return Store(r);
    return Store(handle->extractor.SetBaseDir(folder));
}

ZipResult GetZipItem(ZipArchiveHandle* handle, int index, ZipItemInfo* item)
{
    if (const ZipResult r = CheckHandle(handle))
        return Store(r);
    return Store(handle->extractor.GetItem(index, item));
}

ZipResult UnzipZipItem(ZipArchiveHandle* handle, int index, const QString& name)
{
    if (const ZipResult r = CheckHandle(handle))
        return Store(r);
    return Store(handle->extractor.ExtractItem(index, name));
}

ZipResult CloseZipArchive(ZipArchiveHandle* handle)
{
    if (const ZipResult r = CheckHandle(handle))
        return Store(r);
    const ZipResult result = handle->extractor.Close();
    delete handle;
    return Store(result);
}
