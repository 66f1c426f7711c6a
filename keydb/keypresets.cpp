#include "keydb/keypresets.h"

#include "keydb/keytree.h"

#include <QStandardItem>

namespace vm {
namespace {

// Depth first from the item's children, the item itself not counted. A
// folder still awaiting its items stops the search undecided.
QStandardItem* FindBelow(const KeyTree& tree, const QStandardItem* item, const QString& text, bool folderOnly,
                         bool& undecided)
{
    if (tree.AwaitsItems(item)) {
        undecided = true;
        return nullptr;
    }
    for (int r = 0; r < item->rowCount(); ++r) {
        QStandardItem* c = item->child(r);
        const int data = KeyTree::ItemData(c);
        const bool candidate = folderOnly ? data == ItemFolder : data == ItemFolder || data == ItemKeyFile;
        if (candidate && c->text() == text)
            return c;
        if (QStandardItem* found = FindBelow(tree, c, text, folderOnly, undecided))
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
        maker = FindBelow(tree, root, presets.maker, true, *undecided);
        if (!maker)
            return plan;
    }
    QStandardItem* model = FindBelow(tree, maker ? maker : root, presets.model, false, *undecided);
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
