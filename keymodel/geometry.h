#pragma once
// Millimetre geometry shared by the key drawing and the cutter paths.

struct CPointD {
    double x = 0.0;
    double y = 0.0;

    constexpr CPointD() = default;
    constexpr CPointD(double px, double py) : x(px), y(py) {}
    friend constexpr bool operator==(const CPointD&, const CPointD&) = default;
};

// Four doubles in the order left, right, top, bottom.
struct CRectD {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;

    constexpr CRectD() = default;
    constexpr CRectD(double l, double r, double t, double b) : left(l), right(r), top(t), bottom(b) {}
    friend constexpr bool operator==(const CRectD&, const CRectD&) = default;

    constexpr CPointD CenterPoint() const { return {(left + right) * 0.5, (top + bottom) * 0.5}; }
    constexpr double Width() const { return right - left; }
    constexpr double Height() const { return bottom - top; }

    // Grow (positive) or shrink (negative) by dx, dy on each side.
    constexpr void InflateRect(double dx, double dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    constexpr void DeflateRect(double dx, double dy) { InflateRect(-dx, -dy); }
};

// Add 0.5 and truncate toward zero, for negative values too: -2.5 gives -2,
// -3.7 gives -3, 2.5 gives 3. Saturates instead of overflowing.
int MachineRound(double v);

// Sweep in degrees (0..180) from start to end around centre, as the machine's
// arc command takes it.
double ArcSweepDegrees(CPointD start, CPointD end, CPointD centre);

// Distance from p to the segment a-b.
double DistanceToSegment(CPointD p, CPointD a, CPointD b);

// Distance between the segments a-b and c-d, 0 where they cross.
double DistanceBetweenSegments(CPointD a, CPointD b, CPointD c, CPointD d);

namespace vm {

// Which way a side's edge lies from the blade's centre line: -1 for side A
// (its edge at y = -w/2), +1 for side B. Every path and rule of the key
// types takes its side's direction from here; a track cut into the face
// runs from its wall the other way, towards the centre line.
constexpr double EdgeSign(int side) { return side == 'B' || side == 'b' ? 1.0 : -1.0; }

} // namespace vm
