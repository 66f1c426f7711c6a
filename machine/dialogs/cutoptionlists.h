#pragma once
// The lists of the cut-option dialogs in the build's language. Only the
// chosen index is stored, so the texts may be translated freely.

#include <QStringList>

#include <vector>

namespace vm {

class Dialog;

// "1.Low", "2.Normal", "3.High" and, with four, "4.Highest".
QStringList SpeedItems(int count);

// The material presets' head: the separator, then "Show Option" (or, for
// the dialogs that take a preset's values in, "Input detail") and "Edit...".
QStringList PresetItems(const QString& separator, bool inputDetail = false);

// The cut steps in millimetres and, last, "Single Cut".
QStringList PitchItems(const QStringList& steps);

// The cutters (mm) as the cutter lists show them, "1.0mm": the lists the
// cutter rule picks the largest fitting cutter from.
QStringList CutterItems(const std::vector<double>& cutters);
QStringList FlatCutterItems();
QStringList DimpleCutterItems();

// Appends the items to the combo box `id` of the dialog, if it has one.
void FillCombo(Dialog& dialog, int id, const QStringList& items);

} // namespace vm
