#pragma once
// Which item of the key tree the presets of the key database point at: the
// key file a caller handed over, or a maker and a model from the command line.

#include <QString>

class QStandardItem;

namespace vm {

class KeyTree;

struct KeyPresets {
    QString documentKeyPath;  // a key file, from the customer book
    QString documentBitting;
    QString maker;  // command-line "mk:"
    QString model;  // command-line "md:"
    QString bitting;  // command-line "bt:"
};

struct PresetPlan {
    enum Kind {
        None,          // nothing to do
        Document,      // open openPath (by selecting its item, when there is one) and set the bitting
        MakerAndModel, // expand, select and so open openPath, set the bitting
        ModelOnly,     // the same without a maker
    };
    Kind kind = None;
    QStandardItem* expand = nullptr;  // expanded and scrolled to the top
    QStandardItem* select = nullptr;
    QString openPath;  // empty when the selected item is no key file
    QString bitting;
};

// The document preset wins when it names a file; its item is the one whose
// path equals it (none when the tree does not hold it): a text match could
// open another key than the one handed over. Otherwise the first item whose
// text holds the maker, and below it the first item whose text holds the
// model; a model alone is looked for in the whole tree. A maker alone, or a
// maker or model that is not there, gives None.
// While the tree fills, a search that reaches a folder still awaiting its
// items before it finds one cannot tell yet: undecided is set, and the plan
// is None.
PresetPlan ResolvePresets(const KeyTree& tree, const KeyPresets& presets, bool* undecided = nullptr);

} // namespace vm
