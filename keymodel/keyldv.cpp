/*
 * Turns a key code into pairs of mirrored and coded depth numbers, draws both half-profiles with
 * their labels and a thumbnail, and lays out the cutter path. Only side A's tables are read. The
 * path's levels and the labels' vertical place both start from OuterDepth, the shallower end of
 * the depth table. DrawThumbnail sets the drawing origin first, then calls DrawDepthLines,
 * DrawBlade and DrawStopMarks, which draw relative to it.
 */
#include "keymodel/keyldv.h"

#include "keymodel/interfacedc.h"
#include "keymodel/keyfonts.h"
#include "keymodel/keytext.h"
#include "keymodel/pathbounds.h"
#include "platform/cnumber.h"

#include <algorithm>
#include <cmath>
#include <vector>

using vm::CFormat;

namespace {

// Scaled sizes and rounded values pass through here, so a huge scale or position saturates instead
// of overflowing int.
int LdvT(double v) { return vm::SaturateToInt(v); }

} // namespace

CKeyLDV::CKeyLDV() { m_nType = TypeLDV; }

CKeyLDV::~CKeyLDV() = default;

int CKeyLDV::Cuts() const { return std::clamp<int>(m_nCutCount, 0, kMaxCuts); }

double CKeyLDV::OuterDepth() const
{
    // The count is clamped so that 0, or a count beyond the table, still reads inside it; with one
    // depth both reads are the same entry.
    const int n = std::clamp<int>(m_nDepthCount, 1, kMaxDepths);
    return std::max(m_dDepthA[0], m_dDepthA[static_cast<size_t>(n - 1)]);
}

QString CKeyLDV::TranslateKeyCode(const QString& code) const
{
    if (code.isEmpty())
        return {};
    // Character by character, so the length stays what was typed.
    QString text = code;
    for (QChar& ch : text)
        ch = ch.toUpper();
    // A code one longer than half the cut count must carry a leading C, which is dropped: with 8
    // cuts "C1234" becomes "1234" and "X1234" is refused. Codes of other lengths are taken as they
    // are.
    if (text.size() == m_nCutCount / 2 + 1) {
        if (!text.startsWith(u'C'))
            return {};
        text.remove(0, 1);
    }
    QString bitting;
    for (const QChar ch : text) {
        // Each code digit b gives the pair n + 1 - b, then b, where n is the depth count; with 4
        // depths "13" becomes "4123".
        const auto mirrored = static_cast<char16_t>(m_nDepthCount + 1 - (ch.unicode() - u'0') + u'0');
        bitting += QChar(mirrored);
        bitting += ch;
    }
    return bitting;
}

bool CKeyLDV::HasSecondStep() const { return true; }

