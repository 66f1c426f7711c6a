/*
 * Puts a ViseOrigin behind the clamp origin window. The stop radios, the X edit and spin, and the
 * reset button all feed it, and OK asks it whether every stop and the Y text can be saved before
 * writing them to the application profile. Only one stop's X text is on screen at a time. Choosing
 * a stop moves the label, edit and spin under that stop and loads its text from the ViseOrigin.
 * The ViseOrigin exists only from OnInitDialog on, so the edit and spin handlers check for it
 * first.
 */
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

// The radio IDs of stops 1 to 5 in order; the fifth does not follow the fourth numerically.
constexpr int kStopRadios[vm::kStopCount]
    = {CViseOriginDlg::IDC_STOP1, CViseOriginDlg::IDC_STOP2, CViseOriginDlg::IDC_STOP3, CViseOriginDlg::IDC_STOP4,
       CViseOriginDlg::IDC_STOP5};

} // namespace

CViseOriginDlg::CViseOriginDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    for (int k = 1; k <= vm::kStopCount; ++k)
        OnCommand(kStopRadios[k - 1], [this, k] { OnStop(k); });
    OnCommand(IDC_FACTORY_DEFAULT, [this] { OnReset(); });
    OnNotify(IDC_X, vm::Notify::Change, [this] {
        if (m_origin)
            m_origin->XTextChanged(ItemText(IDC_X));
    });
    if (auto* spin = SubclassItem<vm::SpinButton>(IDC_X_SPIN))
        connect(spin, &vm::SpinButton::stepped, this, [this](int direction) {
            if (m_origin)
                SetItemText(IDC_X, m_origin->XSpin(ItemText(IDC_X), direction));
        });
    if (auto* spin = SubclassItem<vm::SpinButton>(IDC_Y_SPIN))
        connect(spin, &vm::SpinButton::stepped, this,
                [this](int direction) { SetItemText(IDC_Y, vm::ViseOrigin::YSpin(ItemText(IDC_Y), direction)); });
}

CViseOriginDlg::~CViseOriginDlg() = default;

void CViseOriginDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, IDC_X, m_strX);
    vm::DDX_Text(dx, IDC_Y, m_strY);
    vm::DDX_Radio(dx, IDC_STOP1, m_nStop);
    vm::DDX_Text(dx, IDC_X_LABEL, m_strLabel);
}

bool CViseOriginDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    m_origin = std::make_unique<vm::ViseOrigin>(vm::Profile::App());
    // For these two models picture 284 is shown and stop 2's radio moves to x 107, taken as pixels
    // on the handheld and as dialog units otherwise.
    if (m_origin->Model() == vm::ModelK5 || m_origin->Model() == vm::ModelK2) {
        vm::ShowPicture(*this, IDC_PICTURE, 284);
        if (QWidget* radio = item(IDC_STOP2))
            radio->move(vm::IsHandheld() ? 107 : MapDialogRect(QRect(107, 0, 0, 0)).x(), radio->y());
    }
    // m_nStop is 0-based, so 3 selects stop 4, the stop ViseOrigin starts at.
    m_nStop = 3;
    m_strX = m_origin->ShowStop(4);
    m_strY = vm::ViseOrigin::CorrectionText(m_origin->StoredYCorrection());
    // The controls must be written first: OnStop begins by reading them back, which would
    // otherwise overwrite these members with whatever the controls held.
    UpdateData(false);
    OnStop(4);
    return true;
}

void CViseOriginDlg::OnStop(int stop)
{
    // Reads the controls first so the Y text typed so far survives the UpdateData(false) below.
    UpdateData(true);
    const int x = vm::OriginLabelX(m_origin->Model(), stop);
    if (x >= 0 && vm::IsHandheld()) {
        PlaceHandheldXControls(x);
    } else if (x >= 0) {
        // The label with its edit and spin moves under the stop it sets.
        const int left = MapDialogRect(QRect(x, 0, 0, 0)).x();
        const int offsets[] = {0, 50, 91};
        const int ids[] = {IDC_X_LABEL, IDC_X, IDC_X_SPIN};
        for (int i = 0; i < 3; ++i)
            if (QWidget* w = item(ids[i]))
                w->move(left + MapDialogRect(QRect(offsets[i], 0, 0, 0)).x(), w->y());
    }
    m_strLabel = stop == 1 ? vm::LoadString(176) + QStringLiteral("\n(#1)")
                           : vm::LoadString(177) + QStringLiteral("(#%1)").arg(stop);
    // Keeps the radio in step when OnStop is called from OnOK rather than by a radio.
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
    QWidget* label = item(IDC_X_LABEL);
    QWidget* edit = item(IDC_X);
    QWidget* spin = item(IDC_X_SPIN);
    if (!label || !edit || !spin)
        return;
    const int width = Client()->width();
    // Example on a 240-wide client with x 122, an edit 60 wide and a spin 20 wide: left 122,
    // editLeft 50, spinLeft 110, overflow 122 + 110 + 20 - 240 = 12, so all three controls move 12
    // to the left.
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
    // Reset made every correction 0, so both texts show 0.00mm; the Y text is read only when it is
    // checked or saved.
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
        vm::RefuseLength(*this, IDC_X, refused.message);
        return;
    }
    if (const QString refused = m_origin->YRefusal(m_strY); !refused.isEmpty()) {
        vm::RefuseLength(*this, IDC_Y, refused);
        return;
    }
    EndDialog(vm::IDOK);
    // The checks above are the ones Save makes, so Save writes here.
    m_origin->Save(vm::Profile::App(), m_strY);
}
