#include "machine/dialogs/viseorigindlg.h"

#include "framework/dataexchange.h"
#include "framework/messagebox.h"
#include "framework/profile.h"
#include "widgets/spinbutton.h"
#include "widgets/pictureitem.h"
#include "machine/dialogs/lengthfield.h"
#include "machine/dialogs/spintext.h"
#include "machine/link/machinesettings.h"
#include "platform/edition.h"

namespace {

constexpr int kStopRadios[vm::kStopCount] = {1229, 1230, 1231, 1232, 1235};

} // namespace

CViseOriginDlg::CViseOriginDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    for (int k = 1; k <= vm::kStopCount; ++k)
        OnCommand(kStopRadios[k - 1], [this, k] { OnStop(k); });
    OnCommand(1187, [this] { OnReset(); });
    OnNotify(1181, vm::Notify::Change, [this] {
        if (m_origin)
            m_origin->XTextChanged(ItemText(1181));
    });
    if (auto* spin = SubclassItem<vm::SpinButton>(1182))
        connect(spin, &vm::SpinButton::stepped, this, [this](int direction) {
            if (m_origin)
                SetItemText(1181, m_origin->XSpin(ItemText(1181), direction));
        });
    if (auto* spin = SubclassItem<vm::SpinButton>(1039))
        connect(spin, &vm::SpinButton::stepped, this,
                [this](int direction) { SetItemText(1041, vm::ViseOrigin::YSpin(ItemText(1041), direction)); });
}

CViseOriginDlg::~CViseOriginDlg() = default;

void CViseOriginDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, 1181, m_strX);
    vm::DDX_Text(dx, 1041, m_strY);
    vm::DDX_Radio(dx, 1229, m_nStop);
    vm::DDX_Text(dx, 1180, m_strLabel);
}

bool CViseOriginDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    m_origin = std::make_unique<vm::ViseOrigin>(vm::Profile::App());
    if (m_origin->Model() == vm::ModelK5 || m_origin->Model() == vm::ModelK2) {
        vm::ShowPicture(*this, 1184, 284);
        if (QWidget* radio = item(1230))
            radio->move(vm::IsHandheld() ? 107 : MapDialogRect(QRect(107, 0, 0, 0)).x(), radio->y());
    }
    m_nStop = 3;
    m_strX = m_origin->ShowStop(4);
    m_strY = vm::ViseOrigin::CorrectionText(m_origin->StoredYCorrection());
    UpdateData(false);
    OnStop(4);
    return true;
}

void CViseOriginDlg::OnStop(int stop)
{
    UpdateData(true);
    const int x = vm::OriginLabelX(m_origin->Model(), stop);
    if (x >= 0 && vm::IsHandheld()) {
        PlaceHandheldXControls(x);
    } else if (x >= 0) {
        // The label with its edit and spin moves under the stop it sets.
        const int left = MapDialogRect(QRect(x, 0, 0, 0)).x();
        const int offsets[] = {0, 50, 91};
        const int ids[] = {1180, 1181, 1182};
        for (int i = 0; i < 3; ++i)
            if (QWidget* w = item(ids[i]))
                w->move(left + MapDialogRect(QRect(offsets[i], 0, 0, 0)).x(), w->y());
    }
    m_strLabel = stop == 1 ? vm::LoadString(176) + QStringLiteral("\n(#1)")
                           : vm::LoadString(177) + QStringLiteral("(#%1)").arg(stop);
    m_nStop = stop - 1;
    m_strX = m_origin->ShowStop(stop);
    UpdateData(false);
    update();
}

void CViseOriginDlg::PlaceHandheldXControls(int x)
{
    // In pixels of a 240-pixel-wide screen, scaled to the dialog: the label
    // at x, its edit 50 further and the spin at the edit's right edge, all
    // three kept inside the dialog.
    QWidget* label = item(1180);
    QWidget* edit = item(1181);
    QWidget* spin = item(1182);
    if (!label || !edit || !spin)
        return;
    const int width = Client()->width();
    int left = x * width / 240;
    const int editLeft = (x + 50) * width / 240 - left;
    const int spinLeft = editLeft + edit->width();
    left -= qMax(0, left + spinLeft + spin->width() - width);
    label->move(left, label->y());
    edit->move(left + editLeft, edit->y());
    spin->move(left + spinLeft, spin->y());
}

void CViseOriginDlg::OnReset()
{
    UpdateData(true);
    m_origin->Reset();
    m_strX = m_strY = vm::ViseOrigin::CorrectionText(0.0);
    UpdateData(false);
}

void CViseOriginDlg::OnOK()
{
    UpdateData(true);
    // A correction that is not a number would be stored as the factory
    // position and move every cut by millimetres.
    if (const vm::ViseOrigin::Refusal refused = m_origin->FirstRefusedStop(); refused.stop != 0) {
        // The current stop keeps what was typed; another one is shown first.
        if (refused.stop != m_origin->CurrentStop())
            OnStop(refused.stop);
        vm::RefuseLength(*this, 1181, refused.message);
        return;
    }
    const std::optional<vm::TypedLength> y = vm::TakeTypedLength(*this, 1041, m_origin->YRange());
    if (!y)
        return;
    EndDialog(vm::IDOK);
    m_origin->Save(vm::Profile::App(), y->text);
}
