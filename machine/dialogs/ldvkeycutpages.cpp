#include "machine/dialogs/ldvkeycutpages.h"

#include "framework/dataexchange.h"
#include "framework/fonts.h"
#include "keymodel/camdc.h"
#include "keymodel/keyldv.h"
#include "keymodel/keypicturefit.h"
#include "machine/jobs/cutterrefusal.h"
#include "machine/jobs/ldvjob.h"
#include "machine/dialogs/cutcommand.h"
#include "machine/link/machinesettings.h"
#include "machine/link/transmit.h"
#include "framework/messagebox.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>

namespace {

// Upper-cased as the other jobs send it; a device path keeps its case.
QString LdvPort() { return vm::FlatJobPortName(vm::ReadSettingText(vm::setting::Port, vm::ReadSite::LdvWizard)); }

// The desktop's preview: 210 pixels high, the key drawn at 8 pixels a
// millimetre.
constexpr int kDesktopPreviewHeight = 210;
constexpr double kThumbnailScale = 8.0;

// After side A the handheld waits a moment, says so and turns to side B.
constexpr int kSideADoneMs = 1500;
constexpr int kSideADone = 233;

bool IsPaintOf(QObject* watched, QEvent* event, const vm::Dialog& page)
{
    return watched == page.Client() && event->type() == QEvent::Paint;
}

} // namespace

namespace vm {

void PaintLdvPreview(Dialog& page, CKeyLDV& key, QPainter& painter, const LdvBand& band)
{
    const QWidget* preview = page.item(CLDVKeyCutPage1::IDC_PREVIEW); // the same on both pages
    if (!preview)
        return;
    const QRect r = preview->geometry();
    painter.save();
    painter.fillRect(r, Qt::white);
    auto [top, bottom] = band(r);
    if (IsHandheld()) {
        // The handheld's preview is shorter than the desktop's the band is
        // given for: the band keeps its share of it.
        const QRect desktop(r.left(), r.top(), r.width(), kDesktopPreviewHeight);
        const auto [t, b] = band(desktop);
        top = r.top() + (t - r.top()) * r.height() / kDesktopPreviewHeight;
        bottom = r.top() + (b - r.top()) * r.height() / kDesktopPreviewHeight;
    }
    painter.fillRect(QRect(r.left(), top, r.width(), bottom - top), QColor(0, 255, 0));
    // The sunken frame: shadow above and left, highlight below and right.
    const QPalette palette = page.palette();
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());

    painter.setClipRect(r);
    CInterfaceDC dc(&painter);
    dc.m_dScale = kThumbnailScale;
    // The desktop's preview holds the key drawn 14 pixels low; a shorter
    // one holds it in its middle, drawn as large as its figures can be read
    // and its name kept clear of them.
    QRect drawn = r.translated(0, 14);
    if (r.height() < kDesktopPreviewHeight) {
        drawn = r;
        dc.m_dScale = FitKeyThumbnailScale(key, dc, drawn, r);
    }
    key.DrawThumbnail(dc, drawn.left(), drawn.top(), drawn.left() + drawn.width(), drawn.top() + drawn.height());
    dc.Detach();
    painter.restore();
}

} // namespace vm

// ---- page 1 -----------------------------------------------------------------

CLDVKeyCutPage1::CLDVKeyCutPage1() : vm::PropertyPage(IDD), m_boldFont(vm::GuiFont(22, 700))
{
    OnCommand(IDC_TRANSMIT, [this] {
        if (OnTransmit() && vm::IsHandheld())
            MoveToSideB();
    });
    // The handheld's pages step by their own buttons.
    OnCommand(IDC_NEXT, [this] {
        if (Sheet())
            Sheet()->SetActivePage(1);
    });
    Client()->installEventFilter(this);
}

bool CLDVKeyCutPage1::OnInitDialog()
{
    vm::PropertyPage::OnInitDialog();
    if (QWidget* label = item(IDC_SIDE_LABEL))
        label->setFont(m_boldFont);
    return true;
}

