#pragma once
// The key database's two editor commands: describe a new key (32843) and
// edit the current key (32842). Both end with the key's file written by
// CKey::SaveToFile and opened again by the key database.

#include <QString>

class CKey;
class QWidget;

namespace vm {

class KeyDatabase;

// Runs the description sheet for the key's type on the key itself: the five
// steps, or the one page of a dimple (6) or tubular (8) key. IDOK once the
// pages have written their values into the key.
int DescribeKey(CKey& key, const QString& caption, QWidget* parent);

// A new plain key, described, named and saved in the folder of the key
// tree's selection, then opened and selected. A key file of that name (in
// any case) is replaced only when the operator says Yes. True when the file
// was written; a file that could not be written is named with the reason
// and the save dialog stays open.
bool NewCustomKey(KeyDatabase& db, QWidget* parent);
// The current key, changed in place, saved to its file and opened again.
// True when the file was written; an edit cancelled at any step leaves the
// open key as it was before it.
bool EditKey(KeyDatabase& db, QWidget* parent);

} // namespace vm
