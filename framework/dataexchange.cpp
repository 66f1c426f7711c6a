/*
 * Moves values between a dialog's members and its controls by control number, in the direction
 * saving() gives, and parses the whole numbers and numbers typed into edits. Every DDX_ function
 * first tests failed(). Once Fail has marked a refused control, the later calls of the same
 * exchange do nothing, and their members keep their values. Values are read and written through
 * the Dialog's text, check and item lookups. The combo and list calls skip a number whose control
 * is of another class.
 */
#include "framework/dataexchange.h"

#include "framework/messagetexts.h"
#include "framework/dialog.h"
#include "framework/messagebox.h"
#include "platform/cnumber.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <charconv>
#include <climits>

namespace vm {
namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

} // namespace

void DataExchange::Fail(int id)
{
    // Later DDX_ calls test this flag and return at once, and UpdateData reports false because of
    // it.
    m_failed = true;
    if (QWidget* w = m_dialog.item(id)) {
        w->setFocus(Qt::OtherFocusReason);
        // Selecting the whole text lets the user type over the refused entry at once; other
        // controls only get the focus.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            e->selectAll();
    }
}

// The class library's whole-number rule: blanks around an optional sign and
// decimal digits; out-of-range numbers are clamped as the C library clamps
// them; a zero not written as such ("", "-", "+0") is refused.
bool ParseDialogInt(const QString& text, int& value)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const QChar first = i < text.size() ? text[i] : QChar();
    bool negative = false;
    if (first == u'+' || first == u'-') {
        negative = first == u'-';
        ++i;
    }
    long long v = 0;
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // Capping at 2^40 keeps v from overflowing on long digit strings while staying outside the
        // int range, so the clamp below still gives the limit: "99999999999" becomes 2147483647
        // and "-99999999999" becomes -2147483648.
        v = qMin<long long>(v * 10 + (text[i].unicode() - u'0'), 1LL << 40);
        ++i;
    }
    if (i == digitsStart)
        i = 0; // no number: nothing consumed
    if (negative)
        v = -v;
    v = std::clamp<long long>(v, INT_MIN, INT_MAX);
    // Only a zero whose first character after the blanks is 0 is taken: "0" and "00" pass, while
    // "", "-", "+0", "-0" and "abc" all reach this with v == 0 and are refused.
    if (v == 0 && first != u'0')
        return false;
    // Trailing blanks are allowed, and anything else after the digits refuses the text: "12 "
    // gives 12, "12a" fails.
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i != text.size())
        return false;
    value = static_cast<int>(v);
    return true;
}

// The same rule for numbers: blanks around a C-locale number.
bool ParseDialogDouble(const QString& text, double& value)
{
    // from_chars works on bytes, so the text goes through Latin-1, and characters outside it
    // become bytes that fail the parse.
    QByteArray bytes = text.toLatin1();
    qsizetype b = 0, e = bytes.size();
    while (b < e && (bytes[b] == ' ' || bytes[b] == '\t'))
        ++b;
    while (e > b && (bytes[e - 1] == ' ' || bytes[e - 1] == '\t'))
        --e;
    const char first = b < e ? bytes[b] : '\0';
    // std::from_chars takes no leading plus, so it is skipped here; first still holds '+', so "+0"
    // is refused below while "+2.5" gives 2.5.
    if (first == '+')
        ++b;
    // Empty text, all-blank text and a lone "+" are refused.
    if (b == e)
        return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(bytes.constData() + b, bytes.constData() + e, v);
    // The whole trimmed text must be the number: "1.5x" stops early and fails.
    if (ec != std::errc() || end != bytes.constData() + e)
        return false;
    if (v == 0.0 && first != '0') // as the whole-number rule: ".0" and "-0" are refused
        return false;
    value = v;
    return true;
}

void DDX_Text(DataExchange& dx, int id, QString& value)
{
    if (dx.failed())
        return;
    if (dx.saving())
        value = dx.dialog().ItemText(id);
    else
        dx.dialog().SetItemText(id, value);
}

