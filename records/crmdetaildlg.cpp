/*
 * Runs the customer record editor. The date picker opens on today and shows m_strDate when that
 * text names a day it can display. OK stays disabled while the name is empty. On OK, the picked
 * day is written back to m_strDate as year-month-day text, and then the base class takes the other
 * texts.
 */
#include "records/crmdetaildlg.h"

#include "framework/dataexchange.h"

#include <QDateEdit>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

CCRMDetailDlg::CCRMDetailDlg(QWidget* parent)
    : vm::Dialog(IDD, parent), m_strDate(QDate::currentDate().toString(kDateFormat))
{
    setObjectName(QStringLiteral("CCRMDetailDlg"));
    m_datePicker = SubclassItem<QDateEdit>(IDC_DATE);
    if (m_datePicker) {
        m_datePicker->setDisplayFormat(kDateFormat);
        m_datePicker->setCalendarPopup(true);
        m_datePicker->setDate(QDate::currentDate());
    }
    OnNotify(IDC_NAME, vm::Notify::Change, [this] { OnNameChanged(); });
}

QDate CCRMDetailDlg::ParseDateText(const QString& text)
{
    const QStringList parts = text.split(u'-');
    if (parts.size() < 3)
        return {};
    // Each part is read as a leading number, as the C library does.
    auto number = [](const QString& part) {
        qsizetype n = 0;
        const QString t = part.trimmed();
        // Only ASCII digits are counted, so "07abc" reads 7, and a part with no leading digit
        // reads 0, which the range check below rejects.
        while (n < t.size() && t.at(n).isDigit() && t.at(n).unicode() < 128)
            ++n;
        bool ok = false;
        // At most nine digits are taken, so toInt cannot overflow an int. An empty prefix fails
        // toInt and gives 0.
        const int value = t.left(qMin<qsizetype>(n, 9)).toInt(&ok);
        return ok ? value : 0;
    };
    const int year = number(parts[0]), month = number(parts[1]), day = number(parts[2]);
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    // A day whose local midnight is skipped by a clock change gives an invalid time or one moved
    // off midnight, and is rejected.
    const QDateTime midnight(date, QTime(0, 0));
    return midnight.isValid() && midnight.time() == QTime(0, 0) ? date : QDate();
}

bool CCRMDetailDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    if (m_bLockCarModel)
        EnableItem(IDC_CAR_MODEL, false);
    // A stored text the picker cannot show leaves it on today.
    if (const QDate date = ParseDateText(m_strDate); date.isValid() && m_datePicker)
        m_datePicker->setDate(date);
    EnableItem(vm::IDOK, !ItemText(IDC_NAME).isEmpty());
    FocusItem(IDC_NAME);
    return false;
}

void CCRMDetailDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    vm::DDX_Text(dx, IDC_NAME, m_strName);
    vm::DDX_Text(dx, IDC_CAR_MODEL, m_strCarModel);
    vm::DDX_Text(dx, IDC_KEY_CODE, m_strKeyCode);
    vm::DDX_Text(dx, IDC_PLATE_OR_VIN, m_strPlateOrVin);
    vm::DDX_Text(dx, IDC_MEMO, m_strMemo);
    vm::DDX_Text(dx, IDC_PHONE, m_strPhone);
    vm::DDX_Text(dx, IDC_PLATE, m_strPlate);
}

void CCRMDetailDlg::OnNameChanged() { EnableItem(vm::IDOK, !ItemText(IDC_NAME).isEmpty()); }

void CCRMDetailDlg::OnOK()
{
    if (m_datePicker)
        m_strDate = m_datePicker->date().toString(kDateFormat);
    vm::Dialog::OnOK();
}
