/*
 * Runs the level-by-level cut of a Tibbe key. Opening finds the first used level, sends a
 * positioning text and pauses behind a wait window; each start sends one level's pass once the
 * turn dialog is confirmed; the finished signal or the destructor sends the closing text once.
 * Painting draws, inside the drawing item, a fan of level markers and labels from one origin, the
 * current level's number where it overlaps nothing, and the key's side view below. Layout is done
 * in frame coordinates that FrameToClient fits into the item, and the frame's size depends on the
 * scale it is shown at, so ShownScale iterates to a settled value.
 */
#include "machine/dialogs/cuttibbedlg.h"

#include "framework/messagetexts.h"
#include "framework/dataexchange.h"
#include "framework/clickcounter.h"
#include "framework/fonts.h"
#include "framework/resource.h"
#include "widgets/fitdrawing.h"
#include "widgets/progressdlg.h"
#include "keymodel/camdc.h"
#include "keymodel/keypicturefit.h"
#include "keymodel/paintrecorder.h"
#include "keymodel/keytibbe.h"
#include "machine/dialogs/cutcommand.h"
#include "machine/dialogs/cutoptionlists.h"
#include "machine/dialogs/lengthfield.h"
#include "machine/link/machinesettings.h"
#include "machine/dialogs/tibbeangleposchangedlg.h"
#include "machine/jobs/cutterrefusal.h"
#include "machine/jobs/tibbejob.h"
#include "machine/dialogs/tibbevisedimensiondlg.h"
#include "machine/link/transmit.h"
#include "machine/link/voiceprompts.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Milliseconds the dialog pauses after the positioning text, with the wait window shown.
constexpr int kWaitMs = 5000;
// Turns the degrees a depth value holds into radians for the marker's place on the circle.
constexpr double kPi = 3.141592;
// Pixel heights of the level labels and of the current level's number, and
// the side view's pixels per millimetre.
constexpr int kLabelHeight = 11;
constexpr int kNumberHeight = 48;
constexpr double kSideViewScale = 8.0;
// The drawing is made for the desktop dialog's area (230 x 200 dialog
// units); a smaller area, as the handheld's, shows it scaled down whole.
constexpr QSize kDrawingArea(345, 353);
// Room between the levels' circle and the key below it, and round the key.
constexpr int kSideViewGap = 12;
// Room round the current level's number, so that it reads apart.
constexpr int kNumberRoom = 5;

// Clicks on the picture, counted across openings of the dialog.
vm::ClickCounter& TibbePictureClicks()
{
    static vm::ClickCounter clicks(CCutTibbeDlg::kServiceClicks);
    return clicks;
}

// The wait message's string id differs between the handheld and the desktop.
int WaitText() { return vm::IsHandheld() ? 191 : 212; }

// Upper-cased as the other jobs send it; a device path keeps its case.
QString Port() { return vm::FlatJobPortName(vm::ReadSettingText(vm::setting::Port, vm::ReadSite::TibbeJob)); }

// Rounds half up to a whole level number: a bitting of 2.5 gives 3, 2.4 gives 2.
int RoundedLevel(double bitting) { return static_cast<int>(std::floor(bitting + 0.5)); }

} // namespace

// The cutter and material lists are filled here, before OnInitDialog; the material index follows
// the order steel (0), brass (1), matching m_nMaterial.
CCutTibbeDlg::CCutTibbeDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    if (auto* c = itemAs<QComboBox>(IDC_CUTTER))
        c->addItems(vm::FlatCutterItems());
    if (auto* c = itemAs<QComboBox>(IDC_MATERIAL))
        c->addItems({vm::msg::Text(vm::msg::kSteel), vm::msg::Text(vm::msg::kBrass)});
    OnCommand(vm::IDOK, [this] { OnStartCut(); });
    OnCommand(IDC_PREV_STEP, [this] { OnPrevStep(); });
    OnCommand(IDC_NEXT_STEP, [this] { OnNextStep(); });
    OnCommand(IDC_VISE_DIMENSION, [this] { OnViseDimension(); });
    // The client's paint events and the picture's and hint's presses reach eventFilter through
    // this filter.
    Client()->installEventFilter(this);
    // Every way of closing ends in the dialog's finish.
    connect(this, &QDialog::finished, this, [this] { SendClosingText(); });
}

