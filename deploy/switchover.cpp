#include "deploy/switchover.h"

#include <QUrl>

namespace vm {
namespace {

const QByteArray kJournalHeader = "vm-switch-journal 1";
const QByteArray kCleanupHeader = "vm-cleanup-journal 1";

// A relative path of named levels: nothing that could name the root, a
// level above it, or a place on another drive, however it is spelled.
bool IsPlainRelativePath(const QString& name)
{
    if (name.isEmpty() || name.contains(QChar(0)) || name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    if (name.size() >= 2 && name.at(1) == u':')
        return false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name.at(i) != u'/' && name.at(i) != u'\\')
            continue;
        const QStringView level = QStringView(name).mid(start, i - start);
        if (level.isEmpty() || level == u"." || level == u"..")
            return false;
        start = i + 1;
    }
    return true;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool IsBelow(const QString& name, const QString& folder)
{
    return SameName(name, folder) || name.startsWith(folder + u'/', Qt::CaseInsensitive);
}

// The lines of a journal after its header; none when it is not whole.
std::optional<QList<QByteArray>> JournalLines(const std::optional<QByteArray>& bytes, const QByteArray& header)
{
    if (!bytes || !bytes->endsWith('\n'))
        return std::nullopt;
    QList<QByteArray> lines = bytes->chopped(1).split('\n');
    if (lines.isEmpty() || lines.takeFirst() != header)
        return std::nullopt;
    return lines;
}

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
    : m_tree(tree), m_stage(stage), m_aside(aside), m_journal(stage + QStringLiteral(".journal")),
      m_cleanup(stage + QStringLiteral(".cleanup"))
{
}

bool Switchover::Interrupted() { return m_tree.Exists(m_journal) || m_tree.Exists(m_cleanup); }

bool Switchover::Acceptable(const QString& name)
{
    if (!IsPlainRelativePath(name))
        return false;
    // The switch's own files are never a step of it.
    const QString path = QString(name).replace(u'\\', u'/');
    if (IsBelow(path, m_stage) || IsBelow(path, m_aside))
        return false;
    for (const QString& own : {m_journal, m_cleanup})
        if (path.startsWith(own, Qt::CaseInsensitive))
            return false;
    return m_tree.Inside(name);
}

bool Switchover::WriteJournal()
{
    QByteArray bytes = kJournalHeader + '\n';
    for (const Step& step : m_steps)
        bytes += (step.replaces ? "R " : "N ") + QUrl::toPercentEncoding(step.name) + '\n';
    return m_tree.WriteFile(m_journal, bytes);
}

Switchover::Reading Switchover::ReadJournal(std::vector<Step>& steps)
{
    const std::optional<QList<QByteArray>> lines = JournalLines(m_tree.ReadFile(m_journal), kJournalHeader);
    if (!lines)
        return Reading::Unreadable;
    steps.clear();
    for (const QByteArray& line : *lines) {
        if (line.size() < 3 || (line[0] != 'R' && line[0] != 'N') || line[1] != ' ')
            return Reading::Unreadable;
        steps.push_back({QUrl::fromPercentEncoding(line.mid(2)), line[0] == 'R'});
    }
    for (const Step& step : steps)
        if (!Acceptable(step.name))
            return Reading::Refused;
    return Reading::Ok;
}

Switchover::Reading Switchover::ReadCleanup(QStringList& doomed)
{
    const std::optional<QList<QByteArray>> lines = JournalLines(m_tree.ReadFile(m_cleanup), kCleanupHeader);
    if (!lines)
        return Reading::Unreadable;
    doomed.clear();
    for (const QByteArray& line : *lines) {
        if (line.size() < 3 || !line.startsWith("D "))
            return Reading::Unreadable;
        doomed << QUrl::fromPercentEncoding(line.mid(2));
    }
    for (const QString& name : std::as_const(doomed))
        if (!Acceptable(name))
            return Reading::Refused;
    return Reading::Ok;
}

bool Switchover::Keep(const QString& journal, Reading reading)
{
    m_asideHeld = true;
    m_kept = journal;
    m_state = reading == Reading::Refused ? State::Refused : State::Unreadable;
    // Set aside, so that it is never taken for a journal of this tree again.
    if (reading == Reading::Refused) {
        const QString aside = journal + QStringLiteral(".refused");
        if (m_tree.RemoveFile(aside) && m_tree.Rename(journal, aside) && m_tree.Sync())
            m_kept = aside;
    }
    return false;
}

bool Switchover::RollBack(const std::vector<Step>& steps, bool* filesBack)
{
    bool back = true;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const QString& name = it->name;
        if (!it->replaces) {
            // A new file that reached its place goes again.
            if (!m_tree.Exists(Staged(name)) && m_tree.Exists(name) && !m_tree.RemoveFile(name))
                back = false;
            continue;
        }
        // The old file never left its place unless it is set aside.
        if (!m_tree.Exists(Aside(name)))
            continue;
        if (m_tree.Exists(name)) {
            if (m_tree.RenameOver(Aside(name), name)) {
                // Still there when it was the old file's second name.
                if (m_tree.Exists(Aside(name)) && !m_tree.RemoveFile(Aside(name)))
                    back = false;
                continue;
            }
            if (!m_tree.RemoveFile(name)) {
                back = false;
                continue;
            }
        }
        if (!m_tree.Rename(Aside(name), name))
            back = false;
    }
    // Nothing above could be seen on a tree that is gone.
    back = back && (steps.empty() || m_tree.Sync());
    if (filesBack)
        *filesBack = back;
    // A clean-up journal beside it belongs to a switch that did not go
    // through: it names old files, which stay. It goes before the switch
    // journal, so that it is never taken for a live one.
    const bool whole = back && m_tree.RemoveFile(m_cleanup) && m_tree.Sync() && m_tree.RemoveFile(m_journal)
                       && m_tree.Sync();
    m_asideHeld = !whole;
    return whole;
}

bool Switchover::RollBackInterrupted()
{
    m_state = State::Whole;
    m_kept.clear();
    if (m_tree.Exists(m_journal)) {
        std::vector<Step> steps;
        const Reading reading = ReadJournal(steps);
        if (reading != Reading::Ok)
            return Keep(m_journal, reading);
        bool back = false;
        if (RollBack(steps, &back))
            return true;
        m_state = back ? State::Whole : State::Mixed;
        return false;
    }
    if (m_tree.Exists(m_cleanup)) {
        QStringList doomed;
        const Reading reading = ReadCleanup(doomed);
        if (reading != Reading::Ok)
            return Keep(m_cleanup, reading);
        m_doomed = doomed;
        return FinishCleanup();
    }
    return true;
}

bool Switchover::ClearLeftovers()
{
    if (Interrupted())
        return false;
    bool ok = true;
    for (const QString& path :
         {m_journal + QStringLiteral(".tmp"), m_cleanup + QStringLiteral(".tmp"), m_stage, m_aside})
        if (m_tree.Exists(path) && !m_tree.Remove(path))
            ok = false;
    return ok;
}

bool Switchover::Prepare()
{
    m_steps.clear();
    m_doomed.clear();
    m_asideHeld = false;
    return RollBackInterrupted() && ClearLeftovers() && m_tree.MakeFolder(m_stage);
}

bool Switchover::SwitchIn(const QStringList& names, QString* failed, const std::function<QStringList()>& doomed)
{
    if (failed)
        failed->clear();
    m_steps.clear();
    m_doomed.clear();
    m_state = State::Whole;
    // The staged files are durable before anything names them.
    if (!m_tree.Sync())
        return false;
    for (const QString& name : names)
        m_steps.push_back({name, m_tree.Exists(name)});
    if (!WriteJournal()) {
        m_tree.RemoveFile(m_journal);
        return false;
    }
    bool ok = true;
    size_t attempted = 0;
    for (const Step& step : m_steps) {
        ++attempted;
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
    if (ok && m_tree.Sync()) {
        // What the new installation withdraws is named durably before the
        // switch counts as done, so that a clean-up cut short is finished.
        if (doomed)
            for (const QString& name : doomed())
                if (Acceptable(name))
                    m_doomed << name;
        if (!m_doomed.isEmpty()) {
            QByteArray bytes = kCleanupHeader + '\n';
            for (const QString& name : std::as_const(m_doomed))
                bytes += "D " + QUrl::toPercentEncoding(name) + '\n';
            ok = m_tree.WriteFile(m_cleanup, bytes);
        }
        // Done once the new files are durable and the journal is gone for good.
        if (ok && m_tree.RemoveFile(m_journal) && m_tree.Sync())
            return true;
    }
    m_doomed.clear();
    bool back = false;
    RollBack(std::vector<Step>(m_steps.begin(), m_steps.begin() + std::ptrdiff_t(attempted)), &back);
    m_state = back ? State::Whole : State::Mixed;
    return false;
}

void Switchover::Finish()
{
    m_steps.clear();
    m_tree.Remove(m_aside);
    m_tree.Remove(m_stage);
}

bool Switchover::FinishCleanup()
{
    QStringList left;
    for (const QString& name : std::as_const(m_doomed))
        if (!m_tree.RemoveFile(name))
            left << name;
    m_doomed = left;
    if (!left.isEmpty() || !m_tree.Sync()) {
        m_state = State::OldFilesLeft;
        return false;
    }
    // A journal that stays names only files that are gone: the next opening
    // finds nothing to do but remove it.
    if (m_tree.RemoveFile(m_cleanup))
        m_tree.Sync();
    m_state = State::Whole;
    return true;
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
