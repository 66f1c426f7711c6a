/*
 * Keeps the chain of open folders from the base down. On each Enter it reuses the longest prefix
 * its names share with the previous path and opens or creates only the rest below it.
 */
#include "deploy/zipfolderchain.h"

#include <QFile>

#include <algorithm>

namespace vm {

void ZipFolderChain::Reset()
{
    m_levels.clear();
    m_names.clear();
    m_path.clear();
    m_deepest = {};
    m_baseFolder = ZipFolder();
    m_base.clear();
}

ZipPathResult ZipFolderChain::Enter(const QString& base, const QStringList& levels, bool create,
                                    const ZipFolder*& out)
{
    out = nullptr;
    // When the deepest folder, reached again by path from the base, is no longer the one held, the
    // whole chain is reopened.
    const bool moved = !m_levels.empty() && m_baseFolder.IdAt(m_path) != m_deepest;
    if (base != m_base || moved) {
        Reset();
        if (const ZipPathResult r = ZipFolder::OpenBase(base, m_baseFolder); r != ZipPathResult::Ok)
            return r;
        m_base = base;
    }
    qsizetype same = 0;
    const qsizetype common = std::min(levels.size(), m_names.size());
    // With a/b/c open and a/b/d asked for, same is 2: c is dropped and d is opened below b.
    while (same < common && levels[same] == m_names[same])
        ++same;
    if (same == levels.size() && same == m_names.size()) {
        out = m_levels.empty() ? &m_baseFolder : &m_levels.back();
        return ZipPathResult::Ok;
    }
    m_levels.resize(std::size_t(same));
    m_names.resize(same);
    ZipPathResult result = ZipPathResult::Ok;
    // The loop stops at the first failure, and the levels opened before it are kept.
    for (qsizetype i = same; i < levels.size() && result == ZipPathResult::Ok; ++i) {
        ZipFolder next;
        const ZipFolder& at = m_levels.empty() ? m_baseFolder : m_levels.back();
        result = at.OpenBelow(levels[i], create, next);
        if (result == ZipPathResult::Ok) {
            m_levels.push_back(std::move(next));
            m_names.append(levels[i]);
        }
    }
    // The path and identity are recorded for the move check on the next call.
    m_path = QFile::encodeName(m_names.join(u'/'));
    m_deepest = m_levels.empty() ? ZipFolder::Identity{} : m_levels.back().Id();
    if (result == ZipPathResult::Ok)
        out = m_levels.empty() ? &m_baseFolder : &m_levels.back();
    return result;
}

} // namespace vm