CCutTibbeDlg::~CCutTibbeDlg()
{
    // A dialog that opened (and so positioned the machine) always closes it.
    if (IsInitialized())
        SendClosingText();
}

void CCutTibbeDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_CBString(dx, IDC_CUTTER, m_strCutter);
    vm::DDX_CBIndex(dx, IDC_MATERIAL, m_nMaterial);
}

bool CCutTibbeDlg::OnInitDialog()
{
    // Settings are read before the base OnInitDialog so its data exchange shows them; the material
    // index is kept under the TibbeSpeed setting, both here and in OnStartCut.
    m_strCutter = vm::ReadSettingText(vm::setting::TibbeCutter, vm::ReadSite::TibbeJob);
    m_nMaterial = vm::ReadSettingInt(vm::setting::TibbeSpeed, vm::ReadSite::TibbeJob);
    vm::Dialog::OnInitDialog();

    CKeyTibbe& key = *m_pKey;
    int start = 0;
    // The search starts at the current index (1 before opening) and takes the first used level; if
    // none is used from there on, start stays 0.
    for (int c = m_nLevel; c < key.m_nDepthCount; ++c)
        if (vm::IsTibbeLevelUsed(key, c)) {
            start = c;
            break;
        }
    m_nLevel = start;
    // Sets the level and the step buttons from that start; m_bReady is still false here, so no
    // voice prompt plays for the opening level.
    OnPrevStep();

    // The positioning text depends on the key, on whether its height is sensed, and on the job
    // settings built from the cutter text and material.
    const QString text =
        vm::TibbePositioningText(key, m_bSensed != 0, vm::ReadTibbeJobSettings(m_strCutter, m_nMaterial));
    SendToMachine(Port(), text);
    ShowWaitWindow();
    // Set only after the opening step and the positioning, so PlayStepSound speaks only for the
    // operator's own steps.
    m_bReady = true;
    return true;
}

void CCutTibbeDlg::ShowWaitWindow()
{
    // The window lives only in this function: it is destroyed when wait goes out of scope right
    // after the pause.
    auto wait = std::make_unique<CProgressDlg>();
    wait->m_strMessage = vm::LoadString(WaitText());
    wait->m_bProgress = false;
    wait->Create();
    wait->repaint();
    // The wait window paints while the cutter moves into place.
    vm::Sleeper::Current().Pause(kWaitMs);
}

void CCutTibbeDlg::OnPrevStep()
{
    m_nLevel = vm::PreviousTibbeLevel(*m_pKey, m_nLevel);
    // Prev stays enabled only while the new index is above 1; next and start are re-enabled, which
    // also ends the disabled start left by a sent pass.
    EnableItem(IDC_PREV_STEP, m_nLevel > 1);
    EnableItem(IDC_NEXT_STEP);
    EnableItem(vm::IDOK);
    PlayStepSound();
    update();
}

void CCutTibbeDlg::OnNextStep()
{
    m_nLevel = vm::NextTibbeLevel(*m_pKey, m_nLevel);
    // Next is disabled once the index reaches the last one, m_nDepthCount - 1; prev and start are
    // re-enabled.
    EnableItem(IDC_NEXT_STEP, m_nLevel + 1 != m_pKey->m_nDepthCount);
    EnableItem(IDC_PREV_STEP);
    EnableItem(vm::IDOK);
    PlayStepSound();
    update();
}

void CCutTibbeDlg::PlayStepSound()
{
    // The handheld speaks the level it stepped to; the first level shown
    // as the dialog opens is not spoken.
    if (vm::IsHandheld() && m_bReady)
        vm::PlayVoicePrompt(QString::number(m_nLevel + 1));
}

