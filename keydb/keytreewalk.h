#pragma once
// The walk that fills a key tree: the folders below a folder and the key
// files in them, each key file loaded to learn its type (one that does not
// load is left out). It hands over one batch per folder, sorted as the tree
// shows it, in the order of the finished tree, so that whatever has arrived
// is a part of that tree that can already be shown and searched. No item is
// made here: the walk runs on any thread.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace vm {

class Profile;

// Images of the trees' image list, by index.
enum KeyTreeImage {
    ImageFolder = 0,     // folder found while the tree is built
    ImageNewFolder = 1,  // folder made by New folder
    ImageFlatKey = 2,    // flat keys; every key added by Paste or the key editor
    ImageKeyInfo = 3,
    ImageOtherKey = 5,   // laser keys, LDV, any other type value
    ImageTibbe = 6,
    ImageDimple = 7,
    ImageTubular = 8,
    ImageCount = 9,
};
int ImageForKeyType(int type);
// The handheld's tree images (its own image list): a key file's by its type,
// a folder's by its name, each blank maker its own.
int HandheldImageForKeyType(int type);
int HandheldImageForFolder(const QString& name);

// The favourite blank makers: a folder named like a maker whose switch is
// off is left out with everything below it, at any depth.
struct BlankMakerFilter {
    bool silca = true;
    bool ilco = true;
    bool jma = true;
    bool keyLine = true;

    // The handheld's letter group: a folder below the top level is listed
    // when the group is empty, its name does not begin with a letter, or its
    // first character as written is in the group; blank-maker folders are
    // never left out by letter.
    QString letters;

    static BlankMakerFilter FromProfile(const Profile& profile);
    bool Excludes(const QString& folderName) const;
    bool LetterExcludes(const QString& folderName) const;
};

// A folder or key file found by the walk, before it becomes an item.
struct KeyTreeEntry {
    QString name;                  // as on disk
    std::int32_t textLength = 0;   // how much of the name is shown
    std::int32_t folderId = -1;    // a folder: the batch that brings its items
    std::uint8_t data = 0;         // ItemFolder or ItemKeyFile
    std::int8_t image = 0;
    bool expanded = false;
};

// The items of one folder, sorted. Batch 0 is the folder the walk began in.
struct KeyTreeBatch {
    std::int32_t folderId = 0;
    std::vector<KeyTreeEntry> entries;
    int keys = 0;
};

struct KeyTreeWalk {
    QString folder;  // ends in '/'
    BlankMakerFilter filter;
    // The search tree: only key files whose names hold the text (any case),
    // every folder kept and shown open.
    bool search = false;
    QString text;
    // The key tree after a rebuild shows its top-level folders open.
    bool expandTopLevel = false;
    // The handheld's key tree, with the handheld's images.
    bool handheld = false;
};

// Hands over every folder's batch; the sink returns false to stop the walk.
// A folder that cannot be listed gets an empty batch.
void WalkKeyFolders(const KeyTreeWalk& walk, const std::function<bool(KeyTreeBatch&&)>& sink);

} // namespace vm
