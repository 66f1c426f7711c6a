#pragma once
// How well text stands out from its background, as WCAG measures it: text
// of ordinary size needs 4.5 to 1 to be read.

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace vm::test {

inline double Luminance(QColor c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a caption drawn in an area of a picture: the colour most
// of the area has is the background, the pixel furthest from it the text.
inline double CaptionContrast(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (const auto& [rgb, n] : counts)
        if (n > most)
            std::tie(background, most) = std::tie(rgb, n);
    double best = 1.0;
    for (const auto& [rgb, n] : counts)
        best = std::max(best, Contrast(QColor(rgb), QColor(background)));
    return best;
}

} // namespace vm::test
