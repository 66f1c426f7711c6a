#pragma once
// Installs that never leave half an installation behind: the new files are
// written into a staging folder beside the old ones (on the same volume) and
// made durable; then a journal naming every file to switch is made durable,
// and each file is renamed into its place, the file it replaces set aside
// first. Once every new file is in place and durable, a clean-up journal
// naming the old files the new installation no longer has is made durable,
// and only then does the switch journal go: that is the moment the switch
// counts as done. A failure while switching puts everything back; a switch
// cut short (a crash, a card pulled) is rolled back from its journal by
// whoever opens the tree next, and a clean-up cut short is finished by them,
// so the tree only ever holds the whole old or the whole new installation,
// and an old file the new one withdrew never stays for good.
//
// A journal lies on a volume anyone may have written: it is acted on only
// when every name in it is a file's path below the tree, reached without a
// link and on the tree's own volume. One that names anything else is set
// aside untouched, and one that cannot be read stays untouched.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vm {

// The few operations a switch needs on the tree it installs into (a program
// folder, a card, a handheld's folder). Paths are relative to the tree's
// root, with "/" between levels.
class TreeOps {
public:
    virtual ~TreeOps() = default;
    // Anything there (file, folder or link).
    virtual bool Exists(const QString& path) = 0;
    // One folder level; true when it is there afterwards.
    virtual bool MakeFolder(const QString& path) = 0;
    // Renames a file; fails when the target exists.
    virtual bool Rename(const QString& from, const QString& to) = 0;
    // Deletes a file, or a folder with everything below it.
    virtual bool Remove(const QString& path) = 0;
    // Deletes a file or a link, never a folder; true when nothing is there
    // afterwards.
    virtual bool RemoveFile(const QString& path) = 0;
    // Makes everything written to the tree so far durable.
    virtual bool Sync() = 0;
    // A small file written whole and durable, replacing one of that name.
    virtual bool WriteFile(const QString& path, const QByteArray& bytes) = 0;
    // A small file's bytes; none when it cannot be read.
    virtual std::optional<QByteArray> ReadFile(const QString& path) = 0;
    // A second name for a file, so that it can be replaced in one step and
    // its place is never empty; false where the tree has no such names.
    virtual bool Link(const QString& /*from*/, const QString& /*to*/) { return false; }
    // Renames a file over the one at `to` in one step (after Link).
    virtual bool RenameOver(const QString& /*from*/, const QString& /*to*/) { return false; }
    // Whether the path stays in the tree: each of its levels that exists is
    // entered without a link and lies on the tree's own volume.
    virtual bool Inside(const QString& /*path*/) { return true; }
};

// Makes every level of a folder path; false when one cannot be made.
bool MakeFolderPath(TreeOps& tree, const QString& folder);
// The same for the folder part of a file's path.
bool MakeFolderPart(TreeOps& tree, const QString& path);

class Switchover {
public:
    // What the tree holds after a call that did not go through.
    enum class State {
        Whole,       // every file the old one, or every file the new one
        Mixed,       // a switch cut short could not be put back: part old,
                     // part new; its journal stays for the next opening
        OldFilesLeft, // switched, but old files it withdrew are still there;
                     // the clean-up journal stays for the next opening
        Refused,     // a journal named something outside the tree: set
                     // aside untouched (JournalKept says where)
        Unreadable,  // a journal that cannot be read: it stays untouched
    };

    // stage and aside: folders below the root that nothing else uses; the
    // journals lie beside the staging folder (stage + ".journal", stage +
    // ".cleanup").
    Switchover(TreeOps& tree, const QString& stage, const QString& aside);

    // Rolls back a switch a journal shows cut short, or finishes the
    // clean-up of one cut short after it was done. False when that cannot
    // be done now (State says why): the journals and what was set aside
    // then stay for the next attempt. Clears nothing else.
    bool RollBackInterrupted();
    // Whether a journal of either kind is there.
    bool Interrupted();
    // What an earlier run left (staging and aside folders without a journal) goes.
    bool ClearLeftovers();

    // An interrupted switch rolled back, the leftovers gone, and a fresh,
    // empty staging folder.
    bool Prepare();
    const QString& Stage() const { return m_stage; }
    const QString& Journal() const { return m_journal; }
    QString Staged(const QString& name) const { return m_stage + u'/' + name; }

    // Syncs the tree, writes the journal, then renames the staged files into
    // place in order and syncs again. Once they are all in place, `doomed`
    // names the old files to delete, and a clean-up journal naming them is
    // made durable before the switch journal goes. On a failure every step
    // is undone as far as the tree allows (State: Whole or Mixed), `failed`
    // names the file (empty when the sync or a journal failed), and false is
    // returned; the staging folder stays until Discard.
    bool SwitchIn(const QStringList& names, QString* failed = nullptr,
                  const std::function<QStringList()>& doomed = {});
    // Deletes what was set aside and the staging folder.
    void Finish();
    // Deletes the old files the clean-up journal still names (files only)
    // and then the journal. False when some stay, or cannot be seen gone
    // for good (State OldFilesLeft; the journal stays, naming them, for the
    // next opening).
    bool FinishCleanup();
    // The old files the last switch or clean-up left to delete and that
    // are not gone yet.
    const QStringList& Doomed() const { return m_doomed; }
    // Gives up before or after a failed switch: the staging folder goes.
    void Discard();

    State LastState() const { return m_state; }
    // The journal Refused or Unreadable is about, where it lies now.
    const QString& JournalKept() const { return m_kept; }

    // One file of a switch: its name, and whether it replaces one there.
    struct Step {
        QString name;
        bool replaces = false;
    };

private:
    enum class Reading { Ok, Unreadable, Refused };

    bool WriteJournal();
    Reading ReadJournal(std::vector<Step>& steps);
    Reading ReadCleanup(QStringList& doomed);
    // Whether a name from a journal names a file of this tree.
    bool Acceptable(const QString& name);
    // Leaves a journal alone, or sets it aside when it names what is not
    // the tree's; false either way.
    bool Keep(const QString& journal, Reading reading);
    // Puts back every step; true when the old files are all in place again
    // and the journal is gone. filesBack tells the first apart.
    bool RollBack(const std::vector<Step>& steps, bool* filesBack = nullptr);
    QString Aside(const QString& name) const { return m_aside + u'/' + name; }

    TreeOps& m_tree;
    QString m_stage;
    QString m_aside;
    QString m_journal;
    QString m_cleanup;
    std::vector<Step> m_steps;
    QStringList m_doomed;
    bool m_asideHeld = false; // a roll-back failed: the journal and the old files set aside stay
    State m_state = State::Whole;
    QString m_kept;
};

} // namespace vm
