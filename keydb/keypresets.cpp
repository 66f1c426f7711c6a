#include "keydb/keypresets.h"

#include "keydb/keytree.h"

#include <QStandardItem>

namespace vm {
namespace {

// Depth first from the item's children, the item itself not counted: the
// first folder or key item whose text holds the text (case as written), so
// that "AV30" finds "AV30 Laser". A folder still awaiting its items stops the
// search undecided.
QStandardItem* FindBelow(const KeyTree& tree, const QStandardItem* item, const QString& text, bool& undecided)
{
    if (tree.AwaitsItems(item)) {
        undecided = true;
        return nullptr;
    }
    for (int r = 0; r < item->rowCount(); ++r) {
        QStandardItem* c = item->child(r);
        const int data = KeyTree::ItemData(c);
        if ((data == ItemFolder || data == ItemKeyFile) && KeyTree::TextContains(c, text))
            return c;
        if (QStandardItem* found = FindBelow(tree, c, text, undecided))
            return found;
        if (undecided)
            return nullptr;
    }
    return nullptr;
}

} // namespace

PresetPlan ResolvePresets(const KeyTree& tree, const KeyPresets& presets, bool* undecided)
{
    PresetPlan plan;
    bool open = false;
    if (!undecided)
        undecided = &open;
    *undecided = false;
    if (!presets.documentKeyPath.isEmpty()) {
        plan.select = tree.FindItemByPath(presets.documentKeyPath, undecided);
        if (*undecided)
            return plan;
        plan.kind = PresetPlan::Document;
        plan.openPath = presets.documentKeyPath;
        plan.bitting = presets.documentBitting;
        return plan;
    }
    if (presets.model.isEmpty())
        return plan;
    const QStandardItem* root = tree.Model().invisibleRootItem();
    QStandardItem* maker = nullptr;
    if (!presets.maker.isEmpty()) {
        maker = FindBelow(tree, root, presets.maker, *undecided);
        if (!maker)
            return plan;
    }
    QStandardItem* model = FindBelow(tree, maker ? maker : root, presets.model, *undecided);
    if (!model)
        return plan;
    plan.kind = maker ? PresetPlan::MakerAndModel : PresetPlan::ModelOnly;
    plan.expand = maker ? maker : model->parent();
    plan.select = model;
    if (KeyTree::IsKeyFileItem(model))
        plan.openPath = tree.GetItemPath(model);
    plan.bitting = presets.bitting;
    return plan;
}

} // namespace vm