bool CKeyLDV::DrawCutPath(CInterfaceDC& dc)
{
    const double q = dc.m_dPassStep;
    // A step that is not above 0 never ends the levels or the strokes, nor
    // does a key of no real size; a key without depths has no outer depth to
    // start from.
    if (!vm::IsPathBounded(*this, q, dc.m_dCutterDiameter) || m_nDepthCount < 1)
        return false;
    const double R = dc.m_dCutterDiameter / 2;
    const double w = m_dBladeWidth;
    const double s = m_nAlignment == 1 ? -1.0 : 1.0;
    // Each stroke crosses the whole blade, from 2 mm beyond the cutter's radius on one side to 0.1
    // mm beyond it on the other.
    const double entry = w / 2 + R + 2.0;
    const double far = -(w / 2 + R + 0.1);
    const double outer = OuterDepth();
    struct Cut {
        double x1, x2, depth;
    };
    std::vector<Cut> cuts;
    for (int i = 0; i < Cuts(); ++i) {
        const double b = m_dBittingA[static_cast<size_t>(i)];
        // Depth number 0 is no cut.
        if (b == 0.0)
            continue;
        const double x = s * m_dPositionA[static_cast<size_t>(i)];
        const double a = m_dWidthA[static_cast<size_t>(i)];
        // The cutter centre stays a radius inside each end of the cut; a cut narrower than the
        // cutter's diameter becomes one stroke at its centre.
        Cut cut{x - a / 2 + R, x + a / 2 - R, InterpolateDepth('A', b)};
        if (cut.x2 < cut.x1)
            cut.x1 = cut.x2 = x;
        // Levels or strokes towards a bound that is no number or infinite
        // never end either.
        if (!std::isfinite(outer) || !std::isfinite(cut.depth) || !std::isfinite(cut.x1) || !std::isfinite(cut.x2))
            return false;
        cuts.push_back(cut);
    }

    bool first = true;
    for (const Cut& cut : cuts) {
        const double x1 = cut.x1, x2 = cut.x2, d = cut.depth;
        if (first) {
            dc.SetFastFeed(true);
            // Only the first cut starts with a fast travel in; later cuts start from where the
            // previous one left the cutter, on the entry line.
            dc.TravelToMm(x1, 100.0);
            dc.TravelToMm(x1, 8.0);
            dc.SetFastFeed(false);
            first = false;
        }
        bool towardFar = true;
        // Levels step down by the pass step from the outer depth and end exactly on the cut's
        // depth: with outer 3.0, step 0.25 and depth 2.4 they are 2.75, 2.5 and 2.4.
        double z = outer;
        for (bool lastLevel = false; !lastLevel;) {
            z -= q;
            if (z <= d) {
                z = d;
                lastLevel = true;
            }
            dc.SetDepth(-z);
            double xk = x1;
            // Strokes step along by the pass step, and the last lands on x2: with x1 1.0, x2 1.5
            // and step 0.3 they are at 1.0, 1.3 and 1.5. Each stroke runs opposite to the one
            // before it, also from one level to the next.
            for (bool lastStroke = false; !lastStroke; xk += q) {
                if (xk >= x2) {
                    xk = x2;
                    lastStroke = true;
                }
                dc.LineToMm(xk, towardFar ? entry : far);
                dc.LineToMm(xk, towardFar ? far : entry);
                towardFar = !towardFar;
            }
        }
        // The cutter ends every cut on the entry line.
        if (!towardFar) {
            dc.SetFastFeed(true);
            dc.LineToMm(x2, entry);
            dc.SetFastFeed(false);
        }
    }
    return false;
}

void CKeyLDV::DrawBlade(CInterfaceDC& dc)
{
    const QPen oldPen = dc.SelectPen(QPen(QColor(96, 96, 96), 2, Qt::SolidLine));
    const int c = Cuts();
    const int n = m_nDepthCount;
    const double s = m_nAlignment == 1 ? -1.0 : 1.0;
    const auto p = [&](int i) { return m_dPositionA[static_cast<size_t>(i)]; };
    const auto spacing = [&](int i) {
        // A cut is drawn no wider than its gap to a neighbouring cut: the next one for the first
        // cut, the previous one for the others.
        const double gap = i == 0 ? std::abs(p(0) - p(1)) : std::abs(p(i) - p(i - 1));
        return std::min(m_dWidthA[static_cast<size_t>(i)], gap);
    };
    // Without cuts or depths the blade is drawn blank.
    const bool cuts = c > 0 && n >= 1;
    for (const double h : {-1.0, 1.0}) {
        dc.MoveToMm(-25.0, 2.2 * h);
        if (cuts) {
            dc.LineToMm(s * (p(0) + spacing(0) / 2), 2.2 * h);
            for (int i = 0; i < c; ++i) {
                const double b = m_dBittingA[static_cast<size_t>(i)];
                // The h = -1 half draws the depth number as it is and the h = 1 half its mirror n
                // - b + 1; each cut's dimensions are drawn once per half.
                const double e = h < 0 ? b : n - b + 1;
                const double y = h * InterpolateDepth('A', e);
                DrawDimensions(dc, i, b, s * p(i), 'A');
                const double o = spacing(i);
                dc.LineToMm(s * p(i) - o / 2, y);
                dc.LineToMm(s * p(i) + o / 2, y);
            }
            dc.LineToMm(s * p(c - 1) + spacing(c - 1) / 2, 2.2 * h);
        }
        dc.LineToMm(0, 2.2 * h);
    }
    dc.SelectPen(oldPen);
}