void CCutTibbeDlg::OnStartCut()
{
    // Each check that fails returns with nothing sent and no setting written: data exchange, an
    // unreadable cutter length, or a cutter the key refuses.
    if (!UpdateData(true))
        return;
    const std::optional<vm::TypedLength> cutter
        = vm::TakeTypedLength(*this, IDC_CUTTER, vm::MachineRange(vm::quantity::Size));
    if (!cutter)
        return;
    if (!vm::CheckCutterFits(*m_pKey, cutter->mm, 1.0, vm::FlatOptionCutters(), this))
        return;
    // The typed text, not the list item, is stored, so the next opening shows the same text again.
    m_strCutter = cutter->text;
    vm::WriteSetting(vm::setting::TibbeCutter, m_strCutter);
    vm::WriteSetting(vm::setting::TibbeSpeed, m_nMaterial);

    CTibbeAnglePosChangeDlg turn(this);
    // The turn dialog and the level text take the level number, one more than the index: index 2
    // is level 3.
    turn.m_nLevel = m_nLevel + 1;
    if (turn.DoModal() != vm::IDOK)
        return;

    const QString text = vm::TibbeLevelText(*m_pKey, m_nLevel + 1, m_bSensed != 0,
                                            vm::ReadTibbeJobSettings(m_strCutter, m_nMaterial));
    SendToMachine(Port(), text);
    // Start stays disabled until a step re-enables it, so a level's pass is sent once per visit to
    // that level.
    EnableItem(vm::IDOK, false);
}

void CCutTibbeDlg::SendClosingText()
{
    // The finished signal and the destructor both call this; the flag makes the closing text go
    // out only once.
    if (m_bClosingSent)
        return;
    m_bClosingSent = true;
    SendToMachine(Port(), vm::TibbeClosingText());
}

void CCutTibbeDlg::OnPictureClicked()
{
    if (TibbePictureClicks().Click())
        ShowItem(IDC_VISE_DIMENSION);
}

void CCutTibbeDlg::OnTextTapped()
{
    // The handheld's way to the clamp setting: the text makes room for it.
    if (++m_nTextTaps < kServiceClicks)
        return;
    ShowItem(IDC_TURN_HINT, false);
    ShowItem(IDC_VISE_DIMENSION);
}

void CCutTibbeDlg::OnViseDimension()
{
    CTibbeViseDimensionDlg dlg(this);
    dlg.DoModal();
}

bool CCutTibbeDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The desktop reacts to picture clicks and the handheld to hint taps; every event is passed on
    // to the base filter afterwards.
    if (watched == Client() && event->type() == QEvent::Paint && m_pKey) {
        QPainter painter(Client());
        Paint(painter);
    } else if (watched == item(IDC_PICTURE) && event->type() == QEvent::MouseButtonPress && !vm::IsHandheld()) {
        OnPictureClicked();
    } else if (watched == item(IDC_TURN_HINT) && event->type() == QEvent::MouseButtonPress && vm::IsHandheld()) {
        OnTextTapped();
    }
    return vm::Dialog::eventFilter(watched, event);
}

QRect CCutTibbeDlg::Area() const
{
    const QWidget* area = item(IDC_DRAWING);
    // Without the drawing item the area is empty, and Paint then draws nothing.
    return area ? area->geometry() : QRect();
}

QRect CCutTibbeDlg::Frame() const { return FrameAt(ShownScale()); }

QTransform CCutTibbeDlg::FrameToClient() const { return vm::FitTransform(Area(), Frame().size()); }

double CCutTibbeDlg::ShownScale() const
{
    const QRect area = Area();
    // The first guess fits a frame of the width at scale 1 and the drawing's design height, grown
    // to at least the area's size.
    double scale = vm::FitTransform(area, QSize(FrameWidthAt(1.0), kDrawingArea.height()).expandedTo(area.size())).m11();
    // The frame grows as the labels and the key grow to stay readable, and
    // so the scale falls: a few rounds settle it.
    for (int round = 0; round < 6; ++round) {
        const double next = vm::FitTransform(area, FrameAt(scale).size()).m11();
        // Stops once a round returns the same scale exactly; after six rounds the last value is
        // used as it stands.
        if (next == scale)
            break;
        scale = next;
    }
    return scale;
}

