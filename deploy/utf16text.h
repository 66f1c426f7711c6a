#pragma once
// The package files' text: raw UTF-16LE units, no byte-order-mark handling.

#include <QByteArray>
#include <QString>

namespace vm {

// Every whole unit, a byte-order mark included; a lone last byte is dropped.
QString DecodeUtf16Le(const QByteArray& bytes);
QByteArray EncodeUtf16Le(const QString& text);

} // namespace vm
