/*
 * Builds the item lists of the cut-option combo boxes from message texts and cutter diameters, and
 * appends a finished list to a dialog's combo box when the dialog has an item of that id of combo
 * box type.
 */
#include "machine/dialogs/cutoptionlists.h"

#include "framework/dialog.h"
#include "framework/messagetexts.h"
#include "machine/jobs/cutterrefusal.h"
#include "platform/cnumber.h"

#include <QComboBox>

namespace vm {

QStringList SpeedItems(int count)
{
    const QStringList all = {msg::Text(msg::kSpeedLow), msg::Text(msg::kSpeedNormal), msg::Text(msg::kSpeedHigh),
                             msg::Text(msg::kSpeedHighest)};
    // mid(0, count) keeps the first count texts, so a count of 3 gives Low to High and a count
    // above four still gives all four.
    return all.mid(0, count);
}

QStringList PresetItems(const QString& separator, bool inputDetail)
{
    return {separator, msg::Text(inputDetail ? msg::kInputDetail : msg::kShowOption), msg::Text(msg::kEditPresets)};
}

QStringList PitchItems(const QStringList& steps) { return QStringList(steps) << msg::Text(msg::kSingleCut); }

QStringList CutterItems(const std::vector<double>& cutters)
{
    QStringList items;
    for (double mm : cutters)
        items << CFormat("%.1fmm", mm);
    return items;
}

QStringList FlatCutterItems() { return CutterItems(FlatOptionCutters()); }
QStringList DimpleCutterItems() { return CutterItems(DimpleOptionCutters()); }

void FillCombo(Dialog& dialog, int id, const QStringList& items)
{
    if (auto* combo = dialog.itemAs<QComboBox>(id))
        combo->addItems(items);
}

} // namespace vm