int CCutTibbeDlg::FrameWidthAt(double scale) const
{
    const QRect key = SideViewExtent(SideViewScaleAt(scale));
    // The frame is never narrower than the area, than 345, or than the side view plus a 12-pixel
    // gap on each side.
    return std::max({Area().width(), kDrawingArea.width(), key.width() + 2 * kSideViewGap});
}

QRect CCutTibbeDlg::FrameAt(double scale, QPoint* sideViewOrigin) const
{
    const int width = FrameWidthAt(scale);
    // The key lies below everything the levels draw, so that no level's
    // line crosses it or its figures.
    int lowest = 20;
    // The level count is clamped to the key's array size, so a bad count reads no element past the
    // depths.
    const int levels = std::clamp<int>(m_pKey->m_nDepthCount, 0, CKey::kMaxDepths);
    for (int i = 0; i < levels; ++i)
        lowest = std::max({lowest, MarkerIn(width, i).bottom(), LabelIn(width, i, scale).bottom()});
    const QRect key = SideViewExtent(SideViewScaleAt(scale));
    // The key is centred a little right of the middle unless it reaches further left; width 345
    // with a key left edge of -100 gives x = max(177, 112) = 177. Its top sits 12 pixels below the
    // lowest marker or label.
    const QPoint origin(std::max(width / 2 + 5, kSideViewGap - key.left()), lowest + kSideViewGap - key.top());
    if (sideViewOrigin)
        *sideViewOrigin = origin;
    // The height grows to hold the key's bottom plus the gap below it.
    const int height = std::max({Area().height(), kDrawingArea.height(), origin.y() + key.bottom() + kSideViewGap});
    return QRect(0, 0, width, height);
}

QFont CCutTibbeDlg::LabelFont() const { return LabelFontAt(FrameToClient().m11()); }

QFont CCutTibbeDlg::LabelFontAt(double scale) const
{
    QFont font = vm::GuiFont(kLabelHeight);
    // Rounded up to whole pixels so that the scaled-down label still reaches the readable size.
    font.setPixelSize(static_cast<int>(std::ceil(vm::ReadablePixels(kLabelHeight, scale))));
    return font;
}

// A scale of zero or less gives the base 8; otherwise ceil(kLeastKeyPictureScale / scale), never
// below 8, so halving the shown scale about doubles the factor.
double CCutTibbeDlg::SideViewScaleAt(double scale) const
{
    // Whole pixels: the figures' fonts are sized in whole pixels.
    return scale > 0 ? std::max(kSideViewScale, std::ceil(vm::kLeastKeyPictureScale / scale)) : kSideViewScale;
}

QRect CCutTibbeDlg::SideViewExtent(double sideScale) const
{
    // Cached per level index and side scale, since the current level's cuts draw differently and
    // change the extent.
    const auto known = m_sideViewExtents.find({m_nLevel, sideScale});
    if (known != m_sideViewExtents.end())
        return known->second;
    vm::PaintRecorder recorder;
    {
        QPainter painter(&recorder);
        // Drawn into a recorder only to measure its bounds; the const_cast lets the const layout
        // code call the drawing method.
        const_cast<CCutTibbeDlg*>(this)->DrawKeySideView(painter, QPoint(0, 0), sideScale);
    }
    return m_sideViewExtents[{m_nLevel, sideScale}] = recorder.Bounds();
}

int CCutTibbeDlg::LevelDegrees(int levelIndex) const
{
    // Hundredths rounded half up: a depth value of 0.455 gives 45.5 + 0.5, so 46 degrees.
    return vm::SaturateToInt(m_pKey->m_dDepthA[static_cast<size_t>(levelIndex)] * 100 + 0.5);
}

