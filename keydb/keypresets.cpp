#include "keydb/keypresets.h"

#include "keydb/keytree.h"

#include <QStandardItem>

namespace vm {
namespace {

// Depth first from the item's children, the item itself not counted: the
// first folder or key item whose text holds the text (case as written), so
// that "AV30" finds "AV30 Laser".
QStandardItem* FindBelow(const QStandardItem* item, const QString& text)
{
    for (int r = 0; r < item->rowCount(); ++r) {
        QStandardItem* c = item->child(r);
        const int data = KeyTree::ItemData(c);
        if ((data == ItemFolder || data == ItemKeyFile) && c->text().contains(text))
            return c;
        if (QStandardItem* found = FindBelow(c, text))
            return found;
    }
    return nullptr;
}

} // namespace

PresetPlan ResolvePresets(const KeyTree& tree, const KeyPresets& presets)
{
    PresetPlan plan;
    if (!presets.documentKeyPath.isEmpty()) {
        plan.kind = PresetPlan::Document;
        plan.openPath = presets.documentKeyPath;
        plan.select = tree.FindItemByPath(presets.documentKeyPath);
        plan.bitting = presets.documentBitting;
        return plan;
    }
    if (presets.model.isEmpty())
        return plan;
    const QStandardItem* root = tree.Model().invisibleRootItem();
    QStandardItem* maker = nullptr;
    if (!presets.maker.isEmpty()) {
        maker = FindBelow(root, presets.maker);
        if (!maker)
            return plan;
    }
    QStandardItem* model = FindBelow(maker ? maker : root, presets.model);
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
