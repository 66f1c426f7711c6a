#pragma once
// Installs that never leave half an installation behind: the new files are
// written into a staging folder beside the old ones (on the same volume) and
// made durable; then each is renamed into its place, the file it replaces
// moved aside first. Only when every new file is in place is what was moved
// aside deleted; a failure while switching puts everything back.

#include <QString>
#include <QStringList>

#include <utility>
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
};

// Makes every level of a folder path; false when one cannot be made.
bool MakeFolderPath(TreeOps& tree, const QString& folder);
// The same for the folder part of a file's path.
bool MakeFolderPart(TreeOps& tree, const QString& path);

class Switchover {
public:
    // stage and aside: folders below the root that nothing else uses.
    Switchover(TreeOps& tree, const QString& stage, const QString& aside);

    // A fresh, empty staging folder (what an interrupted run left goes first).
    bool Prepare();
    const QString& Stage() const { return m_stage; }
    QString Staged(const QString& name) const { return m_stage + u'/' + name; }

    // Syncs the tree, then renames the staged files into place in order. On
    // a failure every step is undone, `failed` names the file (empty when the
    // sync failed), and false is returned; the staging folder stays until
    // Discard.
    bool SwitchIn(const QStringList& names, QString* failed = nullptr);
    // Deletes what was moved aside and the staging folder.
    void Finish();
    // Gives up before or after a failed switch: the staging folder goes.
    void Discard();

private:
    bool Move(const QString& from, const QString& to);
    void Undo();

    TreeOps& m_tree;
    QString m_stage;
    QString m_aside;
    std::vector<std::pair<QString, QString>> m_moves; // done, in order
    bool m_asideHeld = false; // an undo failed: the old files moved aside stay
};

} // namespace vm
