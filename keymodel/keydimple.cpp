/*
 * Gives the dimple key rows of dimples. Each row has a y, its dimples with position, diameter,
 * length and bitting, and a depth table of its own with labels. Serialize reads and writes this
 * block after the base record. DrawBlade draws the blade with a disc for each cut dimple, and
 * DrawCutPath mills each dimple level by level in widening rings. The bitting text and the code
 * mask join rows with '-'; positions in that text count each '-', and RowOfPosition maps them back
 * to a row.
 */
#include "keymodel/keydimple.h"

#include "keymodel/interfacedc.h"
#include "keymodel/keyfile.h"
#include "keymodel/pathbounds.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Version of the dimple block; written, not checked on reading.
constexpr int32_t kBlockVersion = 14;
// The handheld reads no further than this version, so a later dimple file
// has items between the record and the block that it would take for the
// block.
constexpr int kHandheldLastVersion = 17;

// The depth index a dimple's depth number names; -1 for none (0, or no
// number at all).
int DepthIndex(double bitting)
{
    // For example, 3.0 gives index 2 and 0.5 gives -1; a NaN fails the test and also gives -1.
    return bitting >= 1.0 ? vm::SaturateToInt(bitting - 1.0) : -1;
}
} // namespace

CKeyDimple::CKeyDimple()
{
    m_nType = TypeDimple;
    for (auto& row : m_dDimpleBitting)
        for (int j = 0; j < kMaxDimples; ++j)
            row[static_cast<size_t>(j)] = 49.0 + j;
}

CKeyDimple::~CKeyDimple() = default;

void CKeyDimple::Serialize(CKeyArchive& ar)
{
    // The base record comes first, and a failure there stops before the block.
    CKey::Serialize(ar);
    if (!ar.Ok())
        return;
    // The archive is marked failed and nothing of the block is read.
    if (ar.IsLoading() && vm::IsHandheld() && ar.FileVersion() > kHandheldLastVersion) {
        ar.Fail();
        return;
    }
    const bool loading = ar.IsLoading();
    int32_t blockVersion = kBlockVersion;
    // Written on saving; on loading it is read into the local and not used.
    ar.Int(blockVersion);

    // Counts are written within the room of the arrays, whatever the object
    // holds, and read only within it.
    int32_t rows = std::clamp(m_nRowCount, 0, kMaxRows);
    // When Count fails, the method returns at once, and rows after this point stay as they were.
    if (!ar.Count(rows, 0, kMaxRows))
        return;
    if (loading)
        m_nRowCount = rows;
    for (int r = 0; r < rows; ++r) {
        ar.Double(m_dRowY[r]);
        int32_t dimples = std::clamp(m_nDimpleCount[r], 0, kMaxDimples);
        if (!ar.Count(dimples, 0, kMaxDimples))
            return;
        if (loading)
            m_nDimpleCount[r] = dimples;
        for (int j = 0; j < dimples; ++j) {
            ar.Double(m_dDimplePos[r][j]);
            ar.Double(m_dDimpleDiameter[r][j]);
            ar.Double(m_dDimpleLength[r][j]);
        }
        int32_t depths = std::clamp(m_nRowDepthCount[r], 0, kMaxRowDepths);
        if (!ar.Count(depths, 0, kMaxRowDepths))
            return;
        if (loading)
            m_nRowDepthCount[r] = depths;
        // Each depth entry is stored as its double and then its label character, in that order.
        for (int d = 0; d < depths; ++d) {
            ar.Double(m_dRowDepth[r][d]);
            ar.Char(m_szRowLabels[r][d]);
        }
        // Only the row's first `dimples` bitting values are stored; the rest keep what they held.
        ar.Doubles(m_dDimpleBitting[r].data(), dimples);
    }
}

void CKeyDimple::CopyFrom(const CKey& source)
{
    CKey::CopyFrom(source);
    // Base fields are copied from any key, but the dimple block only from another dimple key, so
    // copying a flat key into a dimple key keeps the rows.
    const auto* dimple = dynamic_cast<const CKeyDimple*>(&source);
    if (!dimple || dimple == this)
        return;
    m_nRowCount = dimple->m_nRowCount;
    m_dRowY = dimple->m_dRowY;
    m_nDimpleCount = dimple->m_nDimpleCount;
    m_dDimplePos = dimple->m_dDimplePos;
    m_dDimpleDiameter = dimple->m_dDimpleDiameter;
    m_dDimpleLength = dimple->m_dDimpleLength;
    m_nRowDepthCount = dimple->m_nRowDepthCount;
    m_dRowDepth = dimple->m_dRowDepth;
    m_szRowLabels = dimple->m_szRowLabels;
    m_dDimpleBitting = dimple->m_dDimpleBitting;
}

