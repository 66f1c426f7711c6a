#pragma once
// A folder tree on this computer as an installation switch sees it (a program
// folder, a card's root): every level below the root is entered only as a
// real folder, never through a link, and nothing is removed from a volume
// other than the root's (one mounted below it). Held to a pinned volume, it
// touches nothing once its root has left that volume.

#include "deploy/switchover.h"

#include <sys/types.h>

namespace vm {

class PinnedVolume;

class LocalTree : public TreeOps {
public:
    explicit LocalTree(const QString& root, const PinnedVolume* volume = nullptr);

    bool Exists(const QString& path) override;
    bool MakeFolder(const QString& path) override;
    bool Rename(const QString& from, const QString& to) override;
    bool Remove(const QString& path) override;
    bool RemoveFile(const QString& path) override;
    bool Sync() override;
    // Written as path + ".tmp", made durable, then renamed over the path.
    bool WriteFile(const QString& path, const QByteArray& bytes) override;
    std::optional<QByteArray> ReadFile(const QString& path) override;
    // Hard links, where the file system has them.
    bool Link(const QString& from, const QString& to) override;
    bool RenameOver(const QString& from, const QString& to) override;
    bool Inside(const QString& path) override;

    const QString& Root() const { return m_root; }

private:
    bool OnVolume() const;
    // The device of the volume the root lies on now.
    std::optional<dev_t> RootVolume() const;

    QString m_root;
    const PinnedVolume* m_volume;
};

} // namespace vm
