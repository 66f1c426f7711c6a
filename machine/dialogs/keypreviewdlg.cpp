/*
 * Previews a key before a job is sent. It paints the key in the client area through an event
 * filter and counts left clicks there to reveal the cut path. The option check means different
 * things by key type. On laser keys it sets the key's tip opening to 2.0 or 0.0 directly. On
 * double bit keys with alignment 0 it is the cut-tip switch, loaded from CutLength and stored back
 * only on OK. On other types the check is hidden. m_nTransmit decides whether OK shows and which
 * caption Cancel gets.
 */
#include "machine/dialogs/keypreviewdlg.h"

#include "framework/messagetexts.h"
#include "framework/dataexchange.h"
#include "framework/resource.h"
#include "keymodel/interfacedc.h"
#include "keymodel/key.h"
#include "keymodel/keypicturefit.h"
#include "machine/link/machinesettings.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

CKeyPreviewDlg::CKeyPreviewDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    OnCommand(IDC_OPTION, [this] { OnOption(); });
    if (Client())
        Client()->installEventFilter(this);
}

QRect CKeyPreviewDlg::DrawingRect(const QRect& client)
{
    // Example: a 100 x 50 client gives left 4, top 4, right 95 and bottom 33, which leaves a strip
    // at the bottom.
    return client.adjusted(4, 4, -4, -16);
}

void CKeyPreviewDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Check(dx, IDC_OPTION, m_bOption);
    vm::DDX_CBString(dx, IDC_PORT, m_strPort);
}

bool CKeyPreviewDlg::OnInitDialog()
{
    m_nClicks = 0;
    m_strPort = vm::ReadSettingText(vm::setting::Port, vm::ReadSite::KeyPreview);
    vm::Dialog::OnInitDialog();
    ShowItem(vm::IDOK, m_nTransmit != 0);
    // The transmit and non-transmit captions are the two string resources 178 and 179.
    SetItemText(vm::IDCANCEL, vm::LoadString(m_nTransmit ? 178 : 179));

    const CKey* key = m_pKey;
    const int type = key ? key->m_nType : -1;
    // A null key gives type -1 and ends in the branch that hides the option.
    if (type == CKey::TypeLaserInside || type == CKey::TypeLaserSingle) {
        // Any non-zero tip opening shows the check as set.
        m_bOption = key->m_dTipOpening != 0.0 ? 1 : 0;
        SetItemText(IDC_OPTION, vm::msg::Text(vm::msg::kNose));
        ShowItem(IDC_OPTION, true);
    } else if (type == CKey::TypeBitDouble && key->m_nAlignment == 0) {
        m_bCutTip = vm::ReadSettingInt(vm::setting::CutLength, vm::ReadSite::KeyPreview);
        m_bOption = m_bCutTip ? 1 : 0;
        SetItemText(IDC_OPTION, vm::msg::Text(vm::msg::kCutTip));
        ShowItem(IDC_OPTION, true);
    } else {
        ShowItem(IDC_OPTION, false);
    }
    UpdateData(false);
    return true;
}

void CKeyPreviewDlg::OnOption()
{
    CKey* key = m_pKey;
    if (!key)
        return;
    UpdateData(true);
    switch (key->m_nType) {
    case CKey::TypeLaserInside:
    case CKey::TypeLaserSingle:
        // Changes the key itself at once, without waiting for OK.
        key->m_dTipOpening = m_bOption ? 2.0 : 0.0;
        break;
    case CKey::TypeBitDouble:
        if (key->m_nAlignment == 0)
            m_bCutTip = m_bOption;
        break;
    case CKey::TypeBitSingle:
        break;
    default:
        // Unknown types hide the check if it was clicked; TypeBitSingle leaves it as it is.
        ShowItem(IDC_OPTION, false);
        break;
    }
    update();
}

void CKeyPreviewDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_pKey && m_pKey->m_nType == CKey::TypeBitDouble && m_pKey->m_nAlignment == 0)
        vm::WriteSetting(vm::setting::CutLength, m_bCutTip);
    EndDialog(vm::IDOK);
}

void CKeyPreviewDlg::OnLButtonDown()
{
    // Example with kPathClicks as N: the path appears on the Nth click. The count then drops to N
    // - 2, so every second click after that redraws.
    if (++m_nClicks < kPathClicks)
        return;
    m_bShowPath = 1;
    // Part of the way back: the path stays, and a few more clicks redraw it.
    m_nClicks = kPathClicks - 2;
    update();
}

void CKeyPreviewDlg::PaintKey(QWidget* client)
{
    QPainter painter(client);
    painter.fillRect(client->rect(), Qt::white);
    if (!m_pKey)
        return;
    const QRect r = DrawingRect(client->rect());
    CInterfaceDC dc(&painter);
    // 12 is the scale the dc carries into FitKeyPictureScale; the fitted value replaces it.
    dc.m_dScale = 12.0;
    dc.m_ptOrigin = QPoint(0, 0);
    dc.m_dCutterDiameter = m_dCutterDiameter;
    dc.m_dPassStep = m_dPassStep;
    dc.m_bDrawDimensions = true;
    dc.m_bCutTip = m_bCutTip != 0;
    dc.m_bShowCutPath = m_bShowPath != 0;
    // Drawn smaller where the key's cut texts would reach its name.
    dc.m_dScale = vm::FitKeyPictureScale(*m_pKey, dc, r);
    // QRect's right and bottom are inclusive, so one is added to pass the outer edges.
    m_pKey->Draw(dc, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    dc.Detach();
}

bool CKeyPreviewDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Client() && event->type() == QEvent::Paint) {
        PaintKey(Client());
    } else if (watched == Client() && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            OnLButtonDown();
    }
    // Paint and click events still go to the base filter, whose answer is returned.
    return vm::Dialog::eventFilter(watched, event);
}