// Rows, Dimples and RowDepths clamp the stored counts, so loops over them stay within the arrays
// even when a count is out of range.
int CKeyDimple::Rows() const { return std::clamp(m_nRowCount, 0, kMaxRows); }

// row must be a valid array index; it is not checked here.
int CKeyDimple::Dimples(int row) const
{
    return std::clamp(m_nDimpleCount[static_cast<size_t>(row)], 0, kMaxDimples);
}

int CKeyDimple::RowDepths(int row) const
{
    return std::clamp(m_nRowDepthCount[static_cast<size_t>(row)], 0, kMaxRowDepths);
}

// Each row's dimples are followed by one place for the '-'. For rows of 5 and 4 dimples, positions
// 0..4 give row 0, 5..9 give row 1 (5 being the dash), and 10 and on give -1.
int CKeyDimple::RowOfPosition(int position) const
{
    int start = 0;
    for (int r = 0; r < Rows(); ++r) {
        if (position < start + Dimples(r))
            return r;
        start += Dimples(r) + 1;
    }
    return -1;
}

char16_t CKeyDimple::GetDepthLabel(int position, int index) const
{
    // A position in no row is labelled 'X'.
    const int r = RowOfPosition(position);
    if (r < 0)
        return u'X';
    // An index beyond the row's table, or a label of u'\0', falls back to the digit u'1' + index;
    // index 2 gives '3'.
    if (index >= 0 && index < RowDepths(r)) {
        const char16_t label = m_szRowLabels[static_cast<size_t>(r)][static_cast<size_t>(index)];
        if (label != u'\0')
            return label;
    }
    return static_cast<char16_t>(u'1' + index);
}

QString CKeyDimple::FormatDepth(double n) const
{
    // This rounds half up and adds the result to '0', so 2.5 gives '3'.
    return QString(QChar(static_cast<char16_t>(u'0' + vm::SaturateToInt(std::floor(n + 0.5)))));
}

bool CKeyDimple::IsDepthDefined(int position, int index) const
{
    const int r = RowOfPosition(position);
    // The position must be in a row and the index below that row's depth count.
    return r >= 0 && index < RowDepths(r);
}

double CKeyDimple::GetBladeLength() const
{
    // Any alignment other than 0 takes each row's first dimple, alignment 0 its last. Rows ending
    // at 18 and 21 with a tip distance of 2 give 23.
    const bool tip = m_nAlignment != 0;
    double longest = 0.0;
    for (int r = 0; r < Rows(); ++r) {
        // An empty row has neither a first nor a last dimple.
        const int n = Dimples(r);
        if (n == 0)
            continue;
        const auto& positions = m_dDimplePos[static_cast<size_t>(r)];
        longest = std::max(longest, positions[static_cast<size_t>(tip ? 0 : n - 1)]);
    }
    return longest + m_dTipDistance;
}

// No depth is written as a label character for a dimple key.
QString CKeyDimple::CommandLabels() const { return {}; }

void CKeyDimple::SetCode(const QString& text)
{
    int row = 0;
    int dimple = 0;
    // A '-' moves to the first dimple of the next row; every other character fills the next dimple
    // in order.
    for (const QChar ch : text) {
        if (ch == u'-') {
            ++row;
            dimple = 0;
            continue;
        }
        // Beyond the fifth row or the twentieth dimple of a row: ignored.
        if (row >= kMaxRows || dimple >= kMaxDimples)
            continue;
        // The character is first matched against the key's base labels within the row's depth
        // count, then read as a digit 1..depths. Anything else stores 0, which DepthIndex reads as
        // no depth.
        const int depths = RowDepths(row);
        int v = 0;
        for (int i = 0; i < depths; ++i) {
            if (m_szDepthLabels[static_cast<size_t>(i)] == ch.unicode()) {
                v = i + 1;
                break;
            }
        }
        if (v == 0 && ch >= u'1' && ch.unicode() <= u'0' + depths)
            v = ch.unicode() - u'0';
        m_dDimpleBitting[static_cast<size_t>(row)][static_cast<size_t>(dimple)] = v;
        ++dimple;
    }
}