QPoint CCutTibbeDlg::LevelPoint(int levelIndex) const { return FrameToClient().map(FramePoint(levelIndex)); }

QRect CCutTibbeDlg::LevelLabelRect(int levelIndex) const
{
    return FrameToClient().mapRect(LabelInFrame(levelIndex));
}

QPoint CCutTibbeDlg::FramePoint(int levelIndex) const { return FramePointIn(Frame().width(), levelIndex); }

QRect CCutTibbeDlg::MarkerInFrame(int levelIndex) const { return MarkerIn(Frame().width(), levelIndex); }

QRect CCutTibbeDlg::LabelInFrame(int levelIndex) const
{
    return LabelIn(Frame().width(), levelIndex, FrameToClient().m11());
}

QRect CCutTibbeDlg::LevelNumberRect() const { return FrameToClient().mapRect(NumberInFrame()); }

QPoint CCutTibbeDlg::FramePointIn(int width, int levelIndex) const
{
    const QPoint o(20, 20);
    // The circle's origin is (20, 20) and its radius is width - 50; width 345 gives a radius of
    // 295, and 30 degrees puts the marker about (275, 167), below the origin since y grows
    // downward.
    const int radius = (width - 30) - o.x();
    // The label's reading of the depth value places the marker too.
    const double a = m_pKey->m_dDepthA[static_cast<size_t>(levelIndex)] * 100 * kPi / 180;
    return o + QPoint(vm::SaturateToInt(radius * std::cos(a)), vm::SaturateToInt(radius * std::sin(a)));
}

QRect CCutTibbeDlg::MarkerIn(int width, int levelIndex) const
{
    const QPoint pt = FramePointIn(width, levelIndex);
    // The current level's marker is 10 by 10 pixels, another used level's 6 by 6, and an unused
    // level's takes the picture's own size, each centred on the point.
    if (levelIndex == m_nLevel)
        return QRect(pt.x() - 5, pt.y() - 5, 10, 10);
    if (vm::IsTibbeLevelUsed(*m_pKey, levelIndex))
        return QRect(pt.x() - 3, pt.y() - 3, 6, 6);
    const QSize unused = vm::LoadPicture(295).size();
    return QRect(pt.x() - unused.width() / 2, pt.y() - unused.height() / 2, unused.width(), unused.height());
}

QRect CCutTibbeDlg::LabelIn(int width, int levelIndex, double scale) const
{
    const QRect marker = MarkerIn(width, levelIndex);
    const QString label = vm::CFormat("%d (%d deg)", levelIndex + 1, LevelDegrees(levelIndex));
    const QSize size = QFontMetrics(LabelFontAt(scale)).size(Qt::TextSingleLine, label);
    // The label is centred on the marker's left edge and starts 6 pixels below the marker.
    return QRect(QPoint(marker.left() - size.width() / 2, marker.top() + marker.height() + 6), size);
}

QPoint CCutTibbeDlg::KeySideViewOrigin() const
{
    QPoint origin;
    // Uses the same scale as Frame(), so the origin matches the frame Paint draws in.
    FrameAt(ShownScale(), &origin);
    return origin;
}

QRect CCutTibbeDlg::KeySideViewRect() const
{
    return SideViewExtent(SideViewScaleAt(FrameToClient().m11())).translated(KeySideViewOrigin());
}

