/*
 * Converts between a DIB held in memory (info header, optional masks or colour table, then pixel
 * rows) and a QImage. DibToBitmap first has PixelOffset check the header against the block's
 * length; uncompressed 1, 4, 8, 24 and 32-bit pictures are then copied by ReadUncompressed, while
 * run-length, bit-field and 16-bit ones get a 14-byte file header and go to Qt's BMP reader.
 * BitmapToDib writes only uncompressed, bottom-up DIBs with a 40-byte header.
 */
#include "widgets/dib.h"

#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace {

constexpr qsizetype kInfoHeader = 40;

// These are little-endian reads at a byte offset with no bounds check; callers first make sure the
// block is long enough.
uint32_t U32(QByteArrayView d, qsizetype at) { return qFromLittleEndian<uint32_t>(d.data() + at); }
int32_t I32(QByteArrayView d, qsizetype at) { return qFromLittleEndian<int32_t>(d.data() + at); }
uint16_t U16(QByteArrayView d, qsizetype at) { return qFromLittleEndian<uint16_t>(d.data() + at); }

void Put32(QByteArray& b, uint32_t v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void Put16(QByteArray& b, uint16_t v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

// Rows are padded to whole 32-bit words: 10 pixels at 24 bits take (240 + 31) / 32 * 4 = 32 bytes,
// and 3 pixels at 1 bit take 4.
int64_t Stride(int64_t width, int bits) { return ((width * bits + 31) / 32) * 4; }

// Offset of the pixel data within the block, or -1 when the header does not
// describe a DIB that fits the block.
qsizetype PixelOffset(QByteArrayView dib)
{
    const qsizetype size = dib.size();
    // Every field read below lies within the first 40 bytes, so this one length check covers them
    // all.
    if (size < kInfoHeader)
        return -1;
    const uint32_t headerSize = U32(dib, 0);
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        return -1;
    if (static_cast<qsizetype>(headerSize) > size)
        return -1;
    const int32_t width = I32(dib, 4);
    const int32_t height = I32(dib, 8);
    const uint16_t planes = U16(dib, 12);
    const uint16_t bits = U16(dib, 14);
    const uint32_t compression = U32(dib, 16);
    const uint32_t imageSize = U32(dib, 20);
    const uint32_t colorsUsed = U32(dib, 32);

    // A negative height means top-down rows; INT32_MIN is refused because its negation would
    // overflow.
    if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1)
        return -1;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return -1;
    switch (compression) {
    case BI_RGB: break;
    case BI_RLE8:
        if (bits != 8 || height < 0)
            return -1;
        break;
    case BI_RLE4:
        if (bits != 4 || height < 0)
            return -1;
        break;
    case BI_BITFIELDS:
        if (bits != 16 && bits != 32)
            return -1;
        break;
    default: return -1;
    }
    // A palette picture cannot claim more colours than its indices can reach, for example more
    // than 16 at 4 bits.
    if (bits <= 8 && colorsUsed > (1u << bits))
        return -1;

    // Colour entries as the conversion reads them: colours used, or the full
    // table for up to 8 bits; three masks behind a plain header.
    int64_t offset = headerSize;
    if (compression == BI_BITFIELDS && headerSize == 40)
        offset += 12;
    // With colours used at 0, a palette picture has all 2^bits entries, for example 256 at 8 bits
    // (1024 bytes); above 8 bits only the claimed entries are skipped.
    const int64_t colors = bits <= 8 ? (colorsUsed ? colorsUsed : (1u << bits)) : colorsUsed;
    offset += colors * 4;
    if (offset > size)
        return -1;

    const int64_t available = size - offset;
    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        // Run-length rows have no fixed length, so the header's image size must be given and must
        // fit in the bytes left.
        if (imageSize == 0 || imageSize > available)
            return -1;
    } else {
        // Each factor is held against the bytes there are before the two are
        // multiplied: a header may claim rows and widths whose product does
        // not fit in 64 bits.
        const int64_t stride = Stride(width, bits);
        if (stride > available || rows > available / stride || imageSize > available)
            return -1;
    }
    return static_cast<qsizetype>(offset);
}

} // namespace

