#pragma once
// Conversions between a picture and a packed device-independent bitmap (an
// information header, its colour table and the pixel rows, bottom-up), the
// form in which key files store their pictures.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

enum : unsigned { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// The picture of a packed DIB, or a null image when the block is not a
// well-formed DIB of its size (header size, planes, bit count, colours used
// and image size are checked against it). 1-bit pictures come back as mono
// images, 4- and 8-bit as indexed, 16-bit as RGB555, 24-bit as RGB888 and
// 32-bit as RGB32, so a picture keeps its depth through a round trip.
QImage DibToBitmap(QByteArrayView dib);

// The packed DIB of a picture: a 40-byte header with the picture's width,
// height (bottom-up), 1 plane and its bit count, a colour table of 2^bits
// entries for up to 8 bits, and the rows padded to 32 bits. Only uncompressed
// output is made; an empty block for a null picture or another compression.
QByteArray BitmapToDib(const QImage& bitmap, unsigned compression = BI_RGB);
