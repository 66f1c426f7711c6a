// The drawn pictures show what their numbers mean: the stop that is meant
// where the machine has it, the key's shoulder or tip against it, the clamp
// that holds the key. Read from the pictures' pixels: red marks, brass key.
#include "framework/resource.h"
#include "platform/edition.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace vm;

namespace {

bool IsMark(QRgb c) { return qRed(c) > 180 && qGreen(c) < 110 && qBlue(c) < 100; }
bool IsBrass(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 180 && qGreen(c) < 235 && qBlue(c) > 110 && qBlue(c) < 175 && qRed(c) > qBlue(c) + 50;
}

QImage Picture(Edition edition, int number)
{
    EditionScope scope(edition);
    return LoadPicture(number).convertToFormat(QImage::Format_RGB32);
}

struct Spot {
    double x = 0, y = 0;
    int count = 0;
};

// Where the pixels of a kind lie, within columns [from, to).
Spot Centre(const QImage& image, const std::function<bool(QRgb)>& kind, int from = 0, int to = -1)
{
    Spot s;
    if (to < 0)
        to = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < to; ++x)
            if (kind(image.pixel(x, y))) {
                s.x += x;
                s.y += y;
                ++s.count;
            }
    if (s.count) {
        s.x /= s.count;
        s.y /= s.count;
    }
    return s;
}

} // namespace

// The larger machines' top clamp, stops 1 to 5 (factory positions 0, 23, 26,
// 29 and 34 mm): the five pictures differ only beside the end view, and each
// marks its stop where the stop is, to scale.
TEST(DrawnPictures, TopClampStopsAreMarkedWhereTheMachineHasThem)
{
    const int numbers[5] = {274, 270, 271, 272, 273};
    const double factory[5] = {0, 23, 26, 29, 34};
    std::array<QImage, 5> pictures;
    for (int k = 0; k < 5; ++k) {
        pictures[k] = Picture(Edition::Desktop, numbers[k]);
        ASSERT_FALSE(pictures[k].isNull()) << numbers[k];
        ASSERT_EQ(pictures[k].size(), pictures[0].size()) << numbers[k];
    }
    const int w = pictures[0].width(), h = pictures[0].height();
    // The end view on the left: the same top clamp in all five.
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(pictures[k].copy(0, 0, w / 4, h), pictures[0].copy(0, 0, w / 4, h)) << numbers[k];

    std::array<Spot, 5> marks;
    for (int k = 0; k < 5; ++k) {
        marks[k] = Centre(pictures[k], IsMark, w / 3);
        ASSERT_GT(marks[k].count, 40) << numbers[k];
    }
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            if (i == j)
                continue;
            int onlyHere = 0;
            for (int y = 0; y < h; ++y)
                for (int x = w / 3; x < w; ++x)
                    onlyHere += IsMark(pictures[i].pixel(x, y)) && !IsMark(pictures[j].pixel(x, y));
            EXPECT_GT(onlyHere, 20) << numbers[i] << " against " << numbers[j];
        }
    const double span = marks[4].x - marks[0].x;
    ASSERT_GT(span, w / 4.0);
    for (int k = 1; k < 4; ++k)
        EXPECT_NEAR((marks[k].x - marks[0].x) / span, factory[k] / factory[4], 0.03) << numbers[k];
}

// The reverse clamp takes the key turned end for end: a shoulder-aligned key
// is marked at its shoulder by the bow, a tip-aligned one at its tip.
TEST(DrawnPictures, ReverseClampMarksTheShoulderOrTheTip)
{
    for (Edition edition : {Edition::Desktop, Edition::Handheld}) {
        struct Case {
            int number;
            bool atShoulder;
        };
        for (const Case c : {Case{281, true}, Case{307, false}}) {
            const QImage image = Picture(edition, c.number);
            ASSERT_FALSE(image.isNull()) << c.number;
            // The view from above: on the desktop beside the end view.
            const int from = edition == Edition::Desktop ? image.width() / 3 : 0;
            int bowX = -1, bowHeight = 0, left = image.width(), right = -1;
            for (int x = from; x < image.width(); ++x) {
                int column = 0;
                for (int y = 0; y < image.height(); ++y)
                    column += IsBrass(image.pixel(x, y));
                if (column > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
                if (column > bowHeight) {
                    bowHeight = column;
                    bowX = x;
                }
            }
            ASSERT_GT(right, left) << c.number;
            const Spot mark = Centre(image, IsMark, from);
            ASSERT_GT(mark.count, 20) << c.number;
            const double far = bowX - left > right - bowX ? left : right;
            const double toBow = std::abs(mark.x - bowX), toFar = std::abs(mark.x - far);
            if (c.atShoulder)
                EXPECT_LT(toBow, toFar) << c.number;
            else
                EXPECT_LT(toFar, toBow) << c.number;
        }
    }
}

// Seen end on, the top clamp is marked above the bottom clamp.
TEST(DrawnPictures, EndViewsMarkTheClampThatHoldsTheKey)
{
    for (Edition edition : {Edition::Desktop, Edition::Handheld}) {
        const Spot top = Centre(Picture(edition, 209), IsMark);
        const Spot bottom = Centre(Picture(edition, 205), IsMark);
        ASSERT_GT(top.count, 20);
        ASSERT_GT(bottom.count, 20);
        EXPECT_LT(top.y + 5, bottom.y);
    }
}