namespace {

// Uncompressed palette and RGB pictures are read here, so that the colour
// table and the pixels stay exactly as stored.
QImage ReadUncompressed(QByteArrayView dib, qsizetype offset)
{
    const int width = I32(dib, 4);
    const int32_t height = I32(dib, 8);
    const int bits = U16(dib, 14);
    const uint32_t colorsUsed = U32(dib, 32);
    const int rows = height < 0 ? -height : height;
    QImage image;
    if (bits <= 8) {
        // Format_Mono keeps the DIB's most-significant-bit-first order, so 1-bit rows are copied
        // as they are; 4-bit pixels are spread to one index per byte in Indexed8.
        image = QImage(width, rows, bits == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
        const int entries = 1 << bits;
        const int stored = colorsUsed ? static_cast<int>(colorsUsed) : entries;
        QList<QRgb> table(entries, qRgb(0, 0, 0)); // indices past the stored table are black
        // The colour table starts right after the header, whose size is its first field; each
        // entry is stored as blue, green, red.
        const qsizetype tableAt = U32(dib, 0);
        for (int i = 0; i < stored; ++i) {
            const auto* e = reinterpret_cast<const uchar*>(dib.data() + tableAt + 4 * i);
            table[i] = qRgb(e[2], e[1], e[0]);
        }
        image.setColorTable(table);
    } else {
        image = QImage(width, rows, bits == 24 ? QImage::Format_RGB888 : QImage::Format_RGB32);
    }
    // When Qt cannot allocate an image of this size, the result is empty.
    if (image.isNull())
        return {};
    const qsizetype stride = Stride(width, bits);
    for (int r = 0; r < rows; ++r) {
        const int y = height < 0 ? r : rows - 1 - r;
        const auto* src = reinterpret_cast<const uchar*>(dib.data() + offset + r * stride);
        uchar* dst = image.scanLine(y);
        switch (bits) {
        case 1: memcpy(dst, src, static_cast<size_t>((width + 7) / 8)); break;
        case 4:
            for (int x = 0; x < width; ++x)
                dst[x] = x % 2 ? src[x / 2] & 0x0F : src[x / 2] >> 4;
            break;
        case 8: memcpy(dst, src, static_cast<size_t>(width)); break;
        case 24:
            for (int x = 0; x < width; ++x) {
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
            break;
        default:
            for (int x = 0; x < width; ++x)
                reinterpret_cast<QRgb*>(dst)[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
            break;
        }
    }
    return image;
}

} // namespace

QImage DibToBitmap(QByteArrayView dib)
{
    const qsizetype offset = PixelOffset(dib);
    if (offset < 0)
        return {};
    const int bits = U16(dib, 14);
    if (U32(dib, 16) == BI_RGB && bits != 16)
        return ReadUncompressed(dib, offset);

    // Run-length, bit-field and 16-bit pictures: Qt's reader behind a file header.
    QByteArray file("BM", 2);
    // The file header holds the signature, the total file size, a reserved zero and where the
    // pixels start; a 40-byte header followed by three masks puts the pixels at 14 + 52 = 66.
    Put32(file, static_cast<uint32_t>(14 + dib.size()));
    Put32(file, 0);
    Put32(file, static_cast<uint32_t>(14 + offset));
    file.append(dib.data(), dib.size());
    const QImage image = QImage::fromData(file, "BMP");
    if (image.isNull())
        return {};
    // These formats match the ones ReadUncompressed gives, so 4- and 8-bit pictures come back
    // indexed whichever path read them.
    switch (bits) {
    case 4:
    case 8: return image.convertToFormat(QImage::Format_Indexed8);
    case 16: return image.convertToFormat(QImage::Format_RGB555);
    default: return image.convertToFormat(QImage::Format_RGB32);
    }
}

QByteArray BitmapToDib(const QImage& bitmap, unsigned compression)
{
    // Only uncompressed output is written; any other compression gives an empty block.
    if (bitmap.isNull() || compression != BI_RGB)
        return {};
    QImage image;
    int bits = 32;
    switch (bitmap.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        // MonoLSB is turned into Mono, whose bit order the DIB shares; an indexed image is always
        // written at 8 bits, and formats not listed here become 32-bit.
        image = bitmap.convertToFormat(QImage::Format_Mono);
        bits = 1;
        break;
    case QImage::Format_Indexed8:
        image = bitmap;
        bits = 8;
        break;
    case QImage::Format_RGB555:
        image = bitmap;
        bits = 16;
        break;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
        image = bitmap.convertToFormat(QImage::Format_RGB888);
        bits = 24;
        break;
    default:
        image = bitmap.convertToFormat(QImage::Format_RGB32);
        bits = 32;
        break;
    }
    const int w = image.width();
    const int h = image.height();
    const int64_t stride = Stride(w, bits);
    const int64_t imageSize = stride * h;
    // Pixel data larger than INT32_MAX / 2 bytes gives an empty block; for scale, a 10x5 picture
    // at 32 bits needs 40 * 5 = 200 bytes.
    if (imageSize > INT32_MAX / 2)
        return {};

    QByteArray dib;
    const int colors = bits <= 8 ? 1 << bits : 0;
    dib.reserve(kInfoHeader + colors * 4 + static_cast<qsizetype>(imageSize));
    Put32(dib, kInfoHeader);
    Put32(dib, static_cast<uint32_t>(w));
    // A positive height marks the rows as bottom-up, which is why the loop below starts at the
    // last scan line.
    Put32(dib, static_cast<uint32_t>(h));
    Put16(dib, 1);
    Put16(dib, static_cast<uint16_t>(bits));
    Put32(dib, BI_RGB);
    Put32(dib, static_cast<uint32_t>(imageSize));
    for (int i = 0; i < 4; ++i) // resolution, colours used, colours important
        Put32(dib, 0);

    // Colours used is written as 0, so readers take the full table; entries past the image's own
    // table are written as black.
    const QList<QRgb> table = image.colorTable();
    for (int i = 0; i < colors; ++i) {
        const QRgb c = i < table.size() ? table[i] : 0;
        const char entry[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
        dib.append(entry, 4);
    }

    QByteArray row(static_cast<qsizetype>(stride), '\0');
    for (int y = h - 1; y >= 0; --y) {
        const uchar* src = image.constScanLine(y);
        row.fill('\0');
        char* dst = row.data();
        switch (bits) {
        case 1:
            memcpy(dst, src, static_cast<size_t>((w + 7) / 8));
            if (w % 8) // bits past the last pixel stay clear
                dst[w / 8] = char(uchar(dst[w / 8]) & uchar(0xFF << (8 - w % 8)));
            break;
        case 8: memcpy(dst, src, static_cast<size_t>(w)); break;
        case 16: memcpy(dst, src, static_cast<size_t>(w) * 2); break;
        case 24:
            for (int x = 0; x < w; ++x) {
                // 24-bit DIB pixels are stored blue, green, red, the reverse of RGB888.
                dst[3 * x] = char(src[3 * x + 2]);
                dst[3 * x + 1] = char(src[3 * x + 1]);
                dst[3 * x + 2] = char(src[3 * x]);
            }
            break;
        default:
            for (int x = 0; x < w; ++x) {
                const QRgb c = reinterpret_cast<const QRgb*>(src)[x];
                dst[4 * x] = char(qBlue(c));
                dst[4 * x + 1] = char(qGreen(c));
                dst[4 * x + 2] = char(qRed(c));
                dst[4 * x + 3] = 0;
            }
            break;
        }
        dib.append(row);
    }
    return dib;
}
