/*
 * Holds step 5 of the key description, the key-dimension table and the stored-picture view.
 * OnInitDialog copies the key's code ranges, texts, system-file mark and rotation into the page's
 * fields; DoDataExchange moves them between fields and controls; only OnOK writes them back into
 * the key. The picture commands and the dimension dialog are wired only off the handheld, and OnOK
 * stores a picture only when the picture control is there. CKeyDimensionDlg lists the key's
 * dimensions in hundredths and edits the selected row through one edit field. CKeyRefPictureDlg
 * just shows the key's stored picture.
 */
#include "keyeditor/keydescriptionpage5.h"

#include "framework/dataexchange.h"
#include "widgets/bitmapctrl.h"
#include "widgets/dib.h"
#include "keyeditor/editorunits.h"
#include "keyeditor/listcells.h"
#include "keymodel/key.h"
#include "platform/cnumber.h"
#include "platform/edition.h"
#include "platform/programfolder.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// The picture control in place of the template's static picture.
CBitmapCtrl* PictureControl(vm::Dialog& dialog, int id)
{
    return dialog.SubclassItem<CBitmapCtrl>(id);
}

} // namespace

CKeyDescriptionPage5::CKeyDescriptionPage5(CKey* key) : vm::KeyDescriptionStep(IDD), m_pKey(key)
{
    // The handheld has no picture commands and no key dimensions.
    if (!vm::IsHandheld()) {
        OnCommand(IDC_ADD_PICTURE, [this] { OnAddPicture(); });
        OnCommand(IDC_REMOVE_PICTURE, [this] { OnRemovePicture(); });
        OnCommand(IDC_DIMENSIONS, [this] { OnDimensions(); });
    }
}

CBitmapCtrl* CKeyDescriptionPage5::Picture() const { return itemAs<CBitmapCtrl>(IDC_PICTURE); }

void CKeyDescriptionPage5::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, IDC_IGNITION_FROM, m_nIgnitionFrom);
    vm::DDX_Text(dx, IDC_IGNITION_TO, m_nIgnitionTo);
    vm::DDX_Text(dx, IDC_DOOR_FROM, m_nDoorFrom);
    vm::DDX_Text(dx, IDC_DOOR_TO, m_nDoorTo);
    vm::DDX_Text(dx, IDC_TRUNK_FROM, m_nTrunkFrom);
    vm::DDX_Text(dx, IDC_TRUNK_TO, m_nTrunkTo);
    vm::DDX_Text(dx, IDC_REMARK, m_strRemark);
    vm::DDX_Text(dx, IDC_CODE_LIST, m_strCodeList);
    vm::DDX_CBString(dx, IDC_MEMO_PICTURE, m_strMemoPicture);
    vm::DDX_Check(dx, IDC_SYSTEM_FILE, m_bSystemFile);
    vm::DDX_Radio(dx, IDC_CLOCKWISE, m_nRotation);
}

bool CKeyDescriptionPage5::OnInitDialog()
{
    m_nIgnitionFrom = m_pKey->m_nIgnitionCodeFrom;
    m_nIgnitionTo = m_pKey->m_nIgnitionCodeTo;
    m_nDoorFrom = m_pKey->m_nDoorCodeFrom;
    m_nDoorTo = m_pKey->m_nDoorCodeTo;
    m_nTrunkFrom = m_pKey->m_nTrunkCodeFrom;
    m_nTrunkTo = m_pKey->m_nTrunkCodeTo;
    m_strCodeList = m_pKey->m_strCodeList;
    m_strMemoPicture = m_pKey->m_strMemoPicture;
    m_strRemark = m_pKey->m_strRemark;
    m_bSystemFile = m_pKey->m_bSystemFile ? 1 : 0;
    // Only 0 and 1 pass through as they are. Any other stored rotation, say 5, becomes -1 before
    // the radio buttons are filled.
    m_nRotation = m_pKey->m_nRotation == 0 || m_pKey->m_nRotation == 1 ? m_pKey->m_nRotation : -1;

    // The picture control exists only off the handheld. Remove starts enabled only when the key
    // holds a picture that decodes to a non-null image.
    if (!vm::IsHandheld()) {
        if (CBitmapCtrl* picture = PictureControl(*this, IDC_PICTURE)) {
            picture->SetBitmap(DibToBitmap(m_pKey->m_hPicture));
            picture->update();
            EnableItem(IDC_REMOVE_PICTURE, !picture->GetBitmap().isNull());
        }
    }
    // The memo-picture list gets the base names of the .bmp files in the program's imgs folder,
    // sorted by name. They are added before the base OnInitDialog runs.
    if (auto* combo = itemAs<QComboBox>(IDC_MEMO_PICTURE)) {
        const QString folder = vm::ProgramFile(QStringLiteral("imgs"));
        for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name))
            combo->addItem(file.completeBaseName());
    }
    vm::KeyDescriptionStep::OnInitDialog();
    // A key already marked as a system file gets no checkbox, so the operator cannot clear the
    // mark on this page.
    if (m_pKey->m_bSystemFile)
        ShowItem(IDC_SYSTEM_FILE, false);
    ShowItem(2, vm::IsHandheld());
    return true;
}

