#pragma once
// The web folder the updater reads: whether it can be reached, and one file
// fetched into one local file. HTTP and HTTPS through QtNetwork, and "file:"
// addresses for a folder on a disk or a share. Tests install their own.

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

namespace vm {

// What the caller of a transfer may ask of it while it runs (from any
// thread): that it end at once; and that it fail when the server sends
// less than minBytes within any window of windowMs (a stalled or trickling
// server). How it ended is kept.
class TransferControl {
public:
    enum class End { Open, Stopped, TooSlow };
    qint64 minBytes = 16 * 1024;
    int windowMs = 30000;
    // Called at each look at the control, before it answers; set before the
    // transfer begins (a test presses Stop from here, in the middle of a step).
    std::function<void()> onLook;

    void Stop() { m_stop = true; }
    bool StopRequested() const
    {
        if (onLook)
            onLook();
        return m_stop.load();
    }
    End HowEnded() const { return m_end.load(); }
    void SetEnded(End end) { m_end = end; }
    // Ready for a new run.
    void Reset()
    {
        m_stop = false;
        m_end = End::Open;
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<End> m_end{End::Open};
};

class UpdateServer {
public:
    virtual ~UpdateServer() = default;
    // A connection attempt to the address's host (for "file:" the folder
    // must be there); control, when given, may end it at once.
    virtual bool IsReachable(const QString& url, TransferControl* control = nullptr) = 0;
    // The whole file or nothing: the target is replaced only once the
    // transfer has ended well (an HTTP status of 2xx, the length announced
    // all there). A body without an announced length, or one whose chunks
    // end with the connection, may still come short: callers check what
    // they take (see CheckedFetch).
    virtual bool Download(const QString& url, const QString& file) = 0;
    // The same for a file of at most maxBytes (its size as the update files
    // announce it): a file that proves longer fails and replaces nothing.
    // This one takes the whole file beside the target first; the network
    // stops the transfer as soon as it announces or brings more, and a
    // "file:" source is read no further than maxBytes.
    virtual bool DownloadAtMost(const QString& url, const QString& file, qint64 maxBytes,
                                TransferControl* control = nullptr);

    // The installed server; by default the network.
    static UpdateServer& Current();
    static UpdateServer* Install(UpdateServer* server);
};

// What a download of a file whose size nothing announces may bring: far
// more than any package, and still a bound on the disk it takes.
inline constexpr qint64 kMaxDownloadBytes = qint64(1) << 30;

// The network one, usable from any thread (each call runs its own event loop).
class NetworkUpdateServer : public UpdateServer {
public:
    explicit NetworkUpdateServer(int timeoutMs = 30000) : m_timeoutMs(timeoutMs) {}
    bool IsReachable(const QString& url, TransferControl* control = nullptr) override;
    // At most kMaxDownloadBytes.
    bool Download(const QString& url, const QString& file) override;
    bool DownloadAtMost(const QString& url, const QString& file, qint64 maxBytes,
                        TransferControl* control = nullptr) override;

private:
    int m_timeoutMs;
};

} // namespace vm
