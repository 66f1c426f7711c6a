/*
 * Drives the dialog walk. Run takes walks from a queue and plays each start. OnDialog, called for
 * each dialog as it opens, does one of two things: it replays the walk's stored step for that
 * dialog's position, or, past the end of the path, it explores the dialog and queues one longer
 * walk per step found there. DialogSteps, UsualSteps and AddRevealedSteps turn a dialog's items,
 * menus and sheet buttons into labelled actions, and each action finds its target again by id in
 * whatever dialog is open when it is replayed. RestoreFolder makes a folder match a source folder,
 * touching only the entries that differ.
 */
#include "tests/support/dialogwalk.h"

#include "framework/commands.h"
#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/propertysheet.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace vm::test {

// When the owner is a CommandTarget, UpdateMenuItems runs first so that isEnabled below reflects
// the owner's state. The walk then goes depth-first through each popup and keeps only enabled
// items with a nonzero command id, in menu order.
void MenuCommands(QMenu* menu, QWidget* owner, std::vector<int>& ids)
{
    if (auto* target = dynamic_cast<CommandTarget*>(owner))
        UpdateMenuItems(menu, target);
    for (QAction* a : menu->actions()) {
        if (a->menu())
            MenuCommands(a->menu(), owner, ids);
        else if (const int id = CommandIdOf(a); id && a->isEnabled())
            ids.push_back(id);
    }
}

// Searches depth-first in menu order and returns the first item with that id. A popup's own action
// is only searched through, never returned.
QAction* MenuAction(const QList<QAction*>& actions, int id)
{
    for (QAction* a : actions) {
        if (a->menu()) {
            if (QAction* found = MenuAction(a->menu()->actions(), id))
                return found;
        } else if (CommandIdOf(a) == id) {
            return a;
        }
    }
    return nullptr;
}

// isVisibleTo(&dialog) judges visibility relative to the dialog, so the set is the same whether or
// not the dialog itself is on screen. Items that are not buttons are left out.
std::set<int> VisibleButtons(Dialog& dialog)
{
    std::set<int> ids;
    for (int id : dialog.ItemIds())
        if (auto* b = dialog.itemAs<QAbstractButton>(id); b && b->isVisibleTo(&dialog))
            ids.insert(id);
    return ids;
}

// Each step captures only `find` and the item id, never a widget pointer. Steps are played in a
// later walk, in a fresh instance of the dialog, so the page and item are looked up again and
// skipped when they are gone or hidden. Items that are hidden or disabled now get no step at all.
void DialogSteps(Dialog& dialog, const PageOf& find, const QString& prefix, std::vector<WalkStep>& steps)
{
    for (int id : dialog.ItemIds()) {
        QWidget* w = dialog.item(id);
        if (!w || !w->isVisibleTo(&dialog) || !w->isEnabled())
            continue;
        if (qobject_cast<QAbstractButton*>(w)) {
            steps.push_back({prefix + QStringLiteral("click %1").arg(id), [find, id](QDialog& d) {
                                 if (Dialog* page = find(d))
                                     if (auto* b = page->itemAs<QAbstractButton>(id); b && b->isVisible())
                                         b->click();
                             }});
        } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->count() > 0) {
            // The last item: often "Edit..." or the highest speed.
            steps.push_back({prefix + QStringLiteral("choose the last of %1").arg(id), [find, id](QDialog& d) {
                                 Dialog* page = find(d);
                                 auto* c = page ? page->itemAs<QComboBox>(id) : nullptr;
                                 if (!c || !c->isVisible() || c->count() == 0)
                                     return;
                                 // setCurrentIndex alone does not emit activated, so activated is
                                 // emitted by hand. That way, handlers connected to a user's
                                 // choice also run.
                                 c->setCurrentIndex(c->count() - 1);
                                 emit c->activated(c->count() - 1);
                             }});
        } else if (qobject_cast<QLabel*>(w)) {
            steps.push_back({prefix + QStringLiteral("taps on %1").arg(id), [find, id](QDialog& d) {
                                 for (int i = 0; i < 5; ++i)
                                     if (Dialog* page = find(d); page && page->item(id))
                                         QTest::mouseClick(page->item(id), Qt::LeftButton);
                             }});
        }
    }
    // Hidden service controls show after clicks on the dialog's background.
    steps.push_back({prefix + QStringLiteral("taps on the background"), [find](QDialog& d) {
                         // Clicks at (2, height − 2), near the page's bottom-left corner; for a
                         // page 300 pixels high that is (2, 298).
                         for (int i = 0; i < 5; ++i)
                             if (Dialog* page = find(d))
                                 QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(2, page->height() - 2));
                     }});
    // Top-level bar actions without a popup are taken by id alone, whatever their enabled state;
    // popups go through MenuCommands, which keeps only enabled items. At replay the action is
    // found again by id and triggered only if it is enabled then.
    if (QMenuBar* bar = dialog.MenuBar()) {
        std::vector<int> ids;
        for (QAction* a : bar->actions()) {
            if (a->menu())
                MenuCommands(a->menu(), &dialog, ids);
            else if (const int id = CommandIdOf(a))
                ids.push_back(id);
        }
        for (int id : ids)
            steps.push_back({prefix + QStringLiteral("menu command %1").arg(id), [find, id](QDialog& d) {
                                 Dialog* page = find(d);
                                 QAction* a = page && page->MenuBar() ? MenuAction(page->MenuBar()->actions(), id)
                                                                      : nullptr;
                                 if (a && a->isEnabled())
                                     a->trigger();
                             }});
    }
}

