/*
 * Wraps a CZipExtractor in a heap handle behind plain functions. Each call first checks the handle
 * and its kind, then records its result both on the handle and in this thread's g_nLastZipResult.
 * The open calls return a handle only when opening succeeded; CloseZipArchive deletes it, so it
 * must not be passed again.
 */
#include "deploy/ziparchive.h"

#include <memory>

thread_local int g_nLastZipResult = 0;

namespace {

ZipResult Store(ZipResult result)
{
    g_nLastZipResult = int(result);
    return result;
}

ZipResult Store(ZipArchiveHandle* handle, ZipResult result)
{
    if (handle)
        handle->lastResult = result;
    return Store(result);
}

ZipArchiveHandle* StoreOpened(std::unique_ptr<ZipArchiveHandle> handle, ZipResult opened, ZipResult* result)
{
    if (result)
        *result = opened;
    // On failure the unique_ptr frees the handle on return, so no half-opened archive reaches the
    // caller, while the result is still stored and reported.
    if (Store(handle.get(), opened) != ZIP_OK)
        return nullptr;
    return handle.release();
}

ZipResult CheckHandle(const ZipArchiveHandle* handle)
{
    if (!handle)
        return ZIP_ERR_ARGUMENT;
    return handle->kind == ZIP_HANDLE_EXTRACT ? ZIP_OK : ZIP_ERR_HANDLE_KIND;
}

} // namespace

ZipArchiveHandle* OpenZipArchive(const QString& path, ZipResult* result)
{
    auto handle = std::make_unique<ZipArchiveHandle>();
    const ZipResult opened = handle->extractor.Open(path);
    return StoreOpened(std::move(handle), opened, result);
}

ZipArchiveHandle* OpenZipArchiveDescriptor(int fd, ZipResult* result)
{
    auto handle = std::make_unique<ZipArchiveHandle>();
    const ZipResult opened = handle->extractor.OpenDescriptor(fd);
    return StoreOpened(std::move(handle), opened, result);
}

ZipResult SetZipBaseDir(ZipArchiveHandle* handle, const QString& folder)
{
    // ZIP_OK tests false here, so only a null or wrong-kind handle returns early, with its result
    // stored.
    if (const ZipResult r = CheckHandle(handle))
        return Store(handle, r);
    return Store(handle, handle->extractor.SetBaseDir(folder));
}

ZipResult SetZipStop(ZipArchiveHandle* handle, std::function<bool()> stopped)
{
    if (const ZipResult r = CheckHandle(handle))
        return Store(handle, r);
    handle->extractor.SetStop(std::move(stopped));
    return Store(handle, ZIP_OK);
}

ZipResult GetZipItem(ZipArchiveHandle* handle, int index, ZipItemInfo* item)
{
    if (const ZipResult r = CheckHandle(handle))
        return Store(handle, r);
    return Store(handle, handle->extractor.GetItem(index, item));
}

ZipResult UnzipZipItem(ZipArchiveHandle* handle, int index, const QString& name)
{
    if (const ZipResult r = CheckHandle(handle))
        return Store(handle, r);
    return Store(handle, handle->extractor.ExtractItem(index, name));
}

ZipResult CloseZipArchive(ZipArchiveHandle* handle)
{
    if (const ZipResult r = CheckHandle(handle))
        return Store(handle, r);
    const ZipResult result = handle->extractor.Close();
    delete handle;
    // The handle is deleted, so only the thread's result is stored.
    return Store(result);
}
