#pragma once
// Messages the libraries without dialogs build for the operator, each with
// its number in every program's string table, so that a language build shows
// them in its language. The text is the base tables' own.

#include "framework/resource.h"

#include <QString>
#include <algorithm>
#include <array>

namespace vm::msg {

struct MessageText {
    int id;
    const char* text; // UTF-8
};

// Transmission failures: what happened, then what it means.
inline constexpr MessageText kLinkLostAfter{3001, "The connection to the machine on %1 was lost after %2 of %3 bytes."};
inline constexpr MessageText kLinkStoppedAfter{3002, "The machine on %1 stopped taking data after %2 of %3 bytes."};
inline constexpr MessageText kLinkLostBefore{
    3003, "The connection to the machine on %1 was lost before any of %2 bytes went out."};
inline constexpr MessageText kLinkTookNone{3004, "The machine on %1 took none of %2 bytes."};
inline constexpr MessageText kLinkPartSent{
    3005, "The machine may hold part of the job. Check the machine and the blank before cutting again."};
inline constexpr MessageText kLinkNothingSent{
    3006, "Nothing reached the machine. Check that it is on and connected, then send the job again."};

inline constexpr MessageText kLengthRange{3007, "Enter a number from %1 to %2 mm."};
inline constexpr MessageText kMachineValue{3008, "The machine reported %1 here, which cannot be sent back to it.\n\n%2"};

inline constexpr MessageText kNoCuts{
    3009, "This key has no cuts, so there is nothing to cut.\r\nAdd its cuts in the key editor first."};
inline constexpr MessageText kNoCutterPath{
    3010, "No cutter path can be made for this key with the chosen cutter and pass step.\r\nNothing was sent to the "
          "machine."};

inline constexpr MessageText kDecodeFailed{3011, "The key could not be read."};
inline constexpr MessageText kDecodeNoAnswer{
    3012, "The machine did not answer. Check that it is on, connected and holds the key as shown, then decode again."};
inline constexpr MessageText kDecodeNotABitting{
    3013, "The machine answered, but its answer is not a bitting. Check that the key is clamped as shown, then "
          "decode again."};

inline constexpr MessageText kUnsafeKeyLabel{
    3014, "The key %1 has the depth label %2, which the machine's commands cannot carry.\r\nNothing is sent or "
          "written for this key. Give the depth a letter or a digit in the key editor (step 3)."};
inline constexpr MessageText kPasswordNotHashed{3015, "The key's password could not be hashed."};
inline constexpr MessageText kUnsafeTypedLabel{
    3016, "The label %1 of depth %2 cannot be used: the machine's commands use it or cannot carry it.\r\nUse a "
          "letter or a digit."};
inline constexpr MessageText kNotAGroupsFile{
    3017, "%1 is not a list of interchangeable keys this program can read.\r\nThe file is left as it is."};
inline constexpr MessageText kBookEndedEarly{3018, "An unexpected end of file was met in \"%1\"."};
inline constexpr MessageText kNotABook{
    3019, "%1 is not a customer book this program can read.\r\nThe file is left as it is."};
inline constexpr MessageText kTableCannotHold{
    3020, "The table's code page (%1) cannot hold %2.\r\nChange the text and try again."};
inline constexpr MessageText kNotATable{3021, "%1 is not a table this program can read.\r\nThe file is left as it is."};
inline constexpr MessageText kUnsafeName{
    3022, "The name %1 holds %2, which the machine's commands cannot carry.\r\nNothing was sent."};
inline constexpr MessageText kAccessDenied{3023, "Access to %1 was denied."};
inline constexpr MessageText kAccessFailed{3024, "An unexpected error occurred while accessing %1."};

// The key database's commands on files and folders.
inline constexpr MessageText kBadName{3025, "The name is not valid."};
inline constexpr MessageText kNotDeleted{3026, "%1 could not be deleted."};
inline constexpr MessageText kNotCreated{3027, "%1 could not be created."};
inline constexpr MessageText kNotSaved{3028, "%1 could not be saved:\n%2"};
inline constexpr MessageText kReplaceExisting{3029, "%1 already exists.\nDo you want to replace it?"};
inline constexpr MessageText kReadingKeyFiles{3030, "Reading key files: %1"};

// A cutter that cannot cut the key within its walls: the cutter, the key,
// the narrowest place (a cut's side and number), and a cutter that fits.
inline constexpr MessageText kCutterTooLarge{
    3101, "The %1 mm cutter cannot cut the key %2 within its walls; the narrowest place is at cut %3.\r\nChoose the "
          "%4 mm cutter, the largest that fits. Nothing was sent."};
inline constexpr MessageText kNoCutterFits{
    3102, "The %1 mm cutter cannot cut the key %2 within its walls; the narrowest place is at cut %3.\r\nNone of the "
          "cutters offered fits this bitting: check the bitting. Nothing was sent."};

inline constexpr MessageText kAll[] = {
    kLinkLostAfter,  kLinkStoppedAfter, kLinkLostBefore,   kLinkTookNone,   kLinkPartSent,     kLinkNothingSent,
    kLengthRange,    kMachineValue,     kNoCuts,           kNoCutterPath,   kDecodeFailed,     kDecodeNoAnswer,
    kDecodeNotABitting, kUnsafeKeyLabel, kPasswordNotHashed, kUnsafeTypedLabel, kNotAGroupsFile, kBookEndedEarly,
    kNotABook,       kTableCannotHold,  kNotATable,        kUnsafeName,     kAccessDenied,     kAccessFailed,
    kBadName,        kNotDeleted,       kNotCreated,       kNotSaved,       kReplaceExisting,  kReadingKeyFiles,
    kCutterTooLarge, kNoCutterFits};

// A program's string table with these messages put in at their numbers.
template <size_t N>
constexpr auto WithMessageTexts(const StringEntry (&own)[N])
{
    std::array<StringEntry, N + std::size(kAll)> out{};
    size_t i = 0;
    for (const StringEntry& e : own)
        out[i++] = e;
    for (const MessageText& m : kAll)
        out[i++] = {m.id, m.text};
    std::sort(out.begin(), out.end(), [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    return out;
}

// The message in the current build's language; the text above where no
// string table is installed (the libraries' own tests).
QString Text(const MessageText& message);

} // namespace vm::msg