bool CLDVKeyCutPage1::OnSetActive()
{
    if (Sheet())
        Sheet()->SetWizardButtons(vm::PSWIZB_NEXT);
    return vm::PropertyPage::OnSetActive();
}

bool CLDVKeyCutPage1::OnTransmit()
{
    if (!vm::CheckCutterFits(*m_pKey, vm::CAtof(m_strCutter), 1.0, vm::DimpleOptionCutters(), this))
        return false;
    const bool sensed = m_bSensed != 0;
    const QString text = vm::LdvJobText(*m_pKey, sensed, vm::ReadLdvJobSettings(m_nSpeed, m_strCutter));
    if (text.isEmpty()) {
        vm::ReportNoCutterPath(this);
        return false;
    }
    if (sensed)
        m_bSensed = 0;
    SendToMachine(LdvPort(), text);
    return true;
}

void CLDVKeyCutPage1::MoveToSideB()
{
    vm::Sleeper::Current().Pause(kSideADoneMs);
    vm::AppMessageBox(vm::LoadString(kSideADone), vm::MB_OK, this);
    if (Sheet())
        Sheet()->SetActivePage(1);
}

void CLDVKeyCutPage1::Paint(QPainter& painter)
{
    // From 60 pixels below the top to 88 above the bottom.
    vm::PaintLdvPreview(*this, *m_pKey, painter, [](const QRect& r) {
        return std::pair(r.top() + 60, r.top() + r.height() - 88);
    });
}

bool CLDVKeyCutPage1::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pKey && IsPaintOf(watched, event, *this)) {
        QPainter painter(Client());
        Paint(painter);
    }
    return vm::PropertyPage::eventFilter(watched, event);
}

// ---- page 2 -----------------------------------------------------------------

CLDVKeyCutPage2::CLDVKeyCutPage2() : vm::PropertyPage(IDD), m_boldFont(vm::GuiFont(22, 700))
{
    OnCommand(IDC_TRANSMIT, [this] { OnTransmit(); });
    OnCommand(IDC_BACK, [this] {
        if (Sheet())
            Sheet()->SetActivePage(0);
    });
    Client()->installEventFilter(this);
}

void CLDVKeyCutPage2::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Check(dx, IDC_SENSE_AGAIN, m_bSenseAgain); }

bool CLDVKeyCutPage2::OnInitDialog()
{
    m_bSenseAgain = vm::ReadSettingInt(vm::setting::SenseKeyAgain, vm::ReadSite::LdvWizard);
    vm::PropertyPage::OnInitDialog();
    if (QWidget* label = item(IDC_SIDE_LABEL))
        label->setFont(m_boldFont);
    return true;
}

bool CLDVKeyCutPage2::OnSetActive()
{
    if (Sheet())
        Sheet()->SetWizardButtons(vm::PSWIZB_BACK | vm::PSWIZB_FINISH);
    return vm::PropertyPage::OnSetActive();
}

void CLDVKeyCutPage2::OnTransmit()
{
    if (!UpdateData(true))
        return;
    vm::WriteSetting(vm::setting::SenseKeyAgain, m_bSenseAgain);
    auto* side = Sheet() ? qobject_cast<CLDVKeyCutPage1*>(Sheet()->Page(0)) : nullptr;
    if (!side)
        return;
    side->m_bSensed = m_bSenseAgain;
    vm::MirrorLdvBitting(*m_pKey);
    side->OnTransmit();
    vm::MirrorLdvBitting(*m_pKey);
}

void CLDVKeyCutPage2::Paint(QPainter& painter)
{
    // From 88 to 30 pixels above the bottom.
    vm::PaintLdvPreview(*this, *m_pKey, painter, [](const QRect& r) {
        const int bottom = r.top() + r.height();
        return std::pair(bottom - 88, bottom - 30);
    });
}

bool CLDVKeyCutPage2::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pKey && IsPaintOf(watched, event, *this)) {
        QPainter painter(Client());
        Paint(painter);
    }
    return vm::PropertyPage::eventFilter(watched, event);
}
