// The key database's exchanges with the machine besides cutting: decoding
// the source key and storing the current key's program in the machine.
#include "browser/databasedlg.h"

#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "machine/jobs/cutdatacommand.h"
#include "machine/link/machinesettings.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "widgets/inputdialog.h"
#include "keymodel/key.h"
#include "machine/dialogs/cutcommand.h"
#include "machine/dialogs/decodedlg.h"
#include "machine/dialogs/decodereader.h"
#include "machine/dialogs/decodewaitwindow.h"
#include "machine/link/decodereply.h"
#include "machine/jobs/storeprogram.h"
#include "machine/link/transmit.h"
#include "machine/link/transmitprogress.h"
#include "platform/ansicodec.h"

namespace {

constexpr int kDecodeReads = 30;

QString StoredPort(vm::ReadSite site) { return vm::ReadSettingText(vm::setting::Port, site); }

QString UnsafeNameText(const QString& name, const QString& characters)
{
    return vm::msg::Text(vm::msg::kUnsafeName).arg(name, vm::NameCharacters(characters));
}

std::unique_ptr<vm::TransmitWaitWindow> OpenWaitWindow(const QString& port)
{
    return vm::TransmitProgress::Current().Open(vm::msg::Text(vm::msg::kTransmitting) + port + u')');
}

} // namespace

void CDatabaseDlg::OnDecode()
{
    DecodeTargetDialog = this;
    CKey* key = CurrentKey();
    if (!key || !vm::CheckKeyForJob(*key, this, vm::KeyUse::Program))
        return;
    CDecodeDlg options(this);
    options.m_pKey = key;
    if (options.DoModal() != vm::IDOK)
        return;

    const QString previous = m_strBitting;
    // A second decode while one is pending keeps the bitting from before both.
    if (!m_bDecoding || m_decodeKeyToken != m_db->KeyToken()) {
        m_strBittingBeforeDecode = previous;
        m_decodeKeyToken = m_db->KeyToken();
    }
    m_bDecoding = true;
    // A word, not a bitting, while the machine reads the key.
    m_bShowingWord = true;
    SetItemText(IDC_BITTING, vm::msg::Text(vm::msg::kDecoding));
    m_bShowingWord = false;
    ApplyBittingChange(previous);

    const QString request = vm::BuildCutDataCommand(*key, options.m_nStopPosition + 1, true) + QStringLiteral("!DE;");
    const QString port = StoredPort(vm::ReadSite::DecodeCommand);
    // One window from the request to the answer; the request shows none of its own.
    if (m_decodeWait)
        m_decodeWait->Restart();
    else
        m_decodeWait = std::make_unique<vm::DecodeWaitWindow>(this, vm::DecodeWaitSeconds());
    DecodeReply.Expect(m_db->KeyToken());
    bool sent = false;
    {
        vm::SeamScope<vm::TransmitProgress> quiet(&vm::TransmitProgress::None());
        sent = SendToMachine(port, request);
    }
    // Nothing to listen for when the request was not sent.
    if (!sent) {
        RestoreBittingAfterDecode();
        return;
    }
    if (DecodeReaderActive.load()) {
        DecodeReaderStopped.store(false);
        DecodeReadsLeft.store(kDecodeReads);
    } else {
        vm::Sleeper::Current().Pause(100);
        vm::StartDecodeReader();
        update();
    }
}

void CDatabaseDlg::RestoreBittingAfterDecode()
{
    m_bDecoding = false;
    m_decodeWait.reset();
    if (m_decodeKeyToken != m_db->KeyToken())
        return; // another key is open: it shows its own bitting
    UpdateData(true);
    const QString previous = m_strBitting;
    m_strBitting = m_strBittingBeforeDecode;
    UpdateData(false);
    ApplyBittingChange(previous);
}

void CDatabaseDlg::OnSaveToMachine()
{
    const CKey* key = CurrentKey();
    if (key && vm::CheckKeyForJob(*key, this, vm::KeyUse::Program)) {
        CInputDialog input(this);
        input.m_strValue = vm::ProposedProgramName(m_db->OpenKeyPath());
        input.m_strPrompt = vm::LoadStringOr(152, "输入钥匙档案名称");
        if (input.DoModal() == vm::IDOK) {
            const QString unsafe = vm::UnsafeProgramNameCharacters(input.m_strValue);
            if (!unsafe.isEmpty())
                vm::AppMessageBox(UnsafeNameText(input.m_strValue.trimmed(), unsafe), vm::MB_OK | vm::MB_ICONERROR, this);
            const QString text = vm::StoreProgramCommand(input.m_strValue, vm::BuildCutDataCommand(*key, 0, true));
            if (!text.isEmpty()) {
                const QString port = StoredPort(vm::ReadSite::SaveToMachine);
                std::unique_ptr<vm::TransmitWaitWindow> wait = OpenWaitWindow(port);
                SendToMachine(port, text);
                vm::Sleeper::Current().Pause(1000);
            }
        }
    }
    update();
}
