#include "deploy/switchover.h"

namespace vm {

bool MakeFolderPath(TreeOps& tree, const QString& folder)
{
    QString path;
    for (const QString& level : folder.split(u'/', Qt::SkipEmptyParts)) {
        path += (path.isEmpty() ? QString() : QStringLiteral("/")) + level;
        if (!tree.MakeFolder(path))
            return false;
    }
    return true;
}

bool MakeFolderPart(TreeOps& tree, const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 || MakeFolderPath(tree, path.left(slash));
}

Switchover::Switchover(TreeOps& tree, const QString& stage, const QString& aside)
    : m_tree(tree), m_stage(stage), m_aside(aside)
{
}

bool Switchover::Prepare()
{
    m_moves.clear();
    m_asideHeld = false;
    for (const QString& folder : {m_stage, m_aside})
        if (m_tree.Exists(folder) && !m_tree.Remove(folder))
            return false;
    return m_tree.MakeFolder(m_stage);
}

bool Switchover::Move(const QString& from, const QString& to)
{
    if (!MakeFolderPart(m_tree, to) || !m_tree.Rename(from, to))
        return false;
    m_moves.emplace_back(from, to);
    return true;
}

void Switchover::Undo()
{
    for (auto it = m_moves.rbegin(); it != m_moves.rend(); ++it)
        if (!m_tree.Rename(it->second, it->first))
            m_asideHeld = true;
    m_moves.clear();
}

bool Switchover::SwitchIn(const QStringList& names, QString* failed)
{
    if (failed)
        failed->clear();
    bool ok = m_tree.Sync();
    for (qsizetype i = 0; ok && i < names.size(); ++i) {
        const QString& name = names[i];
        if (m_tree.Exists(name) && !Move(name, m_aside + u'/' + name))
            ok = false;
        else if (!Move(Staged(name), name))
            ok = false;
        if (!ok && failed)
            *failed = name;
    }
    if (ok)
        ok = m_tree.Sync();
    if (!ok)
        Undo();
    return ok;
}

void Switchover::Finish()
{
    m_moves.clear();
    m_tree.Remove(m_aside);
    m_tree.Remove(m_stage);
}

void Switchover::Discard()
{
    m_moves.clear();
    // Old files that could not be put back are not thrown away.
    if (!m_asideHeld && m_tree.Exists(m_aside))
        m_tree.Remove(m_aside);
    m_tree.Remove(m_stage);
}

} // namespace vm
