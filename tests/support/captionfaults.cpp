/*
 * Walks every visible control of a shown window and adds one fault line for each caption that does
 * not fit. Owner-drawn buttons are judged by their own caption area and font, and labels showing a
 * picture are skipped. Controls that MeasureCaption knows are judged by their room and need.
 * Drop-downs, tab bars and menu bars, which it does not measure, get checks of their own. All
 * checks append to the one list that is returned.
 */
#include "tests/support/captionfaults.h"

#include "tests/support/captionfit.h"
#include "tests/support/screenfit.h"
#include "widgets/cebuttonst.h"
#include "widgets/xpbutton.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>

namespace vm::test {
namespace {

// Removes mnemonic markers as Qt draws them. A doubled ampersand is parked as \x01 while the
// single ones are dropped, then it comes back as one, so "Save && &Exit" becomes "Save & Exit".
QString Plain(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The size of a caption broken only at its line ends.
QSize LinesSize(const QFontMetrics& fm, const QString& text)
{
    const QStringList lines = Plain(text).split(u'\n');
    int width = 0;
    for (const QString& line : lines)
        width = qMax(width, fm.horizontalAdvance(line));
    return {width, static_cast<int>(lines.size()) * fm.height()};
}

QString Describe(const VisibleControl& c, const QSize& needed, const QSize& room)
{
    return QStringLiteral("%1 needs %2x%3, has %4x%5")
        .arg(c.name)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

void CheckWrapped(const VisibleControl& c, const QFont& font, const QRect& area, int flags, const QString& text,
                  QStringList& faults)
{
    // Wrapped at the area's width from a zero height. A result wider than the area means a word
    // that cannot be broken.
    const QRect measured = QFontMetrics(font).boundingRect(QRect(0, 0, area.width(), 0), flags | Qt::TextWordWrap,
                                                           Plain(text));
    if (measured.width() > area.width() || measured.height() > area.height())
        faults << Describe(c, measured.size(), area.size());
}

void CheckLines(const VisibleControl& c, const QFont& font, const QRect& area, const QString& text,
                QStringList& faults)
{
    const QSize needed = LinesSize(QFontMetrics(font), text);
    if (needed.width() > area.width() || needed.height() > area.height())
        faults << Describe(c, needed, area.size());
}

// Owner-drawn buttons draw their caption in their own area and font.
bool CheckOwnerDrawn(const VisibleControl& c, QStringList& faults)
{
    // An empty caption on an owner-drawn button still counts as handled and never reaches the
    // common measure; other buttons go on to it.
    auto* b = static_cast<QAbstractButton*>(c.widget);
    if (b->text().isEmpty())
        return qobject_cast<CCeButtonST*>(b) || qobject_cast<CXPButton*>(b);
    if (auto* ce = qobject_cast<CCeButtonST*>(b)) {
        CheckWrapped(c, ce->font(), ce->CaptionArea(), Qt::AlignHCenter, b->text(), faults);
        return true;
    }
    if (auto* xp = qobject_cast<CXPButton*>(b)) {
        CheckWrapped(c, xp->CaptionFont(), xp->CaptionArea(), Qt::AlignHCenter, b->text(), faults);
        return true;
    }
    return false;
}

void CheckCombo(const VisibleControl& c, QStringList& faults)
{
    auto* combo = static_cast<QComboBox*>(c.widget);
    if (combo->currentText().isEmpty())
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.currentText = combo->currentText();
    // The room for the chosen item is the edit field the style gives inside the frame, without the
    // arrow. The text is measured by lines, without wrapping.
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    CheckLines(c, combo->font(), field, combo->currentText(), faults);
}

void CheckTabs(const VisibleControl& c, QStringList& faults)
{
    auto* tabs = static_cast<QTabBar*>(c.widget);
    const QFontMetrics fm(tabs->font());
    for (int i = 0; i < tabs->count(); ++i) {
        const QRect r = tabs->tabRect(i);
        // Four pixels are added to the plain text's advance. A tab is also at fault when its
        // rectangle reaches outside the bar, whatever its width.
        const int needed = fm.horizontalAdvance(Plain(tabs->tabText(i))) + 4;
        if (!tabs->rect().contains(r) || needed > r.width())
            faults << QStringLiteral("%1: tab \"%2\" needs %3 pixels, has %4 at %5")
                          .arg(c.name, tabs->tabText(i))
                          .arg(needed)
                          .arg(r.width())
                          .arg(r.x());
    }
}

void CheckMenuBar(const VisibleControl& c, QStringList& faults)
{
    auto* bar = static_cast<QMenuBar*>(c.widget);
    const QFontMetrics fm(bar->font());
    for (QAction* a : bar->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        const QRect r = bar->actionGeometry(a);
        const int needed = fm.horizontalAdvance(Plain(a->text()));
        // An empty geometry, or one outside the bar, counts as not shown, whatever the text's
        // width.
        if (r.isEmpty() || !bar->rect().contains(r) || needed > r.width())
            faults << QStringLiteral("%1: \"%2\" is not shown whole on the bar").arg(c.name, a->text());
    }
}

} // namespace

QStringList CaptionFaults(QWidget& window)
{
    QStringList faults;
    for (const VisibleControl& c : VisibleControls(window)) {
        if (qobject_cast<QAbstractButton*>(c.widget) && CheckOwnerDrawn(c, faults))
            continue;
        // A label holding a pixmap has no caption to measure.
        if (auto* label = qobject_cast<QLabel*>(c.widget); label && !label->pixmap().isNull())
            continue;
        if (const std::optional<CaptionMeasure> m = MeasureCaption(c.widget)) {
            if (!m->Fits())
                faults << Describe(c, m->needed, m->room);
        } else if (qobject_cast<QComboBox*>(c.widget))
            CheckCombo(c, faults);
        else if (qobject_cast<QTabBar*>(c.widget))
            CheckTabs(c, faults);
        else if (qobject_cast<QMenuBar*>(c.widget))
            CheckMenuBar(c, faults);
    }
    return faults;
}

} // namespace vm::test
