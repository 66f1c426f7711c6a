/*
 * Finds the largest scale for a key's picture or thumbnail by drawing into a PaintRecorder instead
 * of a screen and measuring where each drawn item lands. Painted builds a fresh CInterfaceDC at a
 * trial scale, copying only the drawing settings from the caller's, and runs one drawing callback
 * into it. Both fit functions step the scale down from the requested one by kStep, and stop at the
 * first scale whose measured boxes pass their rules.
 */
#include "keymodel/keypicturefit.h"

#include "keymodel/interfacedc.h"
#include "keymodel/key.h"
#include "keymodel/paintrecorder.h"

#include <QPainter>

#include <algorithm>
#include <functional>
#include <vector>

namespace vm {
namespace {

// With a start of 5 and least 4 the scales tried are 5, 4.75, 4.5 and 4.25. Scale 4 is not above
// least, so it is never measured, only returned.
constexpr double kStep = 0.25;

// Where a part of the picture lands, measured by drawing it.
std::vector<PaintedItem> Painted(const CInterfaceDC& settings, double scale,
                                 const std::function<void(CInterfaceDC&)>& draw)
{
    PaintRecorder recorder;
    {
        // The inner block ends the painter and the device context before the recorded items are
        // moved out.
        QPainter painter(&recorder);
        CInterfaceDC dc(&painter);
        dc.m_dScale = scale;
        dc.m_dCutterDiameter = settings.m_dCutterDiameter;
        dc.m_dPassStep = settings.m_dPassStep;
        dc.m_bDrawDimensions = settings.m_bDrawDimensions;
        dc.m_bCutTip = settings.m_bCutTip;
        dc.m_bShowCutPath = settings.m_bShowCutPath;
        draw(dc);
        // Detached before the painter it was built on is destroyed at the end of the block.
        dc.Detach();
    }
    return std::move(recorder.items);
}

QRect Bounds(const CInterfaceDC& settings, double scale, const std::function<void(CInterfaceDC&)>& draw)
{
    PaintRecorder recorder;
    // Only the recorder's Bounds is used here: the union of everything drawn.
    recorder.items = Painted(settings, scale, draw);
    return recorder.Bounds();
}

} // namespace

double FitKeyPictureScale(CKey& key, const CInterfaceDC& settings, const QRect& rect, double least)
{
    // r and b lie one past the rectangle, as BoxRect expects: rect (10, 20, 100×50) gives r = 110
    // and b = 70.
    const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
    for (double scale = settings.m_dScale; scale > least; scale -= kStep) {
        // Each part is measured alone, so that the caption's box and the figure's box can be
        // compared.
        const QRect frame = Bounds(settings, scale, [&](CInterfaceDC& dc) { key.DrawFrame(dc, l, t, r, b); });
        const QRect caption = Bounds(settings, scale, [&](CInterfaceDC& dc) { key.DrawCaption(dc, l, t, r, b); });
        const QRect figure = Bounds(settings, scale, [&](CInterfaceDC& dc) {
            key.DrawFigure(dc, l, t, r, b);
            if (dc.m_bShowCutPath)
                key.DrawCutPath(dc);
        });
        // Across, the key starts where its alignment puts it, whatever it
        // leaves out beyond the frame's edge there; it has to fit its length.
        if (caption.width() <= frame.width() &&
            (figure.isEmpty() || (figure.top() > caption.bottom() && figure.bottom() <= frame.bottom() &&
                                  figure.width() <= frame.width())))
            return scale;
    }
    // Reached only when no scale above least fits.
    return least;
}

double FitKeyThumbnailScale(CKey& key, const CInterfaceDC& settings, const QRect& rect, const QRect& shown,
                            double least)
{
    const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
    // Widened by one pixel on each side, so an item that touches shown's edge still counts as
    // inside: shown (0, 0, 100×40) gives room from (−1, −1) to (101, 41).
    const QRectF room = QRectF(shown).adjusted(-1, -1, 1, 1);
    for (double scale = settings.m_dScale; scale > least; scale -= kStep) {
        const std::vector<PaintedItem> items =
            Painted(settings, scale, [&](CInterfaceDC& dc) { key.DrawThumbnail(dc, l, t, r, b); });
        // The name is found by its text. When nothing drawn carries that text, only containment is
        // checked.
        const auto name = std::find_if(items.begin(), items.end(),
                                       [&](const PaintedItem& p) { return p.text == key.m_strName; });
        bool fits = true;
        for (auto p = items.begin(); fits && p != items.end(); ++p) {
            // Corners, not the rectangle: a line's has no height or width.
            const QRectF covers = p->text.isEmpty() ? p->rect : p->ink;
            fits = room.contains(covers.topLeft()) && room.contains(covers.bottomRight());
            // A frame round the whole thumbnail holds the name too.
            const bool holdsName = name != items.end() && p->text.isEmpty() && p->rect.contains(name->ink);
            // Every item other than the name, and other than a frame that encloses the name, must
            // not overlap the name's ink.
            if (fits && name != items.end() && p != name && !holdsName)
                fits = !covers.intersects(name->ink);
        }
        if (fits)
            return scale;
    }
    return least;
}

} // namespace vm