void CKeyLDV::DrawDimensions(CInterfaceDC& dc, int index, double n, double xMm, int /*side*/)
{
    // Nothing is drawn for an index outside the tables, or for a key without depths, which has no
    // outer depth to place the labels from.
    if (index < 0 || index >= kMaxCuts || m_nDepthCount < 1)
        return;
    const double k = dc.m_dScale;
    const int X = LdvT(xMm * k + 0.5);
    const int Y = LdvT(k * OuterDepth() + 0.5);
    const int align = Qt::AlignHCenter | Qt::TextSingleLine;
    const QFont labelFont = vm::KeyFont(QStringLiteral("Arial Black"), LdvT(3 * k), 700);
    const QColor labelColour = index % 2 == 0 ? QColor(0, 128, 255) : QColor(64, 64, 64);
    const QString position = CFormat("%d", LdvT(m_dPositionA[static_cast<size_t>(index)] * 100 + 0.5));
    const QString number = CFormat("%d", index + 1);
    const QFont positionFont = vm::KeyFont(QStringLiteral("Arial"), LdvT(1.5 * k), 400);
    const QFont numberFont = vm::KeyFont(QStringLiteral("Arial"), LdvT(2 * k), 400);
    // A stack holds the label, then the position (not for system files), then the cut number, each
    // line moved by 2.5 and then 1.5 scaled millimetres in dir. A depth number of 0 shows a red X.
    // The boxes reach 10000 pixels either side of X, so each line centres on the cut without
    // clipping.
    auto stack = [&](double label, int top, int bottom, int flags, int dir) {
        auto box = [&] { return vm::BoxRect(X - 10000, top, X + 10000, bottom); };
        if (n != 0)
            vm::DrawKeyText(dc, FormatDepth(label), box(), flags, labelFont, labelColour);
        else
            vm::DrawKeyText(dc, QStringLiteral("X"), box(), flags, labelFont, QColor(255, 0, 0));
        top += dir * LdvT(2.5 * k);
        bottom += dir * LdvT(2.5 * k);
        if (!m_bSystemFile)
            vm::DrawKeyText(dc, position, box(), flags, positionFont, QColor(0, 0, 255));
        top += dir * LdvT(1.5 * k);
        bottom += dir * LdvT(1.5 * k);
        vm::DrawKeyText(dc, number, box(), flags, numberFont, QColor(255, 0, 0));
    };
    // Above: the bitting as it is; below: mirrored, as the second step cuts.
    stack(n, -Y - 10000, -Y + LdvT(-0.5 * k), align | Qt::AlignBottom, -1);
    stack(m_nDepthCount - n + 1, Y - LdvT(-0.3 * k), Y + 10000, align | Qt::AlignTop, 1);
}

void CKeyLDV::DrawThumbnail(CInterfaceDC& dc, int left, int top, int right, int bottom)
{
    const QFont font = vm::DefaultGuiFont(LdvT(3 * dc.m_dScale), 700);
    const QFont oldFont = dc.SelectFont(font);
    // The name's box is inset by a fifth of the width on each side and is one text line high,
    // measured in the same font.
    const int g = LdvT((right - left) / 5.0);
    const int height = dc.GetTextExtent(m_strName).height();
    dc.SelectFont(oldFont);
    vm::DrawKeyText(dc, m_strName, vm::BoxRect(left + g, top + 4, right - g, top + 4 + height),
                    (m_nAlignment == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom | Qt::TextSingleLine,
                    font, QColor(255, 0, 0));

    // The origin goes 10 pixels in from the left for alignment 0, from the right for alignment 1,
    // and to the centre otherwise; vertically it goes to the middle.
    const int x = m_nAlignment == 0 ? left + 10 : m_nAlignment == 1 ? right - 10 : LdvT((left + right) / 2.0);
    dc.m_ptOrigin = QPoint(x, LdvT((top + bottom) / 2.0));
    DrawDepthLines(dc);
    DrawBlade(dc);
    DrawStopMarks(dc);
}
