/*
 * Derives the program folder, always ending in a slash, and its update subfolder under the name
 * FindEntryNoCase finds for "update", or "update" itself when it finds none.
 */
#include "platform/installationpaths.h"

#include "platform/programfolder.h"

namespace vm {

InstallationPaths::InstallationPaths(const QString& programFolder)
    : m_program(programFolder.endsWith(u'/') ? programFolder : programFolder + u'/')
{
    const QString name = QStringLiteral("update");
    const QString found = FindEntryNoCase(m_program, name);
    m_updateName = found.isEmpty() ? name : found;
    m_update = m_program + m_updateName + u'/';
}

InstallationPaths InstallationPaths::OfRunningProgram() { return InstallationPaths(vm::ProgramFolder()); }

} // namespace vm
