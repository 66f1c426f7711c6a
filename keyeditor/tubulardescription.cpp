/*
 * Edits a tubular key on one page and draws its face and depths from the page's whole-number
 * fields. OnInitDialog converts the key into hundredths of a millimetre and tenths of a degree.
 * Change notifications pull the fields back with UpdateData and repaint. PaintDrawings draws the
 * face view and the depth view into two placeholder areas. OnOK converts the members back into the
 * key.
 */
#include "keyeditor/tubulardescription.h"

#include "framework/dataexchange.h"
#include "framework/fonts.h"
#include "keyeditor/editorunits.h"
#include "keyeditor/spinbuddy.h"
#include "keyeditor/valuefields.h"
#include "keymodel/key.h"
#include "widgets/fitdrawing.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

constexpr QColor kGrey(128, 128, 128);
constexpr QColor kRed(255, 0, 0);
// The drawings are made at 10 and 20 pixels a millimetre for the desktop
// page's areas (82 x 80 dialog units); smaller areas get them scaled down.
constexpr QSize kDrawingArea(123, 130);

// Where the depths' numbers stand: each at its line's height where there is
// room, those of depths too close to read apart moved apart by the least
// that keeps `height` between them, all between `top` and `bottom`.
std::vector<int> TubularNumberHeights(const std::vector<int>& lines, int height, int top, int bottom)
{
    // Indices are sorted by line height; the stable sort keeps equal heights in their given order.
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lines[a] < lines[b]; });
    std::vector<int> at(lines.size());
    // Downward pass: each number sits at its line or one text height below the previous number,
    // whichever is lower, starting half a height below `top`.
    int next = top + height / 2;
    for (size_t i : order) {
        at[i] = std::max(lines[i], next);
        next = at[i] + height;
    }
    // Upward pass from `bottom`: numbers pushed past the bottom are drawn back up. For example,
    // lines {50, 52, 100} with height 10, top 0 and bottom 200 give {50, 60, 100}.
    int last = bottom - height / 2;
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        at[*i] = std::min(at[*i], last);
        last = at[*i] - height;
    }
    return at;
}

} // namespace

// Thickness and cut depth are not drawn, so they get no change handler. Count changes also show or
// hide the value fields.
CTubularKeyDescription::CTubularKeyDescription(CKey* key) : vm::PropertyPage(IDD), m_pKey(key)
{
    OnNotify(IDC_ANGLES, vm::Notify::Change, [this] { OnCountChanged(); });
    OnNotify(IDC_DEPTHS, vm::Notify::Change, [this] { OnCountChanged(); });
    for (int id : vm::kSpaceFields)
        OnNotify(id, vm::Notify::Change, [this] { OnValueChanged(); });
    for (int id : vm::kDepthFields)
        OnNotify(id, vm::Notify::Change, [this] { OnValueChanged(); });
    OnNotify(IDC_DIAMETER, vm::Notify::Change, [this] { OnValueChanged(); });
}

void CTubularKeyDescription::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, IDC_ANGLES, m_nAngles);
    // All eight fields of each kind are exchanged whatever the counts, so hidden values are kept
    // too.
    for (size_t k = 0; k < 8; ++k)
        vm::DDX_Text(dx, vm::kSpaceFields[k], m_nAngleValues[k]);
    vm::DDX_Text(dx, IDC_DEPTHS, m_nDepths);
    for (size_t k = 0; k < 8; ++k)
        vm::DDX_Text(dx, vm::kDepthFields[k], m_nDepthValues[k]);
    vm::DDX_Text(dx, IDC_DIAMETER, m_nDiameter);
    vm::DDX_Text(dx, IDC_THICKNESS, m_nThickness);
    vm::DDX_Text(dx, IDC_CUT_DEPTH, m_nCutDepth);
}

