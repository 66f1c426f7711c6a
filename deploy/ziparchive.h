#pragma once
// What the deployment code, the key-data recovery and the updater hold: a
// handle on one open archive, and the result of the last call.

#include "deploy/zipextractor.h"

#include <atomic>

constexpr int ZIP_HANDLE_EXTRACT = 1;

struct ZipArchiveHandle {
    int kind = ZIP_HANDLE_EXTRACT;
    CZipExtractor extractor;
};

// Every handle-level call stores its result here before returning it.
extern std::atomic<int> g_nLastZipResult;

// No handle when the archive cannot be opened; the reason is in g_nLastZipResult.
ZipArchiveHandle* OpenZipArchive(const QString& path);
// The same on a file the caller holds open; the caller keeps its descriptor.
ZipArchiveHandle* OpenZipArchiveDescriptor(int fd);
ZipResult SetZipBaseDir(ZipArchiveHandle* handle, const QString& folder);
ZipResult GetZipItem(ZipArchiveHandle* handle, int index, ZipItemInfo* item);
ZipResult UnzipZipItem(ZipArchiveHandle* handle, int index, const QString& name);
// Frees the handle.
ZipResult CloseZipArchive(ZipArchiveHandle* handle);