// As SetCode reads it: a label among the row's depths, or the digit of one.
bool CKeyDimple::TakesBittingCharacter(int position, QChar ch) const
{
    // '_' and 'X' are taken everywhere, even at a position in no row.
    if (ch == u'_' || ch == u'X')
        return true;
    const int row = RowOfPosition(position);
    if (row < 0)
        return false;
    const int depths = RowDepths(row);
    for (int i = 0; i < depths; ++i)
        if (m_szDepthLabels[static_cast<size_t>(i)] == ch.unicode())
            return true;
    return ch >= u'1' && ch.unicode() <= u'0' + depths;
}

// Rows are joined by '-' as RowOfPosition counts them; BittingLabel gives each depth number its
// label or '_'.
QString CKeyDimple::BittingText() const
{
    QString text;
    for (int r = 0; r < Rows(); ++r) {
        if (r > 0)
            text += u'-';
        for (int j = 0; j < Dimples(r); ++j)
            text += BittingLabel(m_dDimpleBitting[static_cast<size_t>(r)][static_cast<size_t>(j)], RowDepths(r));
    }
    return text;
}

// There is one 'A' per dimple and a '-' between rows: rows of 3 and 2 give "AAA-AA".
QString CKeyDimple::GetCode() const
{
    QString mask;
    for (int r = 0; r < Rows(); ++r) {
        if (r > 0)
            mask += u'-';
        mask += QString(Dimples(r), u'A');
    }
    return mask;
}

