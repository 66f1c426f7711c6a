#pragma once
// The entry list (".old") of a package: the names of the file entries the
// last run wrote, one a line as stored in the archive ("/" separators), in
// UTF-16LE without a byte-order mark, each line ended by a LINE FEED. The
// next run deletes what it names before it writes the new package.

#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vm {

// Lines end at LINE FEED, CARRIAGE RETURN + LINE FEED or the end of the
// file; nothing is stripped besides (a byte-order mark stays in the first
// line). A missing file gives no lines.
QStringList ReadEntryList(const QString& path);

// The path a line names below the root, with "/" for every "\", or nothing
// when the line could name something outside the root (a leading separator,
// a drive, a ".." component) or names the root itself.
std::optional<QString> EntryListTarget(const QString& root, const QString& line);

// The path a line names below a root, "/" between its levels and "." levels
// left out; empty for a line that could name something outside the root.
// With a root given, each level that is there is spelt as it is there
// (matched without regard to case).
QString EntryListPath(const QString& line, const QString& root = {});

// Deletes the file one line names below the root, as DeleteListedFiles does;
// false when the line is unsafe and nothing was touched.
bool DeleteListedFile(const QString& root, const QString& line);

// Deletes the files the list names below the root; never a folder, never
// through a link, nothing outside the root. Asks keepGoing after each line
// and stops when it says no. Failures are not reported.
void DeleteListedFiles(const QString& root, const QString& listPath, const std::function<bool()>& keepGoing = {});

// Writes a new list. Until Close the previous list stays whole on disk; Close
// (or the destructor) puts the new one in its place, however many names it
// holds by then.
class EntryListWriter {
public:
    EntryListWriter() = default;
    ~EntryListWriter();
    EntryListWriter(const EntryListWriter&) = delete;
    EntryListWriter& operator=(const EntryListWriter&) = delete;

    // False when the list cannot be made; the run goes on without it.
    bool Create(const QString& path);
    bool IsOpen() const { return m_file != nullptr; }
    // One stored name and its LINE FEED.
    void Append(const QString& storedName);
    bool Close();
    // Drops the new list: the previous one stays as it was.
    void Abandon();

private:
    std::unique_ptr<QSaveFile> m_file;
};

} // namespace vm
