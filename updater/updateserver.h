#pragma once
// The web folder the updater reads: whether it can be reached, and one file
// fetched into one local file. HTTP and HTTPS through QtNetwork, and "file:"
// addresses for a folder on a disk or a share. Tests install their own.

#include <QString>

namespace vm {

class UpdateServer {
public:
    virtual ~UpdateServer() = default;
    // A connection attempt to the address's host (for "file:" the folder
    // must be there).
    virtual bool IsReachable(const QString& url) = 0;
    // The whole file or nothing: the target is replaced only once the
    // transfer has ended well (an HTTP status of 2xx, the length announced
    // all there). A body without an announced length, or one whose chunks
    // end with the connection, may still come short: callers check what
    // they take (see CheckedFetch).
    virtual bool Download(const QString& url, const QString& file) = 0;

    // The installed server; by default the network.
    static UpdateServer& Current();
    static UpdateServer* Install(UpdateServer* server);
};

// The network one, usable from any thread (each call runs its own event loop).
class NetworkUpdateServer : public UpdateServer {
public:
    explicit NetworkUpdateServer(int timeoutMs = 30000) : m_timeoutMs(timeoutMs) {}
    bool IsReachable(const QString& url) override;
    bool Download(const QString& url, const QString& file) override;

private:
    int m_timeoutMs;
};

} // namespace vm
