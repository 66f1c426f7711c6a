/*
 * Converts between bytes and QString one UTF-16 code unit at a time, low byte first, with no check
 * of surrogate pairs.
 */
#include "deploy/utf16text.h"

namespace vm {

QString DecodeUtf16Le(const QByteArray& bytes)
{
    // Integer division drops an odd last byte: 5 bytes give 2 units.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
    return text;
}

QByteArray EncodeUtf16Le(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        bytes[2 * i] = char(u & 0xff);
        bytes[2 * i + 1] = char(u >> 8);
    }
    return bytes;
}

} // namespace vm
