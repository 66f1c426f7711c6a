/*
 * Opens a file through the current launcher when it exists as a regular file. Otherwise an
 * information box names the missing path in the platform's own separators.
 */
#include "widgets/videopage.h"

#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/seams.h"

#include <QDir>
#include <QFileInfo>

namespace vm {

void OpenVideoPage(const QString& path, QWidget* owner)
{
    if (!QFileInfo(path).isFile()) {
        AppMessageBox(msg::Text(msg::kNoVideo).arg(QDir::toNativeSeparators(path)), MB_OK | MB_ICONINFORMATION,
                      owner);
        return;
    }
    Launcher::Current().OpenDocument(path);
}

} // namespace vm
