#pragma once
// The connected handheld's remote file access. There is no device API here:
// a handheld is reached as a folder that holds its file system (a device
// mounted on the PC, or any folder standing in for one), named by the
// program profile's [Handheld] DeviceFolder. Device paths are the handheld's
// own ("\Program Files\Tolvik5\a.vif"), matched without regard to case as the
// handheld does; a path with a ".." component names nothing. While connected,
// the folder is held to the volume it lay on at the connection: once a
// handheld is unplugged and its mount point stays behind, nothing more is
// written there (it would land on the computer's own disk).

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vm {

constexpr std::intptr_t INVALID_HANDLE_VALUE = -1;
constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr int CSIDL_PROGRAMS = 2;
constexpr int CSIDL_PROGRAM_FILES = 38;

struct CE_FIND_DATA {
    std::uint32_t dwFileAttributes = 0;
    QString cFileName;
};

// One device's file system; the folder one below is the one in use. Tests
// install their own (for instance to count writes).
class DeviceApi {
public:
    virtual ~DeviceApi() = default;
    // Blocks until a device is there in the system's layer; here the folder must exist.
    virtual long CeRapiInit() = 0;
    virtual long CeRapiUninit() = 0;
    virtual bool CeGetSpecialFolderPath(int folder, QString& path) = 0;
    // The entries of a folder matching the pattern's last part ("*.*",
    // "Tolvik*.*"); nothing when none match.
    virtual bool FindFiles(const QString& pattern, std::vector<CE_FIND_DATA>& found) = 0;
    virtual bool CeCreateDirectory(const QString& path) = 0;
    virtual std::uint32_t CeGetFileAttributes(const QString& path) = 0;
    virtual bool CeSetFileAttributes(const QString& path, std::uint32_t attributes) = 0;
    virtual bool CeRemoveDirectory(const QString& path) = 0;
    virtual bool CeDeleteFile(const QString& path) = 0;
    // Creates or empties the file for writing; INVALID_HANDLE_VALUE on failure.
    // The device folder is a folder of this system: the file gets the execute
    // bits given (0111 at most, never set-user-id) so that a program copied
    // there starts.
    virtual std::intptr_t CeCreateFile(const QString& path, std::uint32_t executeBits) = 0;
    virtual bool CeWriteFile(std::intptr_t file, const char* data, std::uint32_t size, std::uint32_t* written) = 0;
    virtual bool CeCloseHandle(std::intptr_t file) = 0;
    virtual bool CeSHCreateShortcut(const QString& shortcut, const QString& target) = 0;
    // Renames a file or folder; fails when the new name is taken.
    virtual bool CeMoveFile(const QString& from, const QString& to) = 0;
    // Bytes a writer may still use on the volume holding the path.
    virtual bool CeGetDiskFreeSpaceEx(const QString& path, std::uint64_t* freeBytes) = 0;
    // Makes everything written so far durable on the device.
    virtual bool FlushFiles() = 0;
    // A small file's bytes (a journal the device keeps); none when unreadable.
    virtual std::optional<QByteArray> ReadSmallFile(const QString& path) = 0;
    // Whether the path names a place inside the device's file system (not
    // through a link or onto another volume); a device of its own has no
    // other.
    virtual bool NamesInside(const QString& /*path*/) { return true; }

    // The installed one; by default the folder of [Handheld] DeviceFolder.
    // Null when no device layer is there.
    static DeviceApi* Current();
    static DeviceApi* Install(DeviceApi* api);
};

// The handheld as a folder.
class FolderDeviceApi : public DeviceApi {
public:
    explicit FolderDeviceApi(const QString& folder);
    ~FolderDeviceApi() override;

    long CeRapiInit() override;
    long CeRapiUninit() override;
    bool CeGetSpecialFolderPath(int folder, QString& path) override;
    bool FindFiles(const QString& pattern, std::vector<CE_FIND_DATA>& found) override;
    bool CeCreateDirectory(const QString& path) override;
    std::uint32_t CeGetFileAttributes(const QString& path) override;
    bool CeSetFileAttributes(const QString& path, std::uint32_t attributes) override;
    bool CeRemoveDirectory(const QString& path) override;
    bool CeDeleteFile(const QString& path) override;
    std::intptr_t CeCreateFile(const QString& path, std::uint32_t executeBits) override;
    bool CeWriteFile(std::intptr_t file, const char* data, std::uint32_t size, std::uint32_t* written) override;
    bool CeCloseHandle(std::intptr_t file) override;
    bool CeSHCreateShortcut(const QString& shortcut, const QString& target) override;
    bool CeMoveFile(const QString& from, const QString& to) override;
    bool CeGetDiskFreeSpaceEx(const QString& path, std::uint64_t* freeBytes) override;
    bool FlushFiles() override;
    std::optional<QByteArray> ReadSmallFile(const QString& path) override;
    bool NamesInside(const QString& path) override { return !LocalPath(path).isEmpty(); }

    // The local path of a device path; empty when it names nothing inside the
    // device: a ".." level, a link or another volume on its way.
    QString LocalPath(const QString& devicePath) const;

private:
    // Whether writing is allowed: not connected, or still on the volume of
    // the connection.
    bool OnDevice() const;

    QString m_folder;
    int m_connections = 0;
    std::optional<std::uint64_t> m_volume; // device id at the first connection
    std::map<std::intptr_t, int> m_files; // handle -> descriptor
    std::intptr_t m_nextHandle = 1;
};

} // namespace vm

// The binding the handheld dialogs use: each builds one on the stack, loads
// it, connects, works and disconnects. Without a device layer every call
// fails (searches find nothing).
class CTamberRAPI {
public:
    virtual ~CTamberRAPI() = default;

    void Load();
    bool IsLoaded() const { return m_module != nullptr; }

    long CeRapiInit();
    long CeRapiUninit();
    bool CeGetSpecialFolderPath(int folder, QString& path);
    std::intptr_t CeFindFirstFile(const QString& pattern, vm::CE_FIND_DATA* data);
    bool CeFindNextFile(std::intptr_t search, vm::CE_FIND_DATA* data);
    bool CeCreateDirectory(const QString& path);
    std::uint32_t CeGetFileAttributes(const QString& path);
    bool CeSetFileAttributes(const QString& path, std::uint32_t attributes);
    bool CeRemoveDirectory(const QString& path);
    bool CeDeleteFile(const QString& path);
    std::intptr_t CeCreateFile(const QString& path, std::uint32_t executeBits = 0);
    bool CeWriteFile(std::intptr_t file, const char* data, std::uint32_t size, std::uint32_t* written);
    bool CeCloseHandle(std::intptr_t file);
    bool CeSHCreateShortcut(const QString& shortcut, const QString& target);
    bool CeMoveFile(const QString& from, const QString& to);
    bool CeGetDiskFreeSpaceEx(const QString& path, std::uint64_t* freeBytes);
    bool FlushFiles();
    std::optional<QByteArray> ReadSmallFile(const QString& path);
    bool NamesInside(const QString& path);

    // Copies a local file to the device in blocks of 10240 bytes, replacing
    // what is there, with the local file's execute bits; 1 when every block
    // was written, else 0.
    int CopyFileToDevice(const QString& localPath, const QString& devicePath);

private:
    vm::DeviceApi* m_module = nullptr;
    struct Search {
        std::vector<vm::CE_FIND_DATA> entries;
        size_t next = 0;
    };
    std::map<std::intptr_t, Search> m_searches;
    std::intptr_t m_nextSearch = 1;
};