// This name keys both exploration and replay matching. It is the class name, then the template id
// for a Dialog, then each page's template id in page order for a sheet, so two sheets of one class
// with different pages are told apart.
QString DialogWalk::NameOf(QDialog& d)
{
    QString name = QString::fromLatin1(d.metaObject()->className());
    if (auto* dialog = qobject_cast<Dialog*>(&d))
        name += QStringLiteral("/%1").arg(dialog->TemplateId());
    if (auto* sheet = qobject_cast<PropertySheet*>(&d))
        for (int i = 0; i < sheet->PageCount(); ++i)
            name += QStringLiteral("/%1").arg(sheet->Page(i)->TemplateId());
    return name;
}

// Runs three rounds because events handled in one round may post more events, which only a later
// round delivers.
void DialogWalk::Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Each page is made active before its items are read, and again inside each step's `find`, so a
// step acts on its page as shown. Once all pages are read, the sheet is put back on its first
// page.
std::vector<WalkStep> DialogWalk::UsualSteps(QDialog& d)
{
    std::vector<WalkStep> steps;
    if (auto* dialog = qobject_cast<Dialog*>(&d))
        DialogSteps(*dialog, [](QDialog& w) -> Dialog* { return qobject_cast<Dialog*>(&w); }, QString(), steps);
    if (auto* sheet = qobject_cast<PropertySheet*>(&d)) {
        for (int k = 0; k < sheet->PageCount(); ++k) {
            sheet->SetActivePage(k);
            DialogSteps(*sheet->Page(k),
                        [k](QDialog& w) -> Dialog* {
                            auto& s = static_cast<PropertySheet&>(w);
                            s.SetActivePage(k);
                            return s.Page(k);
                        },
                        QStringLiteral("page %1 ").arg(k + 1), steps);
        }
        sheet->SetActivePage(0);
        // A wizard finishes on its last page.
        if (const int last = sheet->PageCount() - 1; last > 0)
            steps.push_back({QStringLiteral("page %1, then finish").arg(last + 1), [last](QDialog& w) {
                                 auto& s = static_cast<PropertySheet&>(w);
                                 if (!s.SetActivePage(last))
                                     return;
                                 for (int button : {PSBTN_FINISH, PSBTN_OK})
                                     if (QPushButton* b = s.Button(button); b && b->isVisible() && b->isEnabled()) {
                                         b->click();
                                         return;
                                     }
                             }});
        for (int button : {PSBTN_NEXT, PSBTN_OK, PSBTN_FINISH})
            if (QPushButton* b = sheet->Button(button); b && b->isVisibleTo(sheet))
                steps.push_back({QStringLiteral("sheet button %1").arg(button), [button](QDialog& w) {
                                     static_cast<PropertySheet&>(w).Button(button)->click();
                                 }});
    }
    return steps;
}

