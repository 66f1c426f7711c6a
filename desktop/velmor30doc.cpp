/*
 * Gives the document its two ways to start: a new document clears the stored path and takes the
 * idle title, while an opened file is only probed, never read, before its absolute path and file
 * name become the path and title. Every title change goes through SetTitle, which emits
 * titleChanged.
 */
#include "desktop/velmor30doc.h"

#include "framework/messagetexts.h"
#include "framework/messagebox.h"
#include "framework/outsidefile.h"
#include "framework/resource.h"

#include <QFileInfo>

namespace {
constexpr int kIdleTitle = 57345;
} // namespace

bool CVelmor30Doc::OnNewDocument()
{
    m_strPathName.clear();
    SetTitle(vm::LoadString(kIdleTitle));
    return true;
}

bool CVelmor30Doc::OnOpenDocument(const QString& path)
{
    // Looked at without blocking: a pipe dropped here would hold the
    // program until something wrote to it.
    const vm::FileRead probe = vm::ProbePlainFile(path);
    // A path that is not a plain file gets a refusal naming it; any other failed probe gets the
    // general open-failure text, and the document keeps its old path and title.
    if (probe == vm::FileRead::NotAFile) {
        vm::AppMessageBox(vm::RefusalText(path, probe, 0), vm::MB_OK | vm::MB_ICONWARNING);
        return false;
    }
    if (probe != vm::FileRead::Ok) {
        vm::AppMessageBox(vm::msg::Text(vm::msg::kOpenFailed), vm::MB_OK | vm::MB_ICONWARNING);
        return false;
    }
    m_strPathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    return true;
}

void CVelmor30Doc::SetTitle(const QString& title)
{
    m_strTitle = title;
    emit titleChanged();
}