bool CTubularKeyDescription::OnInitDialog()
{
    m_nDiameter = vm::ToHundredths(m_pKey->m_dBladeWidth);
    m_nThickness = vm::ToHundredths(m_pKey->m_dThickness);
    m_nCutDepth = vm::ToHundredths(m_pKey->m_dCuttingDepth);
    m_nAngles = m_pKey->m_nCutCount;
    m_nDepths = m_pKey->m_nDepthCount;
    for (size_t k = 0; k < 8; ++k) {
        m_nAngleValues[k] = vm::ToTenths(m_pKey->m_dPositionA[k]);
        m_nDepthValues[k] = vm::ToHundredths(m_pKey->m_dDepthA[k]);
    }
    // Change notifications that arrive during the base initialisation are ignored, so the
    // handlers' UpdateData does not run on a half-filled page.
    m_bBusy = true;
    vm::PropertyPage::OnInitDialog();
    m_bBusy = false;
    // The ranges are in the fields' units: 1 to 8 entries, a diameter of 1.00 to 20.00 mm, and a
    // thickness and cut depth of 0.10 to 2.00 mm.
    vm::AttachSpin(*this, IDC_ANGLES_SPIN, IDC_ANGLES, 1, 8);
    vm::AttachSpin(*this, IDC_DEPTHS_SPIN, IDC_DEPTHS, 1, 8);
    vm::AttachSpin(*this, IDC_DIAMETER_SPIN, IDC_DIAMETER, 100, 2000);
    vm::AttachSpin(*this, IDC_THICKNESS_SPIN, IDC_THICKNESS, 10, 200);
    vm::AttachSpin(*this, IDC_CUT_DEPTH_SPIN, IDC_CUT_DEPTH, 10, 200);
    ShowFields();
    update();
    return true;
}

void CTubularKeyDescription::ShowFields()
{
    vm::ShowValueFields(*this, vm::kSpaceFields, vm::kSpaceLabels, m_nAngles);
    vm::ShowValueFields(*this, vm::kDepthFields, vm::kDepthLabels, m_nDepths);
}

void CTubularKeyDescription::OnCountChanged()
{
    // If a field does not convert, UpdateData fails and nothing is redrawn.
    if (m_bBusy || !UpdateData(true))
        return;
    ShowFields();
    update();
}

void CTubularKeyDescription::OnValueChanged()
{
    if (m_bBusy || !UpdateData(true))
        return;
    update();
}

void CTubularKeyDescription::paintEvent(QPaintEvent* event)
{
    // The base paints first; the drawings go over it.
    vm::PropertyPage::paintEvent(event);
    QPainter painter(this);
    PaintDrawings(painter);
}

