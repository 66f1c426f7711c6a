/*
 * The handheld's about box: a white dialog whose Close button is bound by data exchange, whose
 * controls are re-placed from the portrait or landscape template when a resize finds the wanted
 * template changed, and whose logo is painted over the rectangle of the control numbered
 * kLogoPlace.
 */
#include "handheld/aboutdlg.h"

#include "framework/dataexchange.h"
#include "framework/resource.h"
#include "handheld/pocketvelmorview.h"
#include "widgets/xpbutton.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace handheld {
namespace {

constexpr int kLogoPlace = 1187;

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    // autoFillBackground makes the dialog fill itself with the palette's white window colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

void CAboutDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    vm::DDX_Control(dx, vm::IDCANCEL, m_close);
}

bool CAboutDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    // m_close stays null if data exchange bound nothing; its corners are matched to the white
    // background.
    if (m_close)
        m_close->SetCornerColor(Qt::white);
    return true;
}

// A square screen counts as landscape: 240x320 gives IDD, 320x240 and 240x240 give IDD_LANDSCAPE.
int CAboutDlg::LayoutTemplate(const QSize& screen) { return screen.width() < screen.height() ? IDD : IDD_LANDSCAPE; }

void CAboutDlg::Relayout(int templateId)
{
    const vm::DialogTemplate* layout = vm::FindDialogTemplate(templateId);
    const vm::DialogTemplate* own = vm::FindDialogTemplate(IDD);
    // If either template is missing nothing moves and m_layout keeps its old value.
    if (!layout || !own)
        return;
    // Recorded first, so a resize caused by the moves below does not lay out the same template
    // again.
    m_layout = templateId;
    for (const vm::ControlTemplate& c : own->controls) {
        QWidget* control = item(c.id);
        if (!control)
            continue;
        // A control the layout does not hold keeps its place, so Close
        // stays within reach.
        const vm::ControlTemplate* place = layout->Find(c.id);
        if (!place)
            continue;
        // Dialog units are mapped to pixels; CF_HIDDEN in the layout's entry hides the control.
        control->setGeometry(MapDialogRect(QRect(place->x, place->y, place->cx, place->cy)));
        control->setVisible(!(place->flags & vm::CF_HIDDEN));
    }
}

void CAboutDlg::resizeEvent(QResizeEvent* event)
{
    vm::Dialog::resizeEvent(event);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen 240x320 is assumed, giving portrait; m_layout starts at 0, so the first
    // resize always lays out.
    const int wanted = LayoutTemplate(screen ? screen->size() : QSize(240, 320));
    if (wanted != m_layout)
        Relayout(wanted);
}

void CAboutDlg::paintEvent(QPaintEvent* event)
{
    vm::Dialog::paintEvent(event);
    QPainter p(this);
    // Painted after the base, over it; without that control no logo is drawn.
    if (const QWidget* place = item(kLogoPlace))
        PaintLogo(p, place->geometry());
}

} // namespace handheld