bool CKeyDescriptionPage5::OnSetActive()
{
    // The six code-range fields are shown again each time the step becomes active.
    for (int id : {IDC_IGNITION_FROM, IDC_IGNITION_TO, IDC_DOOR_FROM, IDC_DOOR_TO, IDC_TRUNK_FROM, IDC_TRUNK_TO})
        ShowItem(id, true);
    // A handheld key file keeps no rotation: none is offered there.
    for (int id : {IDC_CLOCKWISE, IDC_COUNTER_CLOCKWISE, IDC_ROTATION_LABEL})
        ShowItem(id, !vm::IsHandheld());
    return vm::KeyDescriptionStep::OnSetActive();
}

void CKeyDescriptionPage5::OnAddPicture()
{
    QFileDialog dlg(this);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog, or one that returns no file, leaves the picture as it was.
    if (vm::DialogRunner::Current().Run(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QImage image(dlg.selectedFiles().constFirst());
    // A file that QImage cannot read also changes nothing.
    if (image.isNull())
        return;
    if (CBitmapCtrl* picture = Picture()) {
        picture->SetBitmap(image);
        picture->update();
    }
    EnableItem(IDC_REMOVE_PICTURE, true);
}

void CKeyDescriptionPage5::OnRemovePicture()
{
    // Only Yes clears the picture. OnOK then stores an empty picture for the key.
    if (vm::Prompter::Current().MessageBox(vm::LoadString(IDS_REMOVE_PICTURE), {}, vm::MB_YESNO, this) != vm::IDYES)
        return;
    if (CBitmapCtrl* picture = Picture()) {
        picture->SetBitmap(QImage());
        picture->update();
    }
}

void CKeyDescriptionPage5::OnDimensions()
{
    // The dimension dialog writes into the key itself when its own OK is pressed. That happens
    // apart from this page's OnOK, so it takes effect even if the wizard is later cancelled.
    CKeyDimensionDlg dlg(m_pKey, this);
    dlg.DoModal();
}

void CKeyDescriptionPage5::OnOK()
{
    m_pKey->m_nIgnitionCodeFrom = m_nIgnitionFrom;
    m_pKey->m_nIgnitionCodeTo = m_nIgnitionTo;
    m_pKey->m_nDoorCodeFrom = m_nDoorFrom;
    m_pKey->m_nDoorCodeTo = m_nDoorTo;
    m_pKey->m_nTrunkCodeFrom = m_nTrunkFrom;
    m_pKey->m_nTrunkCodeTo = m_nTrunkTo;
    m_pKey->m_strRemark = m_strRemark;
    m_pKey->m_strCodeList = m_strCodeList;
    m_pKey->m_strMemoPicture = m_strMemoPicture;
    // The handheld page offers no rotation, so it never overwrites the key's rotation.
    if (!vm::IsHandheld())
        m_pKey->m_nRotation = m_nRotation;
    m_pKey->m_bSystemFile = m_bSystemFile;
    // The handheld page has no picture: the key keeps its own.
    if (CBitmapCtrl* picture = Picture()) {
        const QImage bitmap = picture->GetBitmap();
        // A null image is stored as an empty QByteArray, not as an encoded empty bitmap.
        m_pKey->m_hPicture = bitmap.isNull() ? QByteArray() : BitmapToDib(bitmap);
    }
}

CKeyDimensionDlg::CKeyDimensionDlg(CKey* key, QWidget* parent) : vm::Dialog(IDD, parent), m_pKey(key)
{
    OnNotify(IDC_LIST, vm::Notify::ItemChanged, [this] { OnSelectRow(); });
    OnNotify(IDC_VALUE, vm::Notify::Change, [this] { OnEditChanged(); });
}

bool CKeyDimensionDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    auto* list = itemAs<QTreeWidget>(IDC_LIST);
    vm::SetUpCellList(list, 20, 60);
    if (list) {
        // The list's signals stay blocked while rows are added, so the item-changed handler does
        // not run for each new row.
        const QSignalBlocker block(list);
        // At least 14 rows are always listed, so a stored row count of 0 still shows 14. The count
        // is capped at CKey::kDimensionValues.
        const int rows = qBound(14, m_pKey->m_nDimensionRows, CKey::kDimensionValues);
        for (int i = 0; i < rows; ++i)
            list->addTopLevelItem(new QTreeWidgetItem(
                {QString::number(i + 1),
                 QString::number(vm::ToHundredths(m_pKey->m_dDimensions[static_cast<size_t>(i)]))}));
    }
    return true;
}

void CKeyDimensionDlg::OnSelectRow()
{
    const int row = vm::SelectedRow(itemAs<QTreeWidget>(IDC_LIST));
    if (row < 0)
        return;
    // m_bBusy makes OnEditChanged ignore the change that SetItemText causes. Otherwise the text
    // would be written straight back into the row it came from.
    m_bBusy = true;
    SetItemText(IDC_VALUE, itemAs<QTreeWidget>(IDC_LIST)->topLevelItem(row)->text(1));
    m_bBusy = false;
    // Timer 1 puts focus and a full selection in the edit 100 ms later. OnTimer kills the timer,
    // so this runs once per selection.
    SetTimer(1, 100);
}

void CKeyDimensionDlg::OnTimer(int id)
{
    if (id != 1)
        return;
    KillTimer(1);
    if (auto* edit = itemAs<QLineEdit>(IDC_VALUE)) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

void CKeyDimensionDlg::OnEditChanged()
{
    auto* list = itemAs<QTreeWidget>(IDC_LIST);
    const int row = vm::SelectedRow(list);
    if (m_bBusy || row < 0)
        return;
    // Each change to the edit is copied at once into the selected row's value column.
    list->topLevelItem(row)->setText(1, ItemText(IDC_VALUE));
}

void CKeyDimensionDlg::OnOK()
{
    m_pKey->m_nReserved4 = 0;
    // Only the first 14 rows are saved, and the row count is set to 14 even if more rows were
    // listed. Each value is parsed with CAtoi and converted back with FromHundredths.
    m_pKey->m_nDimensionRows = 14;
    if (auto* list = itemAs<QTreeWidget>(IDC_LIST))
        for (int i = 0; i < 14 && i < list->topLevelItemCount(); ++i)
            m_pKey->m_dDimensions[static_cast<size_t>(i)] = vm::FromHundredths(vm::CAtoi(list->topLevelItem(i)->text(1)));
    EndDialog(vm::IDOK);
}

CKeyRefPictureDlg::CKeyRefPictureDlg(CKey* key, QWidget* parent) : vm::Dialog(IDD, parent), m_pKey(key) {}

CBitmapCtrl* CKeyRefPictureDlg::Picture() const { return itemAs<CBitmapCtrl>(IDC_PICTURE); }

bool CKeyRefPictureDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    if (CBitmapCtrl* picture = PictureControl(*this, IDC_PICTURE)) {
        // With no key, the picture is left empty.
        picture->SetBitmap(m_pKey ? DibToBitmap(m_pKey->m_hPicture) : QImage());
        picture->update();
    }
    return true;
}