void DDX_Text(DataExchange& dx, int id, int& value)
{
    if (dx.failed())
        return;
    if (!dx.saving()) {
        dx.dialog().SetItemText(id, QString::number(value));
        return;
    }
    int v = 0;
    // On refusal the message box comes first, then Fail moves the focus to the control; value
    // keeps its old content.
    if (!ParseDialogInt(dx.dialog().ItemText(id), v)) {
        AppMessageBox(msg::Text(msg::kEnterInteger), MB_OK, &dx.dialog());
        dx.Fail(id);
        return;
    }
    value = v;
}

void DDX_Text(DataExchange& dx, int id, double& value)
{
    if (dx.failed())
        return;
    if (!dx.saving()) {
        dx.dialog().SetItemText(id, CFormat("%.15g", value));
        return;
    }
    double v = 0;
    if (!ParseDialogDouble(dx.dialog().ItemText(id), v)) {
        AppMessageBox(msg::Text(msg::kEnterNumber), MB_OK, &dx.dialog());
        dx.Fail(id);
        return;
    }
    value = v;
}

void DDX_Check(DataExchange& dx, int id, int& value)
{
    if (dx.failed())
        return;
    // Saving stores IsChecked's 0, 1 or 2; loading hands the member to SetChecked, where 2 gives a
    // check box its partly checked state.
    if (dx.saving())
        value = dx.dialog().IsChecked(id);
    else
        dx.dialog().SetChecked(id, value);
}

void DDX_Radio(DataExchange& dx, int firstId, int& index)
{
    if (dx.failed())
        return;
    Dialog& d = dx.dialog();
    // The walk below starts at firstId and goes through the following controls in template order
    // for as long as they stay in firstId's group.
    const int group = d.GroupOf(firstId);
    const std::vector<int> ids = d.ItemIds();
    auto it = std::find(ids.begin(), ids.end(), firstId);
    // A number that is not in the dialog leaves index as it was, whether saving or loading.
    if (it == ids.end())
        return;
    if (dx.saving())
        index = -1;
    int n = 0;
    for (; it != ids.end() && d.GroupOf(*it) == group; ++it) {
        // Controls of the group that are not radio buttons are skipped and not counted, so index
        // counts radio buttons only.
        if (!d.itemAs<QRadioButton>(*it))
            continue;
        if (dx.saving()) {
            // If several are checked, the last one wins.
            if (d.IsChecked(*it))
                index = n;
        } else {
            // Loading checks the button at position index and clears the rest; an index outside
            // the group, such as -1, clears them all.
            d.SetChecked(*it, n == index);
        }
        ++n;
    }
}

void DDX_CBIndex(DataExchange& dx, int id, int& index)
{
    // A number that is not a combo box leaves index unchanged.
    auto* c = dx.dialog().itemAs<QComboBox>(id);
    if (dx.failed() || !c)
        return;
    if (dx.saving())
        index = c->currentIndex();
    else
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}

void DDX_CBString(DataExchange& dx, int id, QString& value)
{
    auto* c = dx.dialog().itemAs<QComboBox>(id);
    if (dx.failed() || !c)
        return;
    if (dx.saving()) {
        value = c->currentText();
        return;
    }
    // Selects the first item that begins with the text, ignoring case; an
    // editable combo shows the text itself when none does.
    int found = -1;
    // The loop stops at the first match, and an empty value matches item 0 of a non-empty list; a
    // non-editable combo with no match keeps its selection.
    for (int i = 0; i < c->count() && found < 0; ++i)
        if (c->itemText(i).startsWith(value, Qt::CaseInsensitive))
            found = i;
    if (found >= 0)
        c->setCurrentIndex(found);
    if (c->isEditable())
        c->setEditText(found >= 0 ? c->itemText(found) : value);
}

void DDX_LBIndex(DataExchange& dx, int id, int& index)
{
    auto* l = dx.dialog().itemAs<QListWidget>(id);
    if (dx.failed() || !l)
        return;
    if (dx.saving())
        index = l->currentRow();
    else
        l->setCurrentRow(index);
}

} // namespace vm
