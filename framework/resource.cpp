/*
 * Looks up strings, dialog and menu templates, pictures and icons in resource sets, one
 * installable set per edition, each of which may name a fallback set. Every lookup starts at the
 * current edition's set and walks the fallback chain, taking the first set that answers. Sets are
 * installed through atomic slots, so a lookup sees whichever set was installed last.
 */
#include "framework/resource.h"

#include <QFile>
#include <array>
#include <atomic>

namespace vm {
namespace {

// One slot per edition, indexed by the edition's value. The slots start as null, so lookups find
// nothing until InstallResources runs.
std::array<std::atomic<const ResourceSet*>, 4> g_sets{};

template <class T, class Pred>
const T* FindIn(std::span<const T> items, Pred pred)
{
    for (const T& item : items)
        if (pred(item))
            return &item;
    return nullptr;
}

// The first set along the fallback chain for which `get` answers.
template <class T, class Get>
const T* Lookup(Get get)
{
    // An id missing from a set is looked for in its fallback, and the search ends with null when
    // the chain ends.
    for (const ResourceSet* s = CurrentResources(); s; s = s->fallback)
        if (const T* found = get(*s))
            return found;
    return nullptr;
}

const StringEntry* FindString(int id)
{
    return Lookup<StringEntry>([id](const ResourceSet& s) {
        return FindIn(s.strings, [id](const StringEntry& e) { return e.id == id; });
    });
}

QImage LoadImage(const QString& subfolder, int id)
{
    for (const ResourceSet* s = CurrentResources(); s; s = s->fallback) {
        if (!s->pictureFolder)
            continue;
        // For example, picture folder "pics", subfolder "icons/" and id 7 give "pics/icons/7.png".
        const QString path = QStringLiteral("%1/%2%3.png").arg(QLatin1String(s->pictureFolder), subfolder).arg(id);
        if (QFile::exists(path)) {
            QImage image(path);
            // A file that exists but does not decode passes on to the fallback set's folder.
            if (!image.isNull())
                return image;
        }
    }
    return {};
}

} // namespace

const ControlTemplate* DialogTemplate::Find(int controlId) const
{
    return FindIn(controls, [controlId](const ControlTemplate& c) { return c.id == controlId; });
}

const ResourceSet* InstallResources(Edition edition, const ResourceSet* set)
{
    // Returns the set that was installed before, so the caller can put it back.
    return g_sets[static_cast<size_t>(edition)].exchange(set);
}

const ResourceSet* CurrentResources() { return g_sets[static_cast<size_t>(CurrentEdition())].load(); }

QString LoadString(int id)
{
    const StringEntry* e = FindString(id);
    // An absent id gives a null QString; HasString tells an absent entry from an empty text.
    return e ? QString::fromUtf8(e->text) : QString();
}

bool HasString(int id) { return FindString(id) != nullptr; }

QString LoadStringOr(int id, const QString& fallback)
{
    const StringEntry* e = FindString(id);
    return e ? QString::fromUtf8(e->text) : fallback;
}

const DialogTemplate* FindDialogTemplate(int id)
{
    return Lookup<DialogTemplate>([id](const ResourceSet& s) {
        return FindIn(s.dialogs, [id](const DialogTemplate& d) { return d.id == id; });
    });
}

const MenuTemplate* FindMenuTemplate(int id)
{
    return Lookup<MenuTemplate>([id](const ResourceSet& s) {
        return FindIn(s.menus, [id](const MenuTemplate& m) { return m.id == id; });
    });
}

QImage LoadPicture(int id) { return LoadImage(QString(), id); }

QImage LoadIcon(int id) { return LoadImage(QStringLiteral("icons/"), id); }

} // namespace vm
