#include "deploy/switchover.h"

#include <QUrl>

namespace vm {
namespace {

const QByteArray kJournalHeader = "vm-switch-journal 1";

} // namespace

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
    : m_tree(tree), m_stage(stage), m_aside(aside), m_journal(stage + QStringLiteral(".journal"))
{
}

bool Switchover::Interrupted() { return m_tree.Exists(m_journal); }

bool Switchover::WriteJournal()
{
    QByteArray bytes = kJournalHeader + '\n';
    for (const Step& step : m_steps)
        bytes += (step.replaces ? "R " : "N ") + QUrl::toPercentEncoding(step.name) + '\n';
    return m_tree.WriteFile(m_journal, bytes);
}

std::optional<std::vector<Switchover::Step>> Switchover::ReadJournal()
{
    const std::optional<QByteArray> bytes = m_tree.ReadFile(m_journal);
    if (!bytes || !bytes->endsWith('\n'))
        return std::nullopt;
    QList<QByteArray> lines = bytes->chopped(1).split('\n');
    if (lines.isEmpty() || lines.takeFirst() != kJournalHeader)
        return std::nullopt;
    std::vector<Step> steps;
    for (const QByteArray& line : std::as_const(lines)) {
        if (line.size() < 3 || (line[0] != 'R' && line[0] != 'N') || line[1] != ' ')
            return std::nullopt;
        steps.push_back({QUrl::fromPercentEncoding(line.mid(2)), line[0] == 'R'});
    }
    return steps;
}

bool Switchover::RollBack(const std::vector<Step>& steps)
{
    bool whole = true;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const QString& name = it->name;
        if (!it->replaces) {
            // A new file that reached its place goes again.
            if (!m_tree.Exists(Staged(name)) && m_tree.Exists(name) && !m_tree.Remove(name))
                whole = false;
            continue;
        }
        // The old file never left its place unless it is set aside.
        if (!m_tree.Exists(Aside(name)))
            continue;
        if (m_tree.Exists(name)) {
            if (m_tree.RenameOver(Aside(name), name)) {
                // Still there when it was the old file's second name.
                if (m_tree.Exists(Aside(name)) && !m_tree.Remove(Aside(name)))
                    whole = false;
                continue;
            }
            if (!m_tree.Remove(name)) {
                whole = false;
                continue;
            }
        }
        if (!m_tree.Rename(Aside(name), name))
            whole = false;
    }
    // The journal goes only once everything it names is back for good.
    whole = whole && m_tree.Sync() && m_tree.Remove(m_journal) && m_tree.Sync();
    m_asideHeld = !whole;
    return whole;
}

bool Switchover::RollBackInterrupted()
{
    if (!Interrupted())
        return true;
    const std::optional<std::vector<Step>> steps = ReadJournal();
    if (!steps) {
        m_asideHeld = true;
        return false;
    }
    return RollBack(*steps);
}

bool Switchover::ClearLeftovers()
{
    if (Interrupted())
        return false;
    bool ok = true;
    for (const QString& path : {m_journal + QStringLiteral(".tmp"), m_stage, m_aside})
        if (m_tree.Exists(path) && !m_tree.Remove(path))
            ok = false;
    return ok;
}

bool Switchover::Prepare()
{
    m_steps.clear();
    m_asideHeld = false;
    return RollBackInterrupted() && ClearLeftovers() && m_tree.MakeFolder(m_stage);
}

bool Switchover::SwitchIn(const QStringList& names, QString* failed)
{
    if (failed)
        failed->clear();
    m_steps.clear();
    // The staged files are durable before anything names them.
    if (!m_tree.Sync())
        return false;
    for (const QString& name : names)
        m_steps.push_back({name, m_tree.Exists(name)});
    if (!WriteJournal()) {
        m_tree.Remove(m_journal);
        return false;
    }
    bool ok = true;
    for (const Step& step : m_steps) {
        const QString& name = step.name;
        bool linked = false;
        if (step.replaces) {
            ok = MakeFolderPart(m_tree, Aside(name));
            linked = ok && m_tree.Link(name, Aside(name));
            ok = ok && (linked || m_tree.Rename(name, Aside(name)));
        }
        ok = ok && MakeFolderPart(m_tree, name)
             && (linked ? m_tree.RenameOver(Staged(name), name) : m_tree.Rename(Staged(name), name));
        if (!ok) {
            if (failed)
                *failed = name;
            break;
        }
    }
    // Done once the new files are durable and the journal is gone for good.
    if (ok && m_tree.Sync() && m_tree.Remove(m_journal) && m_tree.Sync())
        return true;
    RollBack(m_steps);
    return false;
}

void Switchover::Finish()
{
    m_steps.clear();
    m_tree.Remove(m_aside);
    m_tree.Remove(m_stage);
}

void Switchover::Discard()
{
    m_steps.clear();
    // Nothing goes while a journal still names it.
    if (m_asideHeld || Interrupted())
        return;
    if (m_tree.Exists(m_aside))
        m_tree.Remove(m_aside);
    m_tree.Remove(m_stage);
}

} // namespace vm
