/*
 * Wraps the cut command's checks in message boxes. Each Check function gets a refusal text from
 * the job rules and, through PassesOrSays, returns true when the text is empty or shows it as an
 * error and returns false. ConfirmCutPort asks only while no confirmation is stored, while
 * ConfirmClampTouch asks every time.
 */
#include "machine/dialogs/cutcommand.h"

#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/resource.h"
#include "keymodel/key.h"
#include "machine/jobs/cutterrefusal.h"
#include "machine/link/machinesettings.h"

namespace vm {
namespace {

// The refusal, if any, in an error box: false when there was one.
bool PassesOrSays(const QString& refusal, QWidget* owner)
{
    // An empty refusal means the check passed, and nothing is shown.
    if (refusal.isEmpty())
        return true;
    AppMessageBox(refusal, MB_OK | MB_ICONERROR, owner);
    return false;
}

} // namespace

bool ConfirmCutPort(const QString& port, QWidget* owner)
{
    // Any nonzero PortChecked skips the question; choosing a port from the port menu resets it to
    // 0.
    if (ReadSettingInt(setting::PortChecked, ReadSite::CutCommand) != 0)
        return true;
    const QString text = LoadString(157) + port + QStringLiteral("\r\n") + LoadString(158);
    if (Prompter::Current().MessageBox(text, LoadString(159), MB_YESNO, owner) == IDYES) {
        // Only a yes is remembered; after a no, the question comes again at the next cut.
        WriteSetting(setting::PortChecked, 1);
        return true;
    }
    AppMessageBox(LoadString(160), MB_OK, owner);
    return false;
}

bool ConfirmClampTouch(QWidget* owner)
{
    const QString question = msg::Text(msg::kClampTouchQuestion);
    Prompter& prompter = Prompter::Current();
    if (prompter.MessageBox(question, msg::Text(msg::kClampTouchCaption), MB_YESNO | MB_ICONWARNING, owner) ==
        IDYES)
        return true;
    prompter.MessageBox(
        msg::Text(msg::kCuttingCancelled), msg::Text(msg::kCancelledCaption), MB_OK, owner);
    return false;
}

bool CheckKeyHasCuts(const CKey& key, QWidget* owner)
{
    // A cut count of 0 or below is refused.
    return PassesOrSays(key.m_nCutCount >= 1 ? QString() : NoCutsText(), owner);
}

void ReportNoCutterPath(QWidget* owner) { AppMessageBox(NoCutterPathText(), MB_OK | MB_ICONERROR, owner); }

bool CheckCutterFits(CKey& key, double cutter, double passStep, const std::vector<double>& offered, QWidget* owner)
{
    return PassesOrSays(CutterRefusal(key, cutter, passStep, offered), owner);
}

bool CheckKeyForJob(const CKey& key, QWidget* owner, KeyUse use)
{
    return PassesOrSays(KeyJobRefusal(key, use), owner);
}

bool CheckKeyLabels(const CKey& key, QWidget* owner)
{
    return PassesOrSays(KeyLabelRefusal(key), owner);
}

} // namespace vm