void CTubularKeyDescription::PaintDrawings(QPainter& painter) const
{
    const QWidget* faceArea = item(IDC_FACE_AREA);
    const QWidget* depthArea = item(IDC_DEPTH_AREA);
    // If either area is missing, neither drawing is made.
    if (!faceArea || !depthArea)
        return;
    const QRect drawn(QPoint(0, 0), kDrawingArea);

    painter.save();
    painter.setClipRect(faceArea->geometry());
    painter.fillRect(faceArea->geometry(), Qt::white);
    vm::FitDrawing(painter, faceArea->geometry(), kDrawingArea);
    const int cx = drawn.width() / 2;
    const int cy = drawn.height() / 2;
    // Hundredths of a millimetre, halved for the radius and drawn at 10 units per mm. For example,
    // 1000 (10.00 mm) gives r = 50 in the 123-wide drawing.
    const int r = m_nDiameter / 20;
    painter.setPen(QPen(kGrey, 5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(QPoint(cx - r, cy - r), QPoint(cx + r, cy + r)));
    // A grey tab on the circle's right side, where angle zero points.
    painter.fillRect(QRect(QPoint(cx + r - 5, cy - 4), QPoint(cx + r + 10, cy + 4)), kGrey);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRed);
    // The count is bounded to 0–8 so it never indexes past the eight values.
    for (int i = 0; i < qBound(0, m_nAngles, 8); ++i) {
        // Tenths of a degree become degrees, then radians by the same factor TubularWalls uses.
        // Because y grows downwards, growing angles turn clockwise on screen.
        const double a = (m_nAngleValues[static_cast<size_t>(i)] / 10.0) * 0.01745328888888889;
        const int x = cx + vm::ToEditorUnits(std::cos(a) * r, 1.0);
        const int y = cy + vm::ToEditorUnits(std::sin(a) * r, 1.0);
        painter.drawEllipse(QRect(QPoint(x - 7, y - 7), QPoint(x + 7, y + 7)));
    }
    painter.restore();

    painter.save();
    const QRect area = depthArea->geometry();
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    // An area wider than the drawing's shape, as the handheld's, gets the
    // drawing at its height and the width to the sides for the numbers.
    const double fit = std::min(1.0, area.height() / double(kDrawingArea.height()));
    // For example, a 246 x 130 area gives fit 1 and a frame 246 wide; a 61 x 65 area gives fit 0.5
    // and keeps the width of 123.
    const QRect frame(0, 0, std::max(kDrawingArea.width(), static_cast<int>(area.width() / fit)), kDrawingArea.height());
    const double scale = vm::FitDrawing(painter, area, frame.size());
    const int bx = frame.width() / 2;
    // The bar sits off centre (from 20 left to 50 right of the middle), leaving the wider margin
    // on the left for the numbers.
    const QRect bar(QPoint(bx - 20, frame.top() + 25), QPoint(bx + 50, frame.bottom() - 8));
    painter.fillRect(bar, kGrey);
    painter.setBrush(Qt::NoBrush);
    QFont font = vm::GuiFont(11);
    // The pixel size follows the scale FitDrawing returned, so the text's size follows the fit.
    font.setPixelSize(static_cast<int>(std::ceil(vm::ReadablePixels(11, scale))));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int height = metrics.height();
    const int count = qBound(0, m_nDepths, 8);
    std::vector<int> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(bar.top() + m_nDepthValues[static_cast<size_t>(i)] / 5);
    // The numbers stand left of the bar; where a column cannot hold them
    // all, every other one (from the top down) stands right of it.
    const bool twoSides = count * height > frame.height();
    std::vector<size_t> byHeight(lines.size());
    std::iota(byHeight.begin(), byHeight.end(), size_t{0});
    // Sides alternate by height on the drawing, not by depth number.
    std::stable_sort(byHeight.begin(), byHeight.end(), [&](size_t a, size_t b) { return lines[a] < lines[b]; });
    std::vector<bool> right(lines.size(), false);
    for (size_t k = 0; k < byHeight.size(); ++k)
        right[byHeight[k]] = twoSides && k % 2 == 1;
    std::vector<int> numbers(lines.size());
    for (bool side : {false, true}) {
        std::vector<size_t> which;
        std::vector<int> wanted;
        for (size_t i = 0; i < lines.size(); ++i)
            if (right[i] == side) {
                which.push_back(i);
                wanted.push_back(lines[i]);
            }
        // Each side is placed on its own, so numbers only avoid those on the same side.
        const std::vector<int> placed = TubularNumberHeights(wanted, height, frame.top(), frame.bottom());
        for (size_t k = 0; k < which.size(); ++k)
            numbers[which[k]] = placed[k];
    }
    constexpr int kNumberBox = 60;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int y = lines[i];
        painter.setPen(QPen(kRed, 3, Qt::DotLine));
        painter.drawLine(bar.left(), y, bar.right(), y);
        const QString text = QStringLiteral("%1:").arg(i + 1);
        // Boxes are at least 16 units tall, even for small fonts.
        const int half = std::max(8, (height + 1) / 2);
        const QRect box = right[i] ? QRect(bar.right() + 1, numbers[i] - half, kNumberBox, 2 * half)
                                   : QRect(bar.left() - kNumberBox, numbers[i] - half, kNumberBox, 2 * half);
        // A number moved off its line is led to it, clear of the numbers.
        if (numbers[i] != y) {
            // The leader stops half the text's width plus 3 from the box's centre, just short of
            // the text.
            const int reach = metrics.horizontalAdvance(text) / 2 + 3;
            painter.setPen(QPen(kGrey, 1));
            if (right[i])
                painter.drawLine(bar.right() + 2, y, box.center().x() - reach, numbers[i]);
            else
                painter.drawLine(box.center().x() + reach, numbers[i], bar.left() - 2, y);
        }
        painter.setPen(kRed);
        painter.drawText(box, Qt::AlignCenter, text);
    }
    painter.restore();
}

void CTubularKeyDescription::OnOK()
{
    m_pKey->m_dBladeWidth = vm::FromHundredths(m_nDiameter);
    m_pKey->m_dThickness = vm::FromHundredths(m_nThickness);
    m_pKey->m_dCuttingDepth = vm::FromHundredths(m_nCutDepth);
    // The page has no groove field, so the groove width is set to 4.0 mm every time.
    m_pKey->m_dGrooveWidth = 4.0;
    // Counts are bounded by the key's own limits; all eight values are written whatever the
    // counts.
    m_pKey->m_nCutCount = qBound(0, m_nAngles, CKey::kMaxCuts);
    for (size_t k = 0; k < 8; ++k)
        m_pKey->m_dPositionA[k] = vm::FromTenths(m_nAngleValues[k]);
    m_pKey->m_nDepthCount = qBound(0, m_nDepths, CKey::kMaxDepths);
    for (size_t k = 0; k < 8; ++k)
        m_pKey->m_dDepthA[k] = vm::FromHundredths(m_nDepthValues[k]);
    m_pKey->m_nAlignment = -1;
}
