#pragma once
// Resources by number: dialog templates, menus, string tables and pictures.
// Each build's resources are compiled C++ tables (resources/<build>/); a
// program installs its set once at start, keyed by its edition. A set may name
// a fallback set, consulted for every number it does not hold itself.

#include "platform/edition.h"

#include <QImage>
#include <QString>
#include <span>

namespace vm {

// ---- dialog templates ----------------------------------------------------

enum class ControlKind : unsigned char {
    Static,        // text label
    Picture,       // icon or bitmap by picture number
    Frame,         // etched frame, often a drawing area
    GroupBox,
    Edit,
    PushButton,
    DefPushButton, // the dialog's default button
    CheckBox,
    RadioButton,
    ComboBox,      // drop-down with an edit field
    DropList,      // drop-down list
    ListBox,
    ListView,      // report-style list with columns
    TreeView,
    Progress,
};

// Control flags (the window styles the templates use).
enum ControlFlag : unsigned {
    CF_HIDDEN = 1u << 0,
    CF_DISABLED = 1u << 1,
    CF_CENTER = 1u << 2,      // text centred horizontally
    CF_RIGHT = 1u << 3,       // text right-aligned
    CF_VCENTER = 1u << 4,     // text centred vertically
    CF_MULTILINE = 1u << 5,
    CF_READONLY = 1u << 6,
    CF_PASSWORD = 1u << 7,
    CF_NUMBER = 1u << 8,      // edit takes digits only
    CF_GROUP = 1u << 9,       // starts a group (radio buttons)
    CF_AUTO = 1u << 10,       // check box / radio button toggles itself
    CF_BORDER = 1u << 11,
    CF_SORT = 1u << 12,
    CF_NOHEADER = 1u << 13,   // list view without column headers
    CF_WANTRETURN = 1u << 14, // multi-line edit keeps the Enter key
    CF_NOWRAP = 1u << 15,     // static text on one line
    CF_ICON = 1u << 16,       // a Picture control showing an icon, not a bitmap
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text; // UTF-8
    int x, y, cx, cy; // dialog units
    unsigned flags = 0;
    int picture = 0;  // bitmap (or with CF_ICON icon) number of a Picture control
};

enum DialogFlag : unsigned {
    DF_NOCAPTION = 1u << 0, // a frame without a title bar
    DF_CHILD = 1u << 1,     // a property page
    DF_RESIZABLE = 1u << 2,
    DF_SOFTKEYS = 1u << 3,   // the menu is a bar of soft keys along the bottom (handheld)
    DF_FULLSCREEN = 1u << 4, // the dialog fills the handheld's screen, whatever its size
};

struct DialogTemplate {
    int id;
    const char* caption; // UTF-8
    int cx, cy;          // client size in dialog units
    std::span<const ControlTemplate> controls;
    unsigned flags = 0;
    int menu = 0;        // menu number shown in the dialog, 0 for none
    const char* font = "Tahoma";
    int pointSize = 9;

    const ControlTemplate* Find(int controlId) const;
};

// ---- menus ----------------------------------------------------------------

enum class MenuKind : unsigned char { Item, Separator, Popup, EndPopup };
enum MenuFlag : unsigned { MF_GRAYED = 1u << 0, MF_CHECKED = 1u << 1 };

struct MenuEntry {
    MenuKind kind;
    int id;
    const char* text;
    unsigned flags = 0;
};
constexpr MenuEntry MenuItem(int id, const char* text, unsigned flags = 0) { return {MenuKind::Item, id, text, flags}; }
constexpr MenuEntry MenuSeparator() { return {MenuKind::Separator, 0, "", 0}; }
constexpr MenuEntry MenuPopup(const char* text) { return {MenuKind::Popup, 0, text, 0}; }
constexpr MenuEntry MenuEnd() { return {MenuKind::EndPopup, 0, "", 0}; }

struct MenuTemplate {
    int id;
    std::span<const MenuEntry> entries; // popups nest from MenuPopup to MenuEnd
};

// ---- string tables --------------------------------------------------------

struct StringEntry {
    int id;
    const char* text; // UTF-8
};

// ---- one build's resources ------------------------------------------------

struct ResourceSet {
    const char* name;
    std::span<const StringEntry> strings;
    std::span<const DialogTemplate> dialogs;
    std::span<const MenuTemplate> menus;
    // Qt resource folder holding the bitmaps as <number>.png and the icons as
    // icons/<number>.png: bitmaps and icons are numbered apart, so one number
    // may name both.
    const char* pictureFolder = nullptr;
    const ResourceSet* fallback = nullptr;
};

// Makes `set` the resources of `edition` (nullptr removes them); returns the
// set installed before.
const ResourceSet* InstallResources(Edition edition, const ResourceSet* set);
// The resources of the current edition, or nullptr.
const ResourceSet* CurrentResources();

// Lookups in the current edition's resources and then its fallbacks.
// A missing string is empty; a missing template is nullptr; a missing
// picture or icon is a null image, never a failure.
QString LoadString(int id);
bool HasString(int id);
// The string, or the fallback where the resources have none.
QString LoadStringOr(int id, const QString& fallback);
const DialogTemplate* FindDialogTemplate(int id);
const MenuTemplate* FindMenuTemplate(int id);
QImage LoadPicture(int id);
QImage LoadIcon(int id);

} // namespace vm