// Plays each tap step on the dialog open now and compares the buttons visible before and after.
// Each newly shown button becomes a combined step that replays the tap and then clicks it. A tap
// that showed no button and opened no dialog is dropped; m_opened grows when OnDialog meets a
// dialog opened inside the tap. If a tap closes the dialog, testing stops and the remaining taps
// are kept untested. Revealed steps go after all others.
void DialogWalk::AddRevealedSteps(QDialog& d, std::vector<WalkStep>& steps)
{
    auto* dialog = qobject_cast<Dialog*>(&d);
    if (!dialog)
        return;
    std::vector<WalkStep> revealed;
    std::set<QString> idle; // taps that neither open nor show anything
    for (const WalkStep& tap : steps) {
        if (!tap.label.startsWith(QLatin1String("taps on")))
            continue;
        const std::set<int> before = VisibleButtons(*dialog);
        const size_t opened = m_opened;
        tap.act(d);
        Settle();
        if (!d.isVisible())
            break;
        bool shown = false;
        for (int id : VisibleButtons(*dialog))
            if (!before.count(id)) {
                shown = true;
                revealed.push_back({tap.label + QStringLiteral(", then click %1").arg(id),
                                    [act = tap.act, id](QDialog& w) {
                                        act(w);
                                        if (auto* b = static_cast<Dialog&>(w).itemAs<QAbstractButton>(id))
                                            b->click();
                                    }});
            }
        if (!shown && m_opened == opened)
            idle.insert(tap.label);
    }
    std::erase_if(steps, [&](const WalkStep& s) { return idle.count(s.label) != 0; });
    for (WalkStep& s : revealed)
        steps.push_back(std::move(s));
}

// `index` is this dialog's position among the dialogs opened in the current walk, nested ones
// included; it selects the path step meant for this dialog.
int DialogWalk::OnDialog(QDialog& d)
{
    const size_t index = m_opened++;
    const QString name = NameOf(d);
    m_names.push_back(name);
    m_met.insert(name);
    if (auto* dialog = qobject_cast<Dialog*>(&d)) {
        dialog->EnsureInitialized();
        m_templates.insert(dialog->TemplateId());
    }
    if (auto* sheet = qobject_cast<PropertySheet*>(&d)) {
        sheet->EnsureInitialized();
        for (int i = 0; i < sheet->PageCount(); ++i)
            m_templates.insert(sheet->Page(i)->TemplateId());
    }
    d.show();
    Settle();
    if (opened)
        opened(d);
    if (look)
        look(d, name);
    // On the path, the stored step is played only if the dialog at this position has the recorded
    // name; otherwise the dialog is just closed. Past the path, a dialog is explored once per
    // name, or once per name and group when perGroup says so.
    if (index < m_walk.path.size()) {
        const WalkStep& step = m_walk.path[index];
        if (step.dialog == name)
            step.act(d);
        Settle();
    } else if (m_explored.insert(perGroup && perGroup(d) ? name + u'|' + m_walk.group : name).second) {
        // Dialogs that opened on the way here are passed as they are.
        Walk way = m_walk;
        // Dialogs that opened in this walk after the path ran out, and before this one, get no-op
        // steps under their own names, so that replaying the new path lines each dialog up with
        // its index. For example, a path of 2 steps with this dialog at index 4 gains no-op steps
        // for m_names[2] and m_names[3].
        for (size_t i = way.path.size(); i < index; ++i)
            way.path.push_back({QStringLiteral("as it opens"), [](QDialog&) {}, m_names[i]});
        std::optional<std::vector<WalkStep>> own = stepsOf ? stepsOf(d) : std::nullopt;
        // An answer from stepsOf replaces the usual steps and skips the tap testing.
        std::vector<WalkStep> steps = own ? std::move(*own) : UsualSteps(d);
        if (!own)
            AddRevealedSteps(d, steps);
        // Each step yields one queued walk: the padded path plus that step, tagged with this
        // dialog's name. The queue is played first-in first-out.
        for (WalkStep& step : steps) {
            step.dialog = name;
            Walk next = way;
            next.path.push_back(std::move(step));
            m_queue.push_back(std::move(next));
        }
    }
    // A dialog that its step did not close is cancelled, so the runner's call returns; the value
    // returned is whatever result the dialog ended with.
    if (d.isVisible())
        d.done(IDCANCEL);
    return d.result();
}

