#pragma once
// The folders of the entries being extracted, kept open from the base folder
// down. Entries come grouped by folder, so the next entry mostly finds its
// folder open and makes or opens no level again; only the levels where its
// path differs from the last one are entered. One look at the path from the
// base tells whether the open folders are still where they were (a folder
// removed, moved or replaced by a link meanwhile): if not, every level is
// entered again as the first time.

#include "deploy/ziptarget.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vm {

class ZipFolderChain {
public:
    // Forgets every open folder (a new base folder, a closed archive).
    void Reset();
    // The folder base + levels, each level created when asked and entered
    // as ZipFolder::Open does; out stays valid until the next call.
    ZipPathResult Enter(const QString& base, const QStringList& levels, bool create, const ZipFolder*& out);

private:
    QString m_base;
    ZipFolder m_baseFolder;
    QStringList m_names;
    std::vector<ZipFolder> m_levels;
    // The deepest level's path below the base and the folder it led to.
    QByteArray m_path;
    ZipFolder::Identity m_deepest;
};

} // namespace vm
