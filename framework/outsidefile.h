#pragma once
// Files that come from outside the program (settings files, the customer
// book, tables and lists) are read through here: only a plain file, without
// waiting on a pipe or a device, and never more than a cap that fits what
// the file holds. A refused file is left as it is; the operator is told,
// once per file and reason in a run, which file was refused and why.

#include "framework/messagetexts.h"
#include "platform/filebytes.h"

#include <QByteArray>
#include <QString>

namespace vm::msg {

// What the operator is told of outside files refused before they are read,
// and of the numbers they hold that a job cannot take. The programs' string
// tables take them in with OutsideFileTexts.
inline constexpr MessageText kNotAPlainFile{3150, "%1 is not a plain file and was not read.\r\nThe file is left as it is."};
inline constexpr MessageText kFileTooLarge{
    3151, "%1 is larger than %2 MB, more than such a file holds, and was not read.\r\nThe file is left as it is."};
inline constexpr MessageText kFileNotRead{3152, "%1 could not be read.\r\nThe file is left as it is."};
inline constexpr MessageText kProfileKeptAside{
    3153, "The settings file %1 could not be read.\r\nIt is kept as %2, and the program starts with new settings."};
inline constexpr MessageText kRecoveryTooLarge{
    3154, "The key data in %1 would take %2 MB, more than the %3 MB the disk has room for or key data take.\r\n"
          "Nothing was recovered; the file is left as it is."};
inline constexpr MessageText kRecoveryNotAnArchive{
    3482, "%1 is not a key data archive: it holds no list of entries that can be read.\r\nNothing was recovered; "
          "the file is left as it is."};
inline constexpr MessageText kRecoveryArchiveTooLarge{
    3483, "%1 is %2 MB, larger than a key data archive can be (%3 MB).\r\nNothing was recovered; the file is left "
          "as it is."};
inline constexpr MessageText kRecoveryDamaged{
    3484, "%1 is damaged: entry %2 of %3 cannot be read.\r\nNothing was recovered; the file is left as it is."};
inline constexpr MessageText kSettingNotALength{
    3155, "The setting %1 holds %2, which is not a length the machine can be sent.\r\n%3\r\nNothing was sent to the "
          "machine."};

inline constexpr MessageText kOutsideFileTexts[] = {
    kNotAPlainFile,        kFileTooLarge,  kFileNotRead,      kProfileKeptAside, kRecoveryTooLarge,
    kRecoveryNotAnArchive, kRecoveryArchiveTooLarge, kRecoveryDamaged, kSettingNotALength};

} // namespace vm::msg

namespace vm {

// Caps by what a file holds; each is many times what a real one needs.
inline constexpr qint64 kSettingsFileCap = qint64(1) << 20; // profile, update.ini, mat.ini, lists
inline constexpr qint64 kTableFileCap = qint64(32) << 20;   // reference tables, groups, the lookup table
inline constexpr qint64 kBookFileCap = qint64(32) << 20;    // the customer book

enum class Refusal { Tell, Quiet };

// Reads path into out. Ok: out holds the file; Missing: there is no such
// file (nothing is told); anything else: the file was refused, out is empty.
FileRead ReadOutsideFile(const QString& path, qint64 cap, QByteArray& out, Refusal refusal = Refusal::Tell);
inline bool IsRefused(FileRead read) { return read != FileRead::Ok && read != FileRead::Missing; }
// What the operator is told about a refused file; empty for Ok and Missing.
QString RefusalText(const QString& path, FileRead read, qint64 cap);
// Tells the operator the text once per file, reason and run (a file read
// again and again, as "update.ini" is, is named once).
void TellRefusal(const QString& path, const QString& text);

} // namespace vm
