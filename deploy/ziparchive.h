#pragma once
// What the deployment code, the key-data recovery and the updater hold: a
// handle on one open archive, and the result of the last call.

#include "deploy/zipextractor.h"

constexpr int ZIP_HANDLE_EXTRACT = 1;

struct ZipArchiveHandle {
    int kind = ZIP_HANDLE_EXTRACT;
    CZipExtractor extractor;
    // The result of the last call on this archive.
    ZipResult lastResult = ZIP_OK;
};

// Every handle-level call stores its result here before returning it. Each
// thread has its own: the recovery and the workers run on different threads,
// and none of them may read a result another thread left.
extern thread_local int g_nLastZipResult;

// No handle when the archive cannot be opened; the reason is in *result
// when given, and in g_nLastZipResult.
ZipArchiveHandle* OpenZipArchive(const QString& path, ZipResult* result = nullptr);
// The same on a file the caller holds open; the caller keeps its descriptor.
ZipArchiveHandle* OpenZipArchiveDescriptor(int fd, ZipResult* result = nullptr);
ZipResult SetZipBaseDir(ZipArchiveHandle* handle, const QString& folder);
ZipResult GetZipItem(ZipArchiveHandle* handle, int index, ZipItemInfo* item);
ZipResult UnzipZipItem(ZipArchiveHandle* handle, int index, const QString& name);
// What ends an extraction under way (ZIP_STOPPED) when it turns true.
ZipResult SetZipStop(ZipArchiveHandle* handle, std::function<bool()> stopped);
// Frees the handle.
ZipResult CloseZipArchive(ZipArchiveHandle* handle);
