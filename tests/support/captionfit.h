#pragma once
// Whether every caption of the dialog templates fits its control. Each
// template is built headless as the programs build it (its own font, the
// fixed dialog units) and the text of every static, button, check box, radio
// button and group box is measured against the room that control gives it
// in the current style: a caption that breaks its lines with "\n" by its
// lines, a static that wraps its words as wrapped in its width. Hidden
// controls count: the programs show several of them.

#include "framework/resource.h"

#include <QSize>
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vm::test {

struct CaptionMisfit {
    int dialog = 0;
    int control = 0;  // -1 for a control without a number
    QString text;
    QSize room;       // what the control gives the text, in pixels
    QSize needed;     // what the text takes
};

// The room one control gives its caption in the current style and what the
// caption takes, for push buttons, check boxes, radio buttons, texts and
// group boxes; nothing for other controls and for an empty caption.
struct CaptionMeasure {
    QSize room;
    QSize needed;
    bool Fits() const { return needed.width() <= room.width() && needed.height() <= room.height(); }
};
std::optional<CaptionMeasure> MeasureCaption(QWidget* control);

// The controls of one template whose captions do not fit.
std::vector<CaptionMisfit> CheckCaptions(const DialogTemplate& tmpl);

// With the environment variable VM_CAPTION_SHOTS naming a folder, each
// template measured is also saved there as dialog-<number>.png.

// Every template a program of `edition` with the resource set `set` can open:
// the set's own and those of the sets it falls back to, each number once.
// The set is installed for the edition while the dialogs are built.
std::vector<CaptionMisfit> CheckCaptions(const ResourceSet& set, Edition edition);

// The number of templates CheckCaptions(set, edition) looks at.
int TemplateCount(const ResourceSet& set);

// One line per misfit, for a failure message.
std::string Describe(const std::vector<CaptionMisfit>& misfits);

} // namespace vm::test