// Tip-aligned keys run from the head at -(L+H) to a tip at 0 with 0.5 mm corners. Shoulder-aligned
// keys draw a head 2 mm wider on each side and then the blade out to L.
void CKeyDimple::DrawBlade(CInterfaceDC& dc)
{
    const QPen oldPen = dc.SelectPen(QPen(QColor(96, 96, 96), 3, Qt::SolidLine));
    const bool tip = m_nAlignment == 1;
    const double w = m_dBladeWidth;
    const double L = GetBladeLength();
    const double H = GetHeadMargin();
    if (tip) {
        dc.MoveToMm(-(L + H), -w / 2);
        dc.LineToMm(-0.5, -w / 2);
        dc.LineToMm(0, 0.5 - w / 2);
        dc.LineToMm(0, w / 2 - 0.5);
        dc.LineToMm(-0.5, w / 2);
        dc.LineToMm(-(L + H), w / 2);
    } else {
        dc.MoveToMm(-H, -w / 2 - 2);
        dc.LineToMm(0, -w / 2 - 2);
        dc.LineToMm(0, -w / 2);
        dc.LineToMm(L - 0.5, -w / 2);
        dc.LineToMm(L, 0.5 - w / 2);
        dc.LineToMm(L, w / 2 - 0.5);
        dc.LineToMm(L - 0.5, w / 2);
        dc.LineToMm(0, w / 2);
        dc.LineToMm(0, w / 2 + 2);
        dc.LineToMm(-H, w / 2 + 2);
    }

    // Dimples are drawn as filled discs without an outline.
    dc.SelectPen(QPen(Qt::NoPen));
    const QBrush oldBrush = dc.SelectBrush(QBrush(QColor(255, 0, 0)));
    const double s = tip ? -1.0 : 1.0;
    for (int r = 0; r < Rows(); ++r) {
        const auto row = static_cast<size_t>(r);
        for (int j = 0; j < Dimples(r); ++j) {
            const auto dimple = static_cast<size_t>(j);
            const double x = s * m_dDimplePos[row][dimple];
            // A row's y is measured from the blade edge at -w/2.
            const double y = m_dRowY[row] - w / 2;
            const int k = DepthIndex(m_dDimpleBitting[row][dimple]);
            // A depth index beyond the row's table draws nothing; no depth draws a grey 1 mm
            // square.
            if (k >= 0 && k < RowDepths(r)) {
                // The cone's opening at the blade's face, at least a dot.
                const double radius = std::max(
                    (m_dThickness - m_dRowDepth[row][static_cast<size_t>(k)]) * std::tan(0.7853981633974483) + 0.7,
                    0.2);
                dc.DrawEllipse(CRectD(x - radius, x + radius, y - radius, y + radius));
            } else if (k < 0) {
                dc.FillRectMm(CRectD(x - 0.5, x + 0.5, y - 0.5, y + 0.5), QColor(176, 176, 176));
            }
        }
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

bool CKeyDimple::DrawCutPath(CInterfaceDC& dc)
{
    // With no rows there is nothing to cut, which counts as success.
    if (dc.IsPrinting() || Rows() == 0)
        return true;
    const double step = dc.m_dPassStep;
    // A step that is not above 0 never reaches the target depth, nor does a
    // key of no real size.
    if (!vm::IsPathBounded(*this, step, dc.m_dCutterDiameter))
        return false;
    const double R = dc.m_dCutterDiameter / 2;
    const double w = m_dBladeWidth;
    // The fields are the centre (x, y), the final depth (target), the radius the cutter centre
    // reaches (e), which is the dimple radius less the cutter radius and never below 0, and half
    // the slot length (half). A dimple is round when its length is 0.
    struct Dimple {
        double x, y, target, e, half;
        bool round;
    };
    std::vector<Dimple> dimples;
    // All dimples are gathered and checked before any is drawn, so a bad value fails the path
    // before any of it is drawn.
    for (int r = 0; r < Rows(); ++r) {
        const auto row = static_cast<size_t>(r);
        for (int j = 0; j < Dimples(r); ++j) {
            const auto dimple = static_cast<size_t>(j);
            const int k = DepthIndex(m_dDimpleBitting[row][dimple]);
            if (k < 0 || k >= RowDepths(r))
                continue;
            // The job's origin and factors place the path on the machine,
            // so both alignments draw the same centre.
            const double length = m_dDimpleLength[row][dimple];
            const Dimple d{m_dDimplePos[row][dimple], m_dRowY[row] - w / 2, m_dRowDepth[row][static_cast<size_t>(k)],
                           std::max(m_dDimpleDiameter[row][dimple] / 2 - R, 0.0), length / 2, length == 0.0};
            // Levels and rings towards a bound that is no number or infinite
            // never end either.
            if (!std::isfinite(m_dThickness) || !std::isfinite(d.target) || !std::isfinite(d.e))
                return false;
            dimples.push_back(d);
        }
    }

    for (const Dimple& d : dimples) {
        const double x = d.x, y = d.y;
        dc.TravelToMm(x, y);
        double z = m_dThickness;
        // Depth steps down from the thickness and the last level is clamped to the target:
        // thickness 3, step 0.4 and target 1.9 give 2.6, 2.2, 1.9.
        for (bool lastLevel = false; !lastLevel;) {
            z -= step;
            if (z <= d.target) {
                z = d.target;
                lastLevel = true;
            }
            dc.SetDepth(z);
            // Each level starts with a slow plunge at the centre and a pause before cutting
            // sideways.
            dc.SetSlowFeed(true);
            dc.LineToMm(x, y);
            dc.Delay(250);
            dc.SetSlowFeed(false);

            double q = 0.0;
            // Rings widen by step up to e. When e is 0, q clamps to 0 on the first pass, so a
            // single ring of radius 0 is drawn.
            for (bool lastRing = false; !lastRing;) {
                q += step;
                if (q >= d.e) {
                    q = d.e;
                    lastRing = true;
                }
                // A round dimple is a circle of radius q. A long one is a stadium: two straight
                // sides with a half-circle arc at each end.
                if (d.round) {
                    dc.LineToMm(x + q, y);
                    dc.DrawEllipse(CRectD(x - q, x + q, y - q, y + q));
                    continue;
                }
                const double right = x + d.half, left = x - d.half;
                dc.LineToMm(x, y + q);
                dc.LineToMm(right, y + q);
                dc.DrawArc(CRectD(right - q, right + q, y - q, y + q), right, y + q, right, y - q);
                dc.LineToMm(left, y - q);
                dc.DrawArc(CRectD(left - q, left + q, y - q, y + q), left, y - q, left, y + q);
                dc.LineToMm(x, y + q);
            }
            // The cutter goes back to the centre before the next, deeper level.
            dc.LineToMm(x, y);
        }
    }
    return true;
}
