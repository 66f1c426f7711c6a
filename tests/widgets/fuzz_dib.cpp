// Key files carry their pictures as packed DIBs; any block must either be
// refused or give a picture that converts back to a DIB of the same size.
#include "widgets/dib.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QImage image = DibToBitmap(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (image.isNull())
        return 0;
    const QImage again = DibToBitmap(BitmapToDib(image));
    if (again.size() != image.size())
        __builtin_trap();
    return 0;
}
