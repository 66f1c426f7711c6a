#include "widgets/inputdialog.h"

#include "framework/dataexchange.h"
#include "platform/edition.h"

#include <QLineEdit>

namespace {
constexpr int kDialog = 185;

// The desktop builds take the caption from their string table; the
// handheld's string 199 is another text, so it keeps the template's caption.
QString DefaultCaption(const vm::Dialog& dialog)
{
    if (vm::IsHandheld())
        return dialog.windowTitle();
    return vm::LoadString(199);
}
} // namespace

CInputDialog::CInputDialog(QWidget* parent) : vm::Dialog(kDialog, parent)
{
    m_strCaption = DefaultCaption(*this);
    OnNotify(IDC_VALUE, vm::Notify::Change, [this] { OnChangeValue(); });
}

void CInputDialog::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, IDC_VALUE, m_strValue);
    vm::DDX_Text(dx, IDC_PROMPT, m_strPrompt);
}

bool CInputDialog::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    if (auto* edit = itemAs<QLineEdit>(IDC_VALUE)) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        if (m_bPassword) {
            edit->setEchoMode(QLineEdit::Password);
            edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        }
    }
    EnableItem(vm::IDOK, !m_strValue.isEmpty());
    setWindowTitle(m_strCaption);
    return false; // the focus is set
}

void CInputDialog::OnChangeValue()
{
    m_strValue = ItemText(IDC_VALUE);
    EnableItem(vm::IDOK, !m_strValue.isEmpty());
}
