#pragma once
// Registering a file type with the desktop shell: a MIME type for the file
// name extension and a desktop entry that opens such files with the program,
// both in the user's data folder, so a file manager offers the program for
// them. Done again at every start, so a moved program stays registered.

#include <QString>

namespace vm {

struct ShellFileType {
    QString extension;   // ".vif"
    QString mimeType;    // "application/x-velmor-key"
    QString description; // "Velmor 5 Files"
    QString desktopId;   // the desktop entry's file name without ".desktop"
    QString name;        // the program's name in menus
    QString comment;
    QString program;     // full path of the program file
};

// Writes <dataFolder>/mime/packages/<type>.xml and
// <dataFolder>/applications/<desktopId>.desktop. With refreshDatabases, asks
// the shell's MIME and desktop databases to pick them up, where their tools
// are installed; without the tools the files are still written. False when a
// file could not be written.
bool RegisterShellFileType(const ShellFileType& type, const QString& dataFolder, bool refreshDatabases = true);

// The program path as a desktop entry's Exec line wants it: quoted, with the
// characters the quoting reserves escaped.
QString DesktopExecQuote(const QString& program);

} // namespace vm
