/*
 * Lists a resource set's texts under catalogue keys and builds a translated copy of a set.
 * DialogKeys and MenuKeys alone decide the keys, so ForEachText, which lists texts for a
 * catalogue, and the TranslatedResources constructor, which replaces them, agree on every key.
 * Occurrences tells apart repeated numbers within one dialog or menu. The constructor copies the
 * base's tables into a heap-held Tables that owns the storage the new set's spans point into, then
 * chains the base behind it as fallback.
 */
#include "framework/resourcetexts.h"

#include <map>
#include <vector>

namespace vm {
namespace {

// Null and empty count alike as no text: such entries are neither listed nor replaced.
bool HasText(const char* text) { return text && *text; }

// Counts the occurrences of each number within one dialog or menu.
class Occurrences {
public:
    // Returns 1 the first time a number is seen, 2 the second, and so on; a fresh Occurrences is
    // used per dialog or menu.
    int Next(int item) { return ++m_seen[item]; }

private:
    std::map<int, int> m_seen;
};

// Calls fn(key, index) for the caption (index -1) and every control of a
// dialog, texts or not, so that occurrences count every control.
template <class Fn>
void DialogKeys(const DialogTemplate& d, Fn fn)
{
    // The caption always has item 0 and occurrence 1; it is not counted in the controls'
    // Occurrences.
    fn(TextKey{TextKind::Caption, d.id, 0, 1}, -1);
    Occurrences seen;
    for (size_t i = 0; i < d.controls.size(); ++i) {
        const int id = d.controls[i].id;
        // Example: controls numbered 5, -1, 5 get occurrences 1, 1 and 2.
        fn(TextKey{TextKind::Control, d.id, id, seen.Next(id)}, int(i));
    }
}

// Calls fn(key, index) for every item and popup of a menu.
template <class Fn>
void MenuKeys(const MenuTemplate& m, Fn fn)
{
    Occurrences seen;
    for (size_t i = 0; i < m.entries.size(); ++i) {
        const MenuEntry& e = m.entries[i];
        // Separators and EndPopup markers are neither keyed nor counted.
        if (e.kind != MenuKind::Item && e.kind != MenuKind::Popup)
            continue;
        // All popups share item 0 whatever their id, so the second popup of a menu is {MenuItem,
        // menu, 0, 2}.
        const int item = e.kind == MenuKind::Popup ? 0 : e.id;
        fn(TextKey{TextKind::MenuItem, m.id, item, seen.Next(item)}, i);
    }
}

} // namespace

// Order is strings, then dialogs, then menus, each in table order.
void ForEachText(const ResourceSet& set, const std::function<void(const TextKey&, const char*)>& fn)
{
    for (const StringEntry& s : set.strings)
        if (HasText(s.text))
            fn(TextKey{TextKind::String, s.id, 0, 1}, s.text);
    for (const DialogTemplate& d : set.dialogs)
        DialogKeys(d, [&](const TextKey& key, int index) {
            // Index -1 is the caption, any other index the control at that position.
            const char* text = index < 0 ? d.caption : d.controls[size_t(index)].text;
            if (HasText(text))
                fn(key, text);
        });
    for (const MenuTemplate& m : set.menus)
        MenuKeys(m, [&](const TextKey& key, size_t index) {
            if (HasText(m.entries[index].text))
                fn(key, m.entries[index].text);
        });
}

struct TranslatedResources::Tables {
    std::vector<StringEntry> strings;
    // Each dialog's and menu's own copy; the spans of `dialogs` and `menus`
    // point into them, so they are filled before those are made.
    std::vector<std::vector<ControlTemplate>> controls;
    std::vector<DialogTemplate> dialogs;
    std::vector<std::vector<MenuEntry>> entries;
    std::vector<MenuTemplate> menus;
    // Its spans are set at the end of the constructor, once every table above is complete.
    ResourceSet set{};
};

TranslatedResources::TranslatedResources(const char* name, const ResourceSet& base, std::span<const TextEntry> texts)
    : m_tables(std::make_unique<Tables>())
{
    // Ordered by TextKey's defaulted comparison; on a duplicate key emplace keeps the first entry.
    std::map<TextKey, const char*> translated;
    for (const TextEntry& e : texts)
        translated.emplace(e.key, e.text);
    const auto lookup = [&translated](const TextKey& key, const char* text) {
        // A text empty in the base stays empty even when the catalogue has one for its key.
        if (!HasText(text))
            return text;
        const auto found = translated.find(key);
        // A key without translation keeps the base's text.
        return found == translated.end() ? text : found->second;
    };

    Tables& t = *m_tables;
    for (const StringEntry& s : base.strings) {
        const TextKey key{TextKind::String, s.id, 0, 1};
        t.strings.push_back({s.id, lookup(key, s.text)});
        // Erasing each base string's key leaves only the strings the base lacks; other kinds of
        // key are untouched.
        translated.erase(key);
    }
    // These extra strings follow the base's, in ascending number order from the map.
    for (const auto& [key, text] : translated)
        if (key.kind == TextKind::String)
            t.strings.push_back({key.resource, text});

    // Reserving the full count means emplace_back never reallocates, so the reference it returns
    // stays valid while the dialog is filled.
    t.controls.reserve(base.dialogs.size());
    for (const DialogTemplate& d : base.dialogs) {
        // A copy of the base's controls whose texts are replaced in place.
        std::vector<ControlTemplate>& controls = t.controls.emplace_back(d.controls.begin(), d.controls.end());
        DialogTemplate copy = d;
        DialogKeys(d, [&](const TextKey& key, int index) {
            if (index < 0)
                copy.caption = lookup(key, d.caption);
            else
                controls[size_t(index)].text = lookup(key, controls[size_t(index)].text);
        });
        // The span is taken only after the texts are replaced and points into the copy Tables
        // owns.
        copy.controls = controls;
        t.dialogs.push_back(copy);
    }

    t.entries.reserve(base.menus.size());
    for (const MenuTemplate& m : base.menus) {
        // Menu entries get the same treatment as dialog controls: copied, texts replaced by key,
        // then spanned.
        std::vector<MenuEntry>& entries = t.entries.emplace_back(m.entries.begin(), m.entries.end());
        MenuKeys(m, [&](const TextKey& key, size_t index) { entries[index].text = lookup(key, entries[index].text); });
        MenuTemplate copy = m;
        copy.entries = entries;
        t.menus.push_back(copy);
    }

    // Starting from the whole base keeps any field not replaced below.
    t.set = base;
    t.set.name = name;
    t.set.strings = t.strings;
    t.set.dialogs = t.dialogs;
    t.set.menus = t.menus;
    // Pictures, and whatever the base itself falls back to, through the base.
    t.set.pictureFolder = nullptr;
    // Only the address of `base` is kept, so the base must outlive this set.
    t.set.fallback = &base;
}

TranslatedResources::~TranslatedResources() = default;

// The reference stays valid for this object's lifetime.
const ResourceSet& TranslatedResources::Set() const { return m_tables->set; }

} // namespace vm