QRect CCutTibbeDlg::NumberInFrame() const
{
    const QRect r = Frame();
    // The scale the frame is shown at, used for the label sizes and the side view's scale.
    const double scale = vm::FitTransform(Area(), r.size()).m11();
    const QSize size =
        QFontMetrics(vm::GuiFont(kNumberHeight, 700)).size(Qt::TextSingleLine, vm::CFormat("%d", m_nLevel + 1));
    // The lower-left quarter of the frame, moved 15 right and 10 up; the number is centred across
    // it and its bottom sits on the quarter's bottom.
    QRect quarter(r.left(), r.top() + r.height() / 2, r.width() / 2, r.height() / 2);
    quarter.translate(15, -10);
    const QRect preferred(QPoint(quarter.center().x() - size.width() / 2 + 1, quarter.bottom() - size.height() + 1),
                          size);

    QPoint keyOrigin;
    FrameAt(scale, &keyOrigin);
    // Everything the number must avoid: the key's side view, each marker and label, and the lines
    // drawn to the current and used levels.
    std::vector<QRect> taken{SideViewExtent(SideViewScaleAt(scale)).translated(keyOrigin)};
    std::vector<QLineF> lines;
    const QPointF o(r.left() + 20, r.top() + 20);
    const int levels = std::clamp<int>(m_pKey->m_nDepthCount, 0, CKey::kMaxDepths);
    for (int i = 0; i < levels; ++i) {
        taken.push_back(MarkerIn(r.width(), i));
        taken.push_back(LabelIn(r.width(), i, scale));
        if (i == m_nLevel || vm::IsTibbeLevelUsed(*m_pKey, i))
            lines.emplace_back(o, FramePointIn(r.width(), i));
    }
    const auto isFree = [&](const QRect& place) {
        // The place must lie wholly inside the frame, and the place grown by 5 pixels on each side
        // must meet no taken rectangle.
        const QRect room = place.adjusted(-kNumberRoom, -kNumberRoom, kNumberRoom, kNumberRoom);
        if (!r.contains(place) || std::any_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(room); }))
            return false;
        // A line's points, a pixel apart, all outside.
        return std::none_of(lines.begin(), lines.end(), [&](const QLineF& line) {
            // Sampled at length + 1 steps, about a pixel apart: a 100-pixel line is tested at 102
            // points.
            const int steps = static_cast<int>(line.length()) + 1;
            for (int k = 0; k <= steps; ++k)
                if (QRectF(room).contains(line.pointAt(double(k) / steps)))
                    return true;
            return false;
        });
    };
    if (isFree(preferred))
        return preferred;
    // Row by row, nearest to the preferred place first: up, then down.
    for (int dy = 0; dy < r.height(); dy += 4)
        for (int up : {-1, 1})
            for (int dx = 0; dx < r.width(); dx += 4)
                for (int side : {1, -1}) {
                    // Rows 4 pixels apart, up before down, and in each row 4-pixel steps right
                    // before left; the first free place wins, and if none is free the preferred
                    // place is used anyway.
                    const QRect place = preferred.translated(side * dx, up * dy);
                    if (isFree(place))
                        return place;
                }
    return preferred;
}

