#pragma once
// What a key must look like after its cut, worked out from the key's own
// numbers (positions, widths, depth tables, bitting, blade width) and not
// from its drawing or its cutter path: the blade material that must stay,
// the floors every cut must reach, and where the cutter ends. The path
// checker holds a job's cutter against it.
//
// Coordinates are the millimetres the key type's cutter path is drawn in:
// x along the blade (from the shoulder, or negative from the tip for
// tip-aligned keys; dimple keys use +position for both), y across it with
// 0 on the centre line. Depths are the values the path gives the machine
// interface's SetDepth.

#include "keymodel/geometry.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class CKey;

namespace vm::test {

// Blade material as a closed polygon. An edge marked wall is a surface the
// cutter may touch but not enter; the others only close the polygon where
// the key says nothing (behind a floor, at the ends of a row of cuts).
struct MaterialPolygon {
    std::vector<CPointD> points;
    std::vector<bool> wall;  // edge i runs from points[i] to points[i + 1] (the last closes)
};

// A region the cutter may cut in: a disc, a slot (the segment a-b widened by
// the radius), the outside of a circle, or a polygon.
struct FreeShape {
    enum Kind { Disc, Slot, OutsideCircle, Polygon };
    Kind kind = Disc;
    CPointD a, b;
    double radius = 0.0;
    std::vector<CPointD> polygon;

    // Distance from the shape's edge: positive inside, negative outside.
    double SignedDistance(CPointD p) const;
};

// Where the cutter may not go deeper than a cut's floor: inside the shape,
// depths beyond floor (on the side away from surface) are too deep.
struct DepthZone {
    FreeShape where;
    double surface = 0.0;
    double floor = 0.0;
};

// A point of a cut's floor or wall that the cutter's edge must reach, at
// that depth when one is given.
struct FloorPoint {
    CPointD at;
    std::optional<double> depth;
    QString what;
};

struct KeyShape {
    std::vector<MaterialPolygon> material;
    // When there are any, the cutter cuts only inside one of them.
    std::vector<FreeShape> free;
    std::vector<DepthZone> depths;
    std::vector<FloorPoint> floors;
    std::optional<CPointD> end;
    // Floors that no cutter of this radius can reach without cutting a wall
    // (a cut narrower than the cutter's corner); the key cannot be cut so.
    QStringList unreachable;
};

// The key with its current bitting, for every type but Tibbe (types 0 to 6,
// 8 and 9), as a cutter of the given radius must leave it. Sides the side
// mode does not cut keep their edge.
KeyShape CutShape(const CKey& key, double cutterRadius);

// A Tibbe key at one level: the notches of that level are cut, every
// other notch is material at this angle.
KeyShape TibbeLevelShape(const CKey& key, int level, double cutterRadius);

// Distance from p to the segment a-b; whether p lies inside the polygon
// (even-odd).
double SegmentDistance(CPointD p, CPointD a, CPointD b);
bool InsidePolygon(CPointD p, const std::vector<CPointD>& polygon);

// The depth in mm of depth number n of a depth table, by the key's depth
// rules: whole numbers are entries, halves lie between them, and beyond the
// table the last step goes on.
double TableDepth(const double* table, int count, double n);

} // namespace vm::test
