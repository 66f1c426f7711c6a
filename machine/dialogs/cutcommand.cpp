#include "machine/dialogs/cutcommand.h"

#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/resource.h"
#include "keymodel/depthlabels.h"
#include "keymodel/key.h"
#include "keymodel/keynumbers.h"
#include "machine/jobs/cutterrefusal.h"
#include "machine/link/machinesettings.h"
#include "platform/edition.h"
#include "platform/portresolver.h"

namespace vm {

CutFlow CutFlowFor(int model, int keyType)
{
    if (model == ModelK5 || model == ModelK2)
        return CutFlow::ModelK2;
    // The handheld knows machine models 0 to 2 only.
    if (model != ModelK3 && (model != ModelK46 || IsHandheld()))
        return CutFlow::None;
    switch (keyType) {
    case CKey::TypeDimple: return CutFlow::Dimple;
    case CKey::TypeTibbe: return CutFlow::Tibbe;
    case CKey::TypeTubular: return CutFlow::Tubular;
    case CKey::TypeLDV: return CutFlow::Ldv;
    default: return CutFlow::Flat;
    }
}

bool ConfirmCutPort(const QString& port, QWidget* owner)
{
    if (ReadSettingInt(setting::PortChecked, ReadSite::CutCommand) != 0)
        return true;
    const QString text = LoadString(157) + port + QStringLiteral("\r\n") + LoadString(158);
    if (Prompter::Current().MessageBox(text, LoadString(159), MB_YESNO, owner) == IDYES) {
        WriteSetting(setting::PortChecked, 1);
        return true;
    }
    AppMessageBox(LoadString(160), MB_OK, owner);
    return false;
}

QString FlatJobPortName(const QString& port)
{
    return PortResolver::IsDevicePath(port) ? port : port.toUpper();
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

QString NoCutsText()
{
    return msg::Text(msg::kNoCuts);
}

bool CheckKeyHasCuts(const CKey& key, QWidget* owner)
{
    if (key.m_nCutCount >= 1)
        return true;
    AppMessageBox(NoCutsText(), MB_OK | MB_ICONERROR, owner);
    return false;
}

QString NoCutterPathText()
{
    return msg::Text(msg::kNoCutterPath);
}

void ReportNoCutterPath(QWidget* owner) { AppMessageBox(NoCutterPathText(), MB_OK | MB_ICONERROR, owner); }

bool CheckCutterFits(CKey& key, double cutter, double passStep, const std::vector<double>& offered, QWidget* owner)
{
    const QString refusal = CutterRefusal(key, cutter, passStep, offered);
    if (refusal.isEmpty())
        return true;
    AppMessageBox(refusal, MB_OK | MB_ICONERROR, owner);
    return false;
}

bool CheckKeyForJob(const CKey& key, QWidget* owner, KeyUse use)
{
    bool unfinished = false;
    if (const QString fault = ImpossibleKeyNumbers(key, &unfinished);
        !fault.isEmpty() && !(unfinished && use == KeyUse::Program)) {
        AppMessageBox(fault, MB_OK | MB_ICONERROR, owner);
        return false;
    }
    return CheckKeyLabels(key, owner);
}

bool CheckKeyLabels(const CKey& key, QWidget* owner)
{
    const std::optional<char16_t> label = FindUnsafeDepthLabel(key);
    if (!label)
        return true;
    AppMessageBox(UnsafeLabelMessage(key.m_strName, *label), MB_OK | MB_ICONERROR, owner);
    return false;
}

} // namespace vm
