#pragma once
// The texts of a resource set, each under the key a language catalogue knows
// it by, and a set in another language made from a base set and a table of
// translated texts. A translated set keeps the base's numbers, geometry,
// flags and pictures: only the words differ, so one layout serves every
// language.

#include "framework/resource.h"

#include <compare>
#include <functional>
#include <memory>

namespace vm {

enum class TextKind : unsigned char { String, Caption, Control, MenuItem };

// A string by number; a dialog's caption; a dialog's control by number; a
// menu's item by command number (0 for a popup). A number that occurs more
// than once in one dialog or menu (-1 for the unnumbered statics) is told
// apart by its occurrence, counted from 1 in template order.
struct TextKey {
    TextKind kind = TextKind::String;
    int resource = 0;
    int item = 0;
    int occurrence = 1;
    auto operator<=>(const TextKey&) const = default;
};

struct TextEntry {
    TextKey key;
    const char* text; // UTF-8
};

// Calls `fn` for every non-empty text `set` holds itself (not those of its
// fallback), in table order.
void ForEachText(const ResourceSet& set, const std::function<void(const TextKey&, const char*)>& fn);

// `base` in another language: every dialog and menu of the base with the
// texts of `texts` put in where the keys match, every base string with its
// translation, and the strings of `texts` the base lacks. Pictures and all
// else come from the base. `texts` must outlive the set.
class TranslatedResources {
public:
    TranslatedResources(const char* name, const ResourceSet& base, std::span<const TextEntry> texts);
    ~TranslatedResources();
    TranslatedResources(const TranslatedResources&) = delete;
    TranslatedResources& operator=(const TranslatedResources&) = delete;

    const ResourceSet& Set() const;

private:
    struct Tables;
    std::unique_ptr<Tables> m_tables;
};

} // namespace vm
