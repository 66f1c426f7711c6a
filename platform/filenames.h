#pragma once
// File names as the file system holds them. A Linux name is bytes; bytes that
// are not UTF-8 are kept in the QString as lone surrogates U+DC80..U+DCFF, one
// per byte, so that a name read from a folder leads back to the same file.
// Qt's own conversion would turn them into U+FFFD and lose the file.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vm {

// The name of the bytes, every byte that is not part of UTF-8 kept.
QString FileNameFromBytes(QByteArrayView bytes);
// The bytes of a name or path made by FileNameFromBytes (or typed).
QByteArray FileNameToBytes(QStringView name);
// Whether the name holds bytes that are not text.
bool HasRawFileBytes(QStringView name);
// The name as the operator sees it: each byte that is not text shows as U+FFFD.
QString DisplayFileName(QStringView name);

} // namespace vm
