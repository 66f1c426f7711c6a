#pragma once
// Installs that never leave half an installation behind: the new files are
// written into a staging folder beside the old ones (on the same volume) and
// made durable; then a journal naming every file to switch is made durable,
// and each file is renamed into its place, the file it replaces set aside
// first. Only when every new file is in place and durable does the journal
// go, and then what was set aside. A failure while switching puts everything
// back; a switch cut short (a crash, a card pulled) is rolled back from the
// journal by whoever opens the tree next (Recover), so the tree only ever
// holds the whole old or the whole new installation.

#include <QByteArray>
#include <QString>
#include <QStringList>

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
};

// Makes every level of a folder path; false when one cannot be made.
bool MakeFolderPath(TreeOps& tree, const QString& folder);
// The same for the folder part of a file's path.
bool MakeFolderPart(TreeOps& tree, const QString& path);

class Switchover {
public:
    // stage and aside: folders below the root that nothing else uses; the
    // journal lies beside the staging folder (stage + ".journal").
    Switchover(TreeOps& tree, const QString& stage, const QString& aside);

    // Rolls back a switch a journal shows cut short. False when that cannot
    // be done now: the journal and what it set aside then stay for the next
    // attempt. Clears nothing else.
    bool RollBackInterrupted();
    // Whether a journal is there.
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
    // place in order and syncs again. On a failure every step is undone,
    // `failed` names the file (empty when the sync or the journal failed),
    // and false is returned; the staging folder stays until Discard.
    bool SwitchIn(const QStringList& names, QString* failed = nullptr);
    // Deletes what was set aside and the staging folder.
    void Finish();
    // Gives up before or after a failed switch: the staging folder goes.
    void Discard();

    // One file of a switch: its name, and whether it replaces one there.
    struct Step {
        QString name;
        bool replaces = false;
    };

private:
    bool WriteJournal();
    std::optional<std::vector<Step>> ReadJournal();
    // Puts back every step; true when the old files are all in place again
    // and the journal is gone.
    bool RollBack(const std::vector<Step>& steps);
    QString Aside(const QString& name) const { return m_aside + u'/' + name; }

    TreeOps& m_tree;
    QString m_stage;
    QString m_aside;
    QString m_journal;
    std::vector<Step> m_steps;
    bool m_asideHeld = false; // a roll-back failed: the journal and the old files set aside stay
};

} // namespace vm
