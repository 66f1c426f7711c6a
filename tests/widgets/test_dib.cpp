/*
 * Tests BitmapToDib and DibToBitmap, which turn a QImage into a device-independent bitmap block
 * and back. The block holds a 40-byte information header, an optional colour table, then the pixel
 * rows. Picture() makes a 5-by-3 image at 1, 8, 24 or 32 bits with distinct pixels, so round trips
 * can be compared pixel by pixel and byte by byte. Set32 and Set16 patch little-endian header
 * fields in place, and the malformed-block test uses them to damage one field of a known good
 * block at a time.
 */
#include "widgets/dib.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// A small picture of each depth with distinct pixels.
QImage Picture(int bits)
{
    // An odd width of 5 means every depth needs row padding, which the size checks exercise.
    const int w = 5, h = 3;
    QImage image;
    switch (bits) {
    case 1:
        image = QImage(w, h, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        break;
    case 8: {
        image = QImage(w, h, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table << qRgb(i, 255 - i, (i * 7) & 0xFF);
        image.setColorTable(table);
        break;
    }
    case 24: image = QImage(w, h, QImage::Format_RGB888); break;
    default: image = QImage(w, h, QImage::Format_RGB32); break;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            // The 1-bit picture alternates 0 and 1 like a checkerboard. At 8 bits, index i * 17
            // for i from 0 to 14 stays within 0 to 238, so each pixel uses a different table
            // entry.
            if (bits == 1)
                image.setPixel(x, y, (x + y) % 2);
            else if (bits == 8)
                image.setPixel(x, y, uint(i * 17));
            else
                image.setPixel(x, y, qRgb(i * 16, 255 - i * 10, i * 3));
        }
    return image;
}

void Set32(QByteArray& b, int at, uint32_t v) { qToLittleEndian(v, b.data() + at); }
void Set16(QByteArray& b, int at, uint16_t v) { qToLittleEndian(v, b.data() + at); }

} // namespace

TEST(Dib, RoundTripsKeepDepthPixelsAndHeader)
{
    struct Case {
        int bits;
        const char* header; // the 40-byte information header
        int colours;
    };
    // Rows are padded to 4 bytes, so the image size is row size times 3. At 1 bit, 5 pixels need 1
    // byte, padded to 4, giving 12. At 8 bits, 5 pads to 8, giving 24. At 24 bits, 15 pads to 16,
    // giving 48. At 32 bits, 20 bytes give 60. Only the indexed depths carry a colour table.
    const Case cases[] = {
        // width 5, height 3 (bottom-up), 1 plane, bits, uncompressed, image size = row size x 3
        {1, "28000000" "05000000" "03000000" "0100" "0100" "00000000" "0c000000" "0000000000000000" "0000000000000000", 2},
        {8, "28000000" "05000000" "03000000" "0100" "0800" "00000000" "18000000" "0000000000000000" "0000000000000000", 256},
        {24, "28000000" "05000000" "03000000" "0100" "1800" "00000000" "30000000" "0000000000000000" "0000000000000000", 0},
        {32, "28000000" "05000000" "03000000" "0100" "2000" "00000000" "3c000000" "0000000000000000" "0000000000000000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const QImage picture = Picture(c.bits);
        const QByteArray dib = BitmapToDib(picture, BI_RGB);
        ASSERT_GE(dib.size(), 40);
        EXPECT_EQ(dib.left(40).toHex(), Hex(c.header).toHex());
        // Offset 20 is the image-size field. The whole block must be header plus 4 bytes per
        // colour plus that size, for example 40 + 256 * 4 + 24 = 1088 at 8 bits.
        const int imageSize = qFromLittleEndian<int32_t>(dib.constData() + 20);
        EXPECT_EQ(dib.size(), 40 + c.colours * 4 + imageSize);

        const QImage back = DibToBitmap(dib);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.size(), picture.size());
        // The second write can only match byte for byte if the read-back image keeps the depth and
        // colour table of the original.
        EXPECT_EQ(BitmapToDib(back, BI_RGB), dib); // the same block again
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                EXPECT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
    }
}

TEST(Dib, PixelRowsAreBottomUpWithPaddedRows)
{
    // Two pixels of 3 bytes make 6 bytes per row, padded to 8.
    QImage image(2, 2, QImage::Format_RGB888);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(1, 0, qRgb(4, 5, 6));
    image.setPixel(0, 1, qRgb(7, 8, 9));
    image.setPixel(1, 1, qRgb(10, 11, 12));
    const QByteArray dib = BitmapToDib(image);
    // The bottom row first, blue-green-red, each row padded to 8 bytes.
    EXPECT_EQ(dib.mid(40).toHex(), QByteArray("090807" "0c0b0a" "0000" "030201" "060504" "0000"));
}

TEST(Dib, ReadsOtherWellFormedDibs)
{
    // A top-down 4-bit DIB with two colours used: row 0 pixels 0,1; row 1 pixels 1,0.
    QByteArray dib = Hex("28000000" "02000000" "feffffff" "0100" "0400" "00000000" "00000000"
                         "0000000000000000" "02000000" "00000000"
                         "0000ff00" "00ff0000"
                         "01000000" "10000000");
    // A negative height marks a top-down block, so row 0 comes first. At 4 bits two pixels share a
    // byte, high nibble first, and each row is padded to 4 bytes. The table holds only the two
    // colours used.
    const QImage image = DibToBitmap(dib);
    ASSERT_FALSE(image.isNull());
    // A 4-bit block is expected to come back widened to Indexed8 with the same colours.
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(Dib, MalformedBlocksGiveNoPicture)
{
    // Every damaged copy starts from this valid 8-bit block, so the one changed field is the only
    // reason it can be refused.
    const QByteArray good = BitmapToDib(Picture(8));
    ASSERT_FALSE(DibToBitmap(good).isNull());
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
    };
    // Header offsets: 0 header size, 4 width, 8 height, 12 planes, 14 bit count, 16 compression,
    // 20 image size, 32 colours used. Truncating to 40 + 255 * 4 leaves room for only 255 of the
    // 256 table entries.
    const Case cases[] = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"shorter than its header", [](QByteArray& b) { b.truncate(39); }},
        {"header size unknown", [](QByteArray& b) { Set32(b, 0, 12); }},
        {"header larger than the block", [](QByteArray& b) { Set32(b, 0, 124); b.truncate(100); }},
        {"two planes", [](QByteArray& b) { Set16(b, 12, 2); }},
        {"bit count 7", [](QByteArray& b) { Set16(b, 14, 7); }},
        {"bit count 0", [](QByteArray& b) { Set16(b, 14, 0); }},
        {"width 0", [](QByteArray& b) { Set32(b, 4, 0); }},
        {"negative width", [](QByteArray& b) { Set32(b, 4, uint32_t(-5)); }},
        {"height 0", [](QByteArray& b) { Set32(b, 8, 0); }},
        {"more colours than 8 bits hold", [](QByteArray& b) { Set32(b, 32, 257); }},
        {"colour table past the end", [](QByteArray& b) { b.truncate(40 + 255 * 4); }},
        {"pixel rows cut short", [](QByteArray& b) { b.chop(1); }},
        {"image size beyond the block", [](QByteArray& b) { Set32(b, 20, uint32_t(b.size())); }},
        {"huge width", [](QByteArray& b) { Set32(b, 4, 0x7FFFFFFF); }},
        {"huge height", [](QByteArray& b) { Set32(b, 8, 0x7FFFFFFF); }},
        // Stride times rows passes 2^63 and would wrap to a negative size.
        {"huge width and top-down height, 32 bits",
         [](QByteArray& b) {
             // Width, height, depth and colour count are changed together, so the size product is
             // what the reader must catch.
             Set32(b, 4, 0x70600000);
             Set32(b, 8, 0xAC120800);
             Set16(b, 14, 32);
             Set32(b, 32, 0);
         }},
        {"unknown compression", [](QByteArray& b) { Set32(b, 16, 4); }},
        {"run-length data of the wrong depth", [](QByteArray& b) { Set32(b, 16, BI_RLE4); }},
        {"bit fields on 8 bits", [](QByteArray& b) { Set32(b, 16, BI_BITFIELDS); }},
    };
    for (const Case& c : cases) {
        QByteArray b = good;
        c.damage(b);
        // A refused block must come back as a null image. The what text names the failing case in
        // the output.
        EXPECT_TRUE(DibToBitmap(b).isNull()) << c.what;
    }
}

TEST(Dib, OnlyUncompressedBlocksAreMade)
{
    // A null image gives an empty block, and so does asking for run-length output.
    EXPECT_TRUE(BitmapToDib(QImage()).isEmpty());
    EXPECT_TRUE(BitmapToDib(Picture(8), BI_RLE8).isEmpty());
    // Other formats are stored as 32 bits.
    QImage argb(2, 2, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 128));
    const QByteArray dib = BitmapToDib(argb);
    // Offset 14 holds the bit count checked here.
    EXPECT_EQ(qFromLittleEndian<uint16_t>(dib.constData() + 14), 32);
}