void CCutTibbeDlg::Paint(QPainter& painter)
{
    const QRect area = Area();
    // An empty area, as with no drawing item, leaves the dialog unpainted.
    if (area.isEmpty())
        return;
    CKeyTibbe& key = *m_pKey;
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setClipRect(area);
    // The frame-to-client transform is combined with the painter's own, so everything below is
    // drawn in frame coordinates.
    painter.setTransform(FrameToClient(), true);
    const QRect r = Frame();
    const int right = r.left() + r.width();
    const QPoint o(r.left() + 20, r.top() + 20);
    painter.setPen(QPen(QColor(64, 64, 64), 1, Qt::DotLine));
    // The dotted line from the origin marks the zero-degree direction the level lines fan out
    // from.
    painter.drawLine(o, QPoint(right - 30, r.top() + 20));

    const QFont labelFont = LabelFont();
    const QImage unused = vm::LoadPicture(295);
    const int levels = std::clamp<int>(key.m_nDepthCount, 0, CKey::kMaxDepths);
    for (int i = 0; i < levels; ++i) {
        const QPoint pt = FramePoint(i);
        const QRect marker = MarkerInFrame(i);
        QColor text;
        if (i == m_nLevel) {
            painter.setPen(QPen(QColor(255, 0, 0), 5));
            painter.drawLine(o, pt);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 0, 0));
            painter.drawEllipse(marker);
            text = QColor(255, 0, 0);
        } else if (vm::IsTibbeLevelUsed(key, i)) {
            // A used level index 0 gets a thin dotted line, the other used levels a 2-pixel solid
            // grey one.
            painter.setPen(i == 0 ? QPen(QColor(176, 176, 176), 1, Qt::DotLine) : QPen(QColor(176, 176, 176), 2));
            painter.drawLine(o, pt);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 255, 0));
            painter.drawEllipse(marker);
            text = QColor(0, 0, 0);
        } else {
            // The unused level's picture is drawn at the marker's top-left, and MarkerIn gave the
            // marker that picture's size.
            painter.drawImage(marker.topLeft(), unused);
            text = QColor(176, 176, 176);
        }
        painter.setFont(labelFont);
        painter.setPen(text);
        painter.drawText(LabelInFrame(i), Qt::TextSingleLine,
                         vm::CFormat("%d (%d deg)", i + 1, LevelDegrees(i)));
    }

    // The current level number, clear of the labels and the key.
    painter.setPen(QColor(255, 0, 0));
    painter.setFont(vm::GuiFont(kNumberHeight, 700));
    painter.drawText(NumberInFrame(), Qt::AlignCenter | Qt::TextSingleLine, vm::CFormat("%d", m_nLevel + 1));
    painter.setBrush(Qt::NoBrush);
    // The brush is cleared first so the side view's outline and dimensions are not filled with the
    // last marker's colour.
    DrawKeySideView(painter, KeySideViewOrigin(), SideViewScaleAt(FrameToClient().m11()));
    painter.restore();
}

void CCutTibbeDlg::DrawKeySideView(QPainter& painter, const QPoint& origin, double sideScale)
{
    CKeyTibbe& key = *m_pKey;
    CInterfaceDC dc(&painter);
    // The drawing context works in millimetres: sideScale pixels per millimetre, measured from the
    // given origin.
    dc.m_dScale = sideScale;
    dc.m_ptOrigin = origin;
    const QPen oldPen = dc.SelectPen(QPen(QColor(96, 96, 96), 2));
    const double L = key.GetBladeLength();
    const double w = key.OutlineWidth();
    const int cuts = std::clamp<int>(key.m_nCutCount, 0, CKey::kMaxCuts);
    // P is the last cut's position, or 0 with no cuts, and sets where the outline starts.
    const double P = cuts > 0 ? key.m_dPositionA[static_cast<size_t>(cuts - 1)] : 0.0;

    for (int i = 0; i < cuts; ++i) {
        const auto cut = static_cast<size_t>(i);
        // Positions are negated, so cuts further from the start are drawn further left of the
        // origin.
        const double x = -key.m_dPositionA[cut];
        const double bitting = key.m_dBittingA[cut];
        key.DrawDimensions(dc, i, bitting, x, 'A');
        // Each notch is 1 mm wide, centred on the cut, and spans the key's width about its centre
        // line.
        const CRectD notch(x - 0.5, x + 0.5, -w / 2, w / 2);
        // A cut whose rounded bitting equals the current level number is red (bitting 2.6 rounds
        // to 3, red at index 2); level-1 cuts are hatched grey and any other cut light grey.
        if (RoundedLevel(bitting) == m_nLevel + 1) {
            dc.FillRectMm(notch, QColor(255, 0, 0));
        } else if (RoundedLevel(bitting) == 1) {
            const QPen pen = dc.SelectPen(QPen(QColor(128, 128, 128), 1));
            const QBrush brush = dc.SelectBrush(QBrush(QColor(128, 128, 128), Qt::DiagCrossPattern));
            dc.DrawRectangle(notch);
            dc.SelectBrush(brush);
            dc.SelectPen(pen);
        } else {
            dc.FillRectMm(notch, QColor(192, 192, 192));
        }
    }

    // With P = 20 and L = 30 the outline is drawn between -18.5 and -34.
    key.DrawOutline(dc, -(P - 1.5), -(L + 4));
    dc.SelectPen(oldPen);
    dc.Detach();
}