namespace {

// Compares size and permissions first, then content in 8192-byte blocks, reading the same count
// from the second file. Two 20000-byte files compare blocks of 8192, 8192 and 3616 bytes; a read
// of 0 then ends the loop, and the second file must also be at its end. An open failure or read
// error counts as different, so the file is copied again.
bool SameFile(const QFileInfo& a, const QFileInfo& b)
{
    if (a.size() != b.size() || a.permissions() != b.permissions())
        return false;
    // Read into buffers of our own: a fresh block per read, in every walk,
    // is a lot of memory for the sanitizers to take back.
    QFile fa(a.filePath()), fb(b.filePath());
    if (!fa.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !fb.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    std::array<char, 8192> ba, bb;
    for (;;) {
        const qint64 n = fa.read(ba.data(), ba.size());
        if (n < 0 || fb.read(bb.data(), n) != n || std::memcmp(ba.data(), bb.data(), size_t(n)) != 0)
            return false;
        if (n == 0)
            return fb.read(bb.data(), 1) == 0;
    }
}

} // namespace

// Works in two passes. The first lists and removes every target entry that has no source
// counterpart, is a symlink on either side, or is a file where the source has a folder (or the
// reverse). The second walks the source, makes missing folders and copies files that are absent or
// differ. Removing first clears entries whose type changed before the copy pass recreates them.
// The function returns false at the first mkpath, remove or copy that fails.
bool RestoreFolder(const QString& source, const QString& target)
{
    // Only what differs is removed or copied: a walk changes a few files of
    // many, and creating and deleting the rest each walk is most of its cost.
    const QDir from(source), to(target);
    if (!QDir().mkpath(target))
        return false;
    std::vector<QFileInfo> extra;
    QDirIterator old(target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
    while (old.hasNext()) {
        old.next();
        const QFileInfo mine(from.filePath(to.relativeFilePath(old.filePath())));
        const QFileInfo theirs = old.fileInfo();
        if (!mine.exists() || mine.isSymLink() || theirs.isSymLink() || mine.isDir() != theirs.isDir())
            extra.push_back(theirs);
    }
    for (const QFileInfo& listed : extra) {
        const QFileInfo gone(listed.filePath());
        if (!gone.exists() && !gone.isSymLink())
            continue; // inside a folder removed before
        // Real folders are removed with everything in them; files and symlinks, links to folders
        // included, are removed as single entries.
        if (gone.isDir() && !gone.isSymLink() ? !QDir(gone.filePath()).removeRecursively()
                                              : !QFile::remove(gone.filePath()))
            return false;
    }
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = to.filePath(from.relativeFilePath(file));
        const QFileInfo there(copy);
        if (it.fileInfo().isDir()) {
            if (!there.isDir() && !QDir().mkpath(copy))
                return false;
        } else if (!there.exists() || !SameFile(it.fileInfo(), there)) {
            // QFile::copy does not overwrite an existing file, so a differing copy is removed
            // first.
            if ((there.exists() && !QFile::remove(copy)) || !QFile::copy(file, copy))
                return false;
        }
    }
    return true;
}

// The base class records the box and pops an answer from its queue; that answer is ignored here.
// Text and caption are lowercased and searched together for any of the three deleting markers.
// Only the low four bits of the type, the button set, decide the reply: a yes/no box gets No for
// deleting and Yes otherwise, and every other box gets OK.
int AgreeingPrompter::MessageBox(const QString& text, const QString& caption, unsigned type, QWidget* owner)
{
    ScriptedPrompter::MessageBox(text, caption, type, owner);
    const QString words = (text + caption).toLower();
    const bool deletes = words.contains(QLatin1String("delet")) || words.contains(QStringLiteral("删除")) ||
                         words.contains(QStringLiteral("삭제"));
    if ((type & 0xF) == MB_YESNO)
        return deletes ? IDNO : IDYES;
    return IDOK;
}

// Each start is queued as a walk with an empty path. Walks are then taken first-in first-out: the
// per-walk counters are reset, beforeEach runs, and the start is replayed, while OnDialog handles
// each dialog and may append longer walks. If settled reports that something has not ended, a
// failure is recorded and the rest of the queue is not played.
void DialogWalk::Run(const std::vector<WalkStart>& starts)
{
    for (const WalkStart& s : starts)
        m_queue.push_back({s.label, s.begin, s.group, {}});
    while (!m_queue.empty()) {
        m_walk = std::move(m_queue.front());
        m_queue.pop_front();
        m_opened = 0;
        m_names.clear();
        ++m_walks;
        if (beforeEach)
            beforeEach();
        m_walk.begin();
        Settle();
        if (settled && !settled()) {
            ADD_FAILURE() << "what the walk started never ended: " << m_walk.start.toStdString();
            break;
        }
    }
}

} // namespace vm::test
