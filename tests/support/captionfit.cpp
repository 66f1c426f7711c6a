/*
 * Builds each dialog template as a real Dialog and pairs the direct children of its client area
 * with the template's controls by position. Each control with a caption is measured against the
 * room its style gives it. Buttons, labels and group boxes are each measured in their own way. A
 * set is checked by walking it and its fallbacks, each template number once. Describe turns the
 * misfits into failure lines.
 */
#include "tests/support/captionfit.h"

#include "framework/dialog.h"
#include "platform/edition.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <set>

namespace vm::test {
namespace {

// Everything a text takes laid out in a width (0: no wrapping), as the
// controls draw it.
QSize TextSize(const QFontMetrics& fm, const QString& text, int flags, int width = 0)
{
    // A width of 0 means unbounded, here 100000 pixels, so an unwrapped text keeps its natural
    // width and only its "\n" breaks add lines.
    const QRect area(0, 0, width > 0 ? width : 100000, 100000);
    return fm.boundingRect(area, flags, text).size();
}

CaptionMeasure MeasureButton(QAbstractButton* button)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    QStyle* style = button->style();
    const QFontMetrics fm = button->fontMetrics();
    const int flags = Qt::TextShowMnemonic;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        // The default features are copied from the button, so the style computes the contents
        // rectangle for the button as it is drawn.
        if (push->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        return {style->subElementRect(QStyle::SE_PushButtonContents, &opt, button).size(),
                TextSize(fm, opt.text, flags)};
    }
    const auto element =
        qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
    // The contents rectangle begins after the indicator and its spacing.
    return {style->subElementRect(element, &opt, button).size(), TextSize(fm, opt.text, flags)};
}

CaptionMeasure MeasureLabel(QLabel* label)
{
    const QString text = label->text();
    const QSize room = label->contentsRect().size();
    const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
    // A wrapping label is measured wrapped at its own contents width, so mostly its height can
    // overflow; a label that does not wrap is measured at its natural width.
    return {room, TextSize(label->fontMetrics(), text, flags, label->wordWrap() ? room.width() : 0)};
}

CaptionMeasure MeasureGroupBox(QGroupBox* box)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.textAlignment = box->alignment();
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    // The title begins where the style puts it and must end inside the box.
    const QSize needed = TextSize(box->fontMetrics(), opt.text, Qt::TextShowMnemonic);
    // The room runs from the title's left edge to the box's right edge, one title height tall: a
    // 200-pixel box with the title at x 8 leaves 192.
    return {QSize(box->width() - label.left(), label.height()), needed};
}

std::vector<QWidget*> Controls(Dialog& dialog)
{
    std::vector<QWidget*> controls;
    // Only direct children are taken, in child order; CheckCaptions pairs them with the template's
    // controls by that order.
    for (QWidget* w : dialog.Client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        controls.push_back(w);
    return controls;
}

} // namespace

std::optional<CaptionMeasure> MeasureCaption(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text().isEmpty() ? std::nullopt : std::optional(MeasureButton(button));
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text().isEmpty() ? std::nullopt : std::optional(MeasureLabel(label));
    if (auto* box = qobject_cast<QGroupBox*>(control))
        return box->title().isEmpty() ? std::nullopt : std::optional(MeasureGroupBox(box));
    return std::nullopt; // edits, lists and the like hold data, not a caption
}

std::vector<CaptionMisfit> CheckCaptions(const DialogTemplate& tmpl)
{
    std::vector<CaptionMisfit> misfits;
    Dialog dialog(tmpl);
    // A folder to look at what was measured in: every template's picture.
    if (const QString shots = qEnvironmentVariable("VM_CAPTION_SHOTS"); !shots.isEmpty())
        dialog.grab().save(QStringLiteral("%1/dialog-%2.png").arg(shots).arg(tmpl.id));
    const std::vector<QWidget*> controls = Controls(dialog);
    // When the counts differ, the controls cannot be paired by index, so the template gives one
    // misfit with control 0 and empty sizes.
    if (controls.size() != tmpl.controls.size()) {
        misfits.push_back({tmpl.id, 0, QStringLiteral("(controls could not be matched to the template)"), {}, {}});
        return misfits;
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& c = tmpl.controls[i];
        // Controls whose template text is null, empty or a picture's are skipped before the widget
        // is looked at.
        if (!c.text || !*c.text || c.kind == ControlKind::Picture)
            continue;
        const std::optional<CaptionMeasure> m = MeasureCaption(controls[i]);
        if (m && !m->Fits())
            misfits.push_back({tmpl.id, c.id, WindowText(controls[i]), m->room, m->needed});
    }
    return misfits;
}

std::vector<CaptionMisfit> CheckCaptions(const ResourceSet& set, Edition edition)
{
    const EditionScope editionScope(edition);
    const ResourceSet* old = InstallResources(edition, &set);
    std::vector<CaptionMisfit> misfits;
    std::set<int> seen;
    // seen keeps the first template of each number, so a set's own template hides a fallback's
    // template of the same number.
    for (const ResourceSet* s = &set; s; s = s->fallback)
        for (const DialogTemplate& tmpl : s->dialogs)
            if (seen.insert(tmpl.id).second)
                for (CaptionMisfit& m : CheckCaptions(tmpl))
                    misfits.push_back(std::move(m));
    InstallResources(edition, old);
    return misfits;
}

int TemplateCount(const ResourceSet& set)
{
    std::set<int> seen;
    for (const ResourceSet* s = &set; s; s = s->fallback)
        for (const DialogTemplate& tmpl : s->dialogs)
            seen.insert(tmpl.id);
    return int(seen.size());
}

std::string Describe(const std::vector<CaptionMisfit>& misfits)
{
    std::string out;
    for (const CaptionMisfit& m : misfits) {
        QString text = m.text;
        // Line breaks are shown as \n, so each misfit stays on one output line.
        text.replace(u'\n', QStringLiteral("\\n"));
        out += QStringLiteral("dialog %1 control %2 \"%3\": needs %4x%5, has %6x%7\n")
                   .arg(m.dialog)
                   .arg(m.control)
                   .arg(text)
                   .arg(m.needed.width())
                   .arg(m.needed.height())
                   .arg(m.room.width())
                   .arg(m.room.height())
                   .toStdString();
    }
    return out;
}

} // namespace vm::test
