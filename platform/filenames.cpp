/*
 * Converts between file-name bytes and QStrings so that any byte sequence survives the round trip.
 * Well-formed UTF-8 becomes its characters, and every other byte b becomes the lone unit 0xDC00 +
 * b. Bytes below 0x80 are always well formed, so stray bytes land in U+DC80..U+DCFF. Valid UTF-16
 * holds those units only as the low half of a pair, and IsRaw tells the two apart by the unit
 * before. Writing back turns raw units into their bytes and everything else into UTF-8.
 */
#include "platform/filenames.h"

#include <algorithm>

namespace vm {
namespace {

constexpr char16_t kRawBase = 0xDC00;
constexpr char16_t kRawFirst = 0xDC80;
constexpr char16_t kRawLast = 0xDCFF;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at p (shortest form, no
// surrogates, nothing above U+10FFFF), or 0.
int SequenceLength(const unsigned char* p, qsizetype left)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    int length = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // C0 and C1 would only give overlong two-byte forms, so two-byte leads start at C2.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        // The second byte's range narrows where the lead alone would allow bad forms: after E0 it
        // must be A0..BF (no overlong form), after ED 80..9F (no surrogates), after F0 90..BF, and
        // after F4 80..8F (nothing above U+10FFFF).
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // left is checked before any byte past the lead is read, so a sequence cut off at the end
    // counts as raw bytes.
    if (left < length || p[1] < lo || p[1] > hi)
        return 0;
    for (int i = 2; i < length; ++i)
        if (!IsContinuation(p[i]))
            return 0;
    return length;
}

bool IsRaw(QStringView s, qsizetype i)
{
    const char16_t c = s[i].unicode();
    // A unit in the raw range right after a high surrogate is the low half of a real character,
    // not a byte.
    return c >= kRawFirst && c <= kRawLast && (i == 0 || !s[i - 1].isHighSurrogate());
}

void AppendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

QString FileNameFromBytes(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const int length = SequenceLength(p + i, n - i);
        if (length == 0) {
            // For example, the byte E9 followed by an ASCII letter is not UTF-8 and becomes
            // U+DCE9; decoding goes on at the next byte.
            name += QChar(char16_t(kRawBase + p[i]));
            ++i;
            continue;
        }
        // The lead keeps its low bits: the mask 0x7F >> length is 0x1F for two bytes, 0x0F for
        // three and 0x07 for four, and each continuation byte then adds 6 bits.
        char32_t c = length == 1 ? p[i] : p[i] & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (p[i + k] & 0x3F);
        // Characters above U+FFFF go in as a surrogate pair.
        if (c >= 0x10000) {
            name += QChar(QChar::highSurrogate(c));
            name += QChar(QChar::lowSurrogate(c));
        } else {
            name += QChar(char16_t(c));
        }
        i += length;
    }
    return name;
}

QByteArray FileNameToBytes(QStringView name)
{
    // Most names hold no surrogate at all: Qt's own conversion then.
    if (std::none_of(name.begin(), name.end(), [](QChar c) { return c.isSurrogate(); }))
        return name.toUtf8();
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
        } else if (IsRaw(name, i)) {
            out += char(c.unicode() - kRawBase);
        } else if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            AppendUtf8(out, QChar::surrogateToUcs4(c, name[i + 1]));
            ++i;
        } else if (c.isSurrogate()) {
            out += '?';  // half of a pair: no character to write
        } else {
            // Other characters below U+10000 are encoded directly, in two or three bytes.
            AppendUtf8(out, c.unicode());
        }
    }
    return out;
}

bool HasRawFileBytes(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (IsRaw(name, i))
            return true;
    return false;
}

QString DisplayFileName(QStringView name)
{
    QString shown = name.toString();
    for (qsizetype i = 0; i < name.size(); ++i)
        if (IsRaw(name, i))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

} // namespace vm
