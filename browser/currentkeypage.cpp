// The key database's right-hand half: the current key, the bitting entry with
// its keypad, the memo, the key-code entry, the picture area and the timers.
#include "browser/databasedlg.h"

#include "framework/clickcounter.h"
#include "framework/fonts.h"
#include "framework/messagebox.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "keydb/keyfolders.h"
#include "widgets/greetingdlg.h"
#include "widgets/imageviewerdlg.h"
#include "widgets/inputdialog.h"
#include "widgets/maskededit.h"
#include "keyeditor/keydescriptionpage5.h"
#include "keymodel/interfacedc.h"
#include "keymodel/key.h"
#include "machine/link/decodereply.h"
#include "machine/dialogs/codeadjustdlg.h"
#include "machine/dialogs/decodereader.h"
#include "machine/dialogs/decodewaitwindow.h"
#include "machine/link/decodestate.h"
#include "machine/dialogs/keypreviewdlg.h"
#include "machine/link/machinesettings.h"
#include "machine/link/voiceprompts.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

// The bitting entry and the keypad.
constexpr int kDigits = 9;

// The controls folded away with the key page.
constexpr int kKeyPageControls[] = {CDatabaseDlg::IDC_KEY_INFO, CDatabaseDlg::IDC_BITTING, CDatabaseDlg::IDC_MEMO,
                                    CDatabaseDlg::IDC_SAVE_TO_SD, CDatabaseDlg::IDC_SAVE_TO_MACHINE,
                                    CDatabaseDlg::IDC_DECODE, CDatabaseDlg::IDC_DIGIT1, CDatabaseDlg::IDC_DIGIT2,
                                    CDatabaseDlg::IDC_DIGIT3, CDatabaseDlg::IDC_DIGIT4, CDatabaseDlg::IDC_DIGIT5,
                                    CDatabaseDlg::IDC_DIGIT6, CDatabaseDlg::IDC_DIGIT7, CDatabaseDlg::IDC_DIGIT8,
                                    CDatabaseDlg::IDC_DIGIT9, CDatabaseDlg::IDC_FINE_ADJUST, CDatabaseDlg::IDC_PREVIEW,
                                    CDatabaseDlg::IDC_SAVE_RECORD, CDatabaseDlg::IDC_START_CUT,
                                    CDatabaseDlg::IDC_CARET_LEFT, CDatabaseDlg::IDC_CARET_RIGHT,
                                    CDatabaseDlg::IDC_RESET, CDatabaseDlg::IDC_BITTING_FROM_CODE};
constexpr int kKeyPageGrowth = 170;

// Clicks on the picture area count for as long as the program runs; once the
// path shows, the count starts again part of the way, so a later dialog
// needs fewer clicks.
constexpr int kCutPathClicks = 5;
constexpr int kCutPathRestart = 2;

vm::ClickCounter& CutPathClickCount()
{
    static vm::ClickCounter clicks(kCutPathClicks);
    return clicks;
}

QString LabelText(char16_t label)
{
    return label == u'\0' ? QString() : QString(QChar(label));
}

// The memo picture's name as the key file holds it may carry a folder: only
// its last part is looked up, and only in "imgs".
QString PictureFileName(const QString& stored)
{
    const qsizetype cut = std::max(stored.lastIndexOf(u'/'), stored.lastIndexOf(u'\\'));
    return stored.mid(cut + 1);
}

struct CutterSettings {
    double passStep;
    double diameter;
    int cutTip;
};

CutterSettings ReadCutterSettings(const CKey& key)
{
    vm::Profile& profile = vm::Profile::App();
    const QString section = QStringLiteral("MACHINING");
    CutterSettings s{};
    s.passStep = vm::CAtof(profile.GetString(section, QStringLiteral("PITCH_MM"), QStringLiteral("0.75 mm")));
    s.diameter = vm::CAtof(profile.GetString(section, QStringLiteral("EndMillDiameter"), QStringLiteral("1.5")));
    const bool shoulderFlat = key.m_nType == CKey::TypeBitDouble && key.m_nAlignment == 0;
    s.cutTip = shoulderFlat ? profile.GetInt(section, QStringLiteral("CutLength"), 0) : 0;
    return s;
}

} // namespace

int CDatabaseDlg::CutPathClicks()
{
    return kCutPathClicks;
}

QRect CDatabaseDlg::PictureArea() const
{
    const QWidget* area = item(IDC_PICTURE);
    return area ? area->geometry() : QRect();
}

bool CDatabaseDlg::AskKeyPassword(QString& typed)
{
    CInputDialog dlg(this);
    dlg.m_bPassword = true;
    dlg.m_strCaption = vm::LoadStringOr(149, QStringLiteral("密码"));
    dlg.m_strPrompt = vm::LoadStringOr(148, QStringLiteral("输入密码"));
    if (dlg.DoModal() != vm::IDOK)
        return false;
    typed = dlg.m_strValue;
    return true;
}

void CDatabaseDlg::ShowKeyNotice(const QString& heading, const QString& notice)
{
    CGreetingDlg dlg(this);
    dlg.m_strTitle = heading;
    dlg.m_strMessage = notice;
    dlg.DoModal();
}

void CDatabaseDlg::ShowWrongPassword(const QString& text, const QString& caption)
{
    vm::Prompter::Current().MessageBox(text, caption, vm::MB_OK, m_mainWindow);
}

void CDatabaseDlg::OnItemReplaced(int id, QWidget* control)
{
    if (id != IDC_BITTING)
        return;
    if (auto* edit = qobject_cast<COXMaskedEdit*>(control)) {
        connect(edit, &COXMaskedEdit::changed, this, [this] { OnChangeBitting(); });
        // Only what the open key reads as a depth (or as none) gets in,
        // whoever puts it there; the key asked is the one open at the time.
        edit->SetInputRule([this](int position, QChar ch) {
            const CKey* key = CurrentKey();
            return m_bShowingWord || !key || key->TakesBittingCharacter(position, ch);
        });
    }
}

void CDatabaseDlg::SetupKeyPage()
{
    CKey* key = CurrentKey();
    if (!key || !m_bittingEdit)
        return;
    UpdateData(true);
    // The mask and preset go in through several showings of the entry;
    // only the result counts.
    m_bSettingUpKeyPage = true;
    m_bittingEdit->ParseMask(key->GetCode());
    m_bittingEdit->SetPromptSymbol(u'_');
    m_bittingEdit->SetOptionFlag(false);
    QString preset = key->m_strPresetCode;
    preset.remove(u'*');
    m_bittingEdit->SetEnteredData(preset, true);
    m_strBitting = m_bittingEdit->GetEnteredData();
    UpdateData(false);
    m_bSettingUpKeyPage = false;
    // The key's depth numbers follow what the entry shows; the shown text
    // keeps the mask's literals, which the code operation steps over.
    m_strBitting = ItemText(IDC_BITTING);
    key->SetCode(m_strBitting);
    EnableItem(IDC_BITTING);

    if (m_bKeyPageHidden)
        return;
    UpdateKeypad(0);
    for (int id : {IDC_CARET_LEFT, IDC_CARET_RIGHT, IDC_RESET, IDC_MEMO, IDC_PREVIEW, IDC_SAVE_RECORD, IDC_START_CUT,
                   IDC_NEW_KEY, IDC_FINE_ADJUST, IDC_DECODE, IDC_SAVE_TO_SD})
        EnableItem(id);
    if (vm::IsHandheld()) {
        ApplyDecodeRule();
        return;
    }
    const int model = vm::Profile::App().GetInt(QStringLiteral("MACHINING"), QStringLiteral("MODEL"), vm::ModelK3);
    ShowItem(IDC_DECODE, model == vm::ModelK3 || model == vm::ModelK46);
}

void CDatabaseDlg::UpdateKeypad(int cut)
{
    const CKey* key = CurrentKey();
    if (!key || m_bKeyPageHidden || cut >= m_strBitting.size())
        return;
    m_nCurrentCut = cut;
    // The handheld's key list has no keypad.
    const bool listed = vm::IsHandheld() && m_nScreenMode == 0;
    for (int i = 0; i < kDigits; ++i) {
        const int id = IDC_DIGIT1 + i;
        SetItemText(id, LabelText(key->GetDepthLabel(cut, i)));
        const bool usable = key->IsDepthDefined(cut, i);
        EnableItem(id, usable);
        ShowItem(id, usable && !listed);
    }
    ShowItem(IDC_BITTING_FROM_CODE, key->HasSecondStep());
}

void CDatabaseDlg::OnKeypad(int id)
{
    // The handheld says the key's caption before it acts.
    if (vm::IsHandheld())
        vm::PlayVoicePrompt(ItemText(id));
    if (!CurrentKey())
        return;
    FocusItem(IDC_BITTING);
    QWidget* edit = item(IDC_BITTING);
    const auto post = [edit](int keyCode, const QString& text) {
        if (edit)
            QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, keyCode, Qt::NoModifier, text));
    };
    if (id >= IDC_DIGIT1 && id < IDC_DIGIT1 + kDigits) {
        const QString caption = ItemText(id);
        if (!caption.isEmpty())
            post(Qt::Key_unknown, caption.left(1));
    } else if (id == IDC_CARET_LEFT) {
        post(Qt::Key_Left, {});
        if (--m_nCurrentCut >= m_strBitting.size())
            m_nCurrentCut = int(m_strBitting.size()) - 1;
        UpdateKeypad(m_nCurrentCut);
    } else if (id == IDC_CARET_RIGHT) {
        post(Qt::Key_Right, {});
        if (++m_nCurrentCut < 0)
            m_nCurrentCut = 0;
        UpdateKeypad(m_nCurrentCut);
    }
    update();
}

void CDatabaseDlg::OnChangeBitting()
{
    if (!IsInitialized() || !m_bittingEdit || m_bSettingUpKeyPage)
        return;
    ApplyBittingChange(m_strBitting);
}

// Takes the entry's text into the key and follows the caret with the keypad:
// a character typed at one cut moves the caret to the next.
void CDatabaseDlg::ApplyBittingChange(QString previous)
{
    UpdateData(true);
    if (CKey* key = CurrentKey())
        key->SetCode(m_strBitting);
    qsizetype at = 0;
    while (at < m_strBitting.size() && at < previous.size() && m_strBitting.at(at) == previous.at(at))
        ++at;
    if (at + 1 < m_strBitting.size())
        UpdateKeypad(int(at + 1));
    update();
}

void CDatabaseDlg::OnCodeAdjust()
{
    const CKey* key = CurrentKey();
    if (!key)
        return;
    if (key->m_szDepthLabels[0] != u'1') {
        vm::AppMessageBox(vm::LoadStringOr(129, QStringLiteral("此型钥匙齿号无法微调")), vm::MB_OK, this);
        return;
    }
    CKey& k = *CurrentKey();
    CCodeAdjustDlg adjust(this);
    adjust.m_nKeyType = k.m_nType;
    adjust.m_nAlignment = k.m_nAlignment;
    adjust.m_nSideMode = k.m_nSideMode;
    adjust.m_nCutCount = k.m_nCutCount;
    adjust.m_nDepthCount = k.m_nDepthCount;
    for (size_t i = 0; i < CCodeAdjustDlg::kCuts; ++i) {
        adjust.m_dSideA[i] = k.m_dBittingA[i];
        adjust.m_dSideB[i] = k.m_dBittingB[i];
    }
    if (adjust.DoModal() != vm::IDOK)
        return;
    for (size_t i = 0; i < CCodeAdjustDlg::kCuts; ++i) {
        k.m_dBittingA[i] = adjust.m_dSideA[i];
        k.m_dBittingB[i] = k.m_nSideMode == 2 ? adjust.m_dSideA[i] : adjust.m_dSideB[i];
    }
    // A depth between the table's steps has no text in the bitting edit;
    // whole ones are shown there, and the key cuts what it shows.
    EnableItem(IDC_BITTING, !adjust.m_bFraction);
    if (!adjust.m_bFraction && m_bittingEdit) {
        const QString text = k.BittingText();
        const vm::MaskModel& mask = m_bittingEdit->Model();
        QString entered;
        for (int i = 0; i < mask.Count() && i < text.size(); ++i)
            if (mask.IsInput(i))
                entered += text.at(i);
        m_bittingEdit->SetEnteredData(entered, true);
    }
    update();
}

void CDatabaseDlg::OnPreview()
{
    CKey* key = CurrentKey();
    if (!key)
        return;
    using vm::ReadSite;
    namespace setting = vm::setting;
    CKeyPreviewDlg preview(this);
    preview.m_dPassStep = vm::ReadSettingMm(setting::PitchMm, ReadSite::CurrentKey);
    preview.m_dCutterDiameter = vm::ReadSettingMm(setting::EndMillDiameter, ReadSite::CurrentKey);
    const bool shoulderDouble = key->m_nType == CKey::TypeBitDouble && key->m_nAlignment == 0;
    preview.m_bCutTip = shoulderDouble ? vm::ReadSettingInt(setting::CutLength, ReadSite::CurrentKey) : 0;
    preview.m_pKey = key;
    preview.m_nTransmit = 0;
    preview.DoModal();
    update();
}

void CDatabaseDlg::OnMemo()
{
    const CKey* key = CurrentKey();
    if (!key || (key->m_strMemoPicture.isEmpty() && key->m_strRemark.isEmpty() && key->m_strNotice.isEmpty()))
        return;
    CImageViewerDlg dlg(this);
    const QString name = PictureFileName(key->m_strMemoPicture);
    if (!name.isEmpty())
        dlg.m_strImagePath = vm::ResolveDataFolder(m_programFolder, QStringLiteral("imgs")) + name
                           + QStringLiteral(".bmp");
    dlg.m_strText = key->m_strRemark;
    if (!key->m_strNotice.isEmpty())
        dlg.m_strText += QStringLiteral("\r\n") + vm::LoadStringOr(169, QStringLiteral("备注")) + QStringLiteral("\r\n")
                       + key->m_strNotice;
    dlg.DoModal();
}

void CDatabaseDlg::OnBittingFromCode()
{
    CKey* key = CurrentKey();
    if (!key)
        return;
    // The handheld's string table has its own numbers for the two texts.
    const bool handheld = vm::IsHandheld();
    CInputDialog dlg(this);
    dlg.m_strPrompt = handheld ? vm::LoadStringOr(229, QStringLiteral("Input Code.")) : vm::LoadStringOr(247, QStringLiteral("输入密码"));
    if (dlg.DoModal() != vm::IDOK)
        return;
    const QString bitting = key->KeyCodeBitting(dlg.m_strValue);
    if (bitting.isEmpty()) {
        vm::AppMessageBox(handheld ? vm::LoadStringOr(230, QStringLiteral("The input code is not valid."))
                                   : vm::LoadStringOr(248, QStringLiteral("所输入密码无效")),
                          vm::MB_OK, this);
        return;
    }
    ShowBitting(bitting);
}

// A bitting set from outside the entry: the key takes what the entry then
// shows, every cut of it, so that what is cut is what is shown.
void CDatabaseDlg::ShowBitting(const QString& text)
{
    SetItemText(IDC_BITTING, text);
    m_strBitting = ItemText(IDC_BITTING);
    if (CKey* key = CurrentKey())
        key->SetCode(m_strBitting);
    update();
}

void CDatabaseDlg::OnHideKeyPage()
{
    for (int id : kKeyPageControls)
        ShowItem(id, false);
    if (!m_bKeyPageHidden)
        if (QWidget* area = item(IDC_PICTURE))
            area->resize(area->width(), area->height() + kKeyPageGrowth);
    SetChecked(IDC_HIDE_KEY_PAGE, 1);
    SetChecked(IDC_SHOW_KEY_PAGE, 0);
    m_bKeyPageHidden = true;
    update();
}

void CDatabaseDlg::OnShowKeyPage()
{
    for (int id : kKeyPageControls)
        ShowItem(id, true);
    if (m_bKeyPageHidden)
        if (QWidget* area = item(IDC_PICTURE))
            area->resize(area->width(), area->height() - kKeyPageGrowth);
    SetChecked(IDC_SHOW_KEY_PAGE, 1);
    SetChecked(IDC_HIDE_KEY_PAGE, 0);
    m_bKeyPageHidden = false;
    UpdateKeypad(0);
    update();
}

void CDatabaseDlg::OnReferencePicture()
{
    CKeyRefPictureDlg dlg(CurrentKey(), this);
    dlg.DoModal();
}

// Keeps a dimple key's keypad in step with the caret, whose cut the keypad
// buttons cannot follow on their own.
void CDatabaseDlg::OnDimpleKeypadTimer()
{
    const CKey* key = CurrentKey();
    auto* edit = qobject_cast<QLineEdit*>(item(IDC_BITTING));
    if (!key || !edit || key->m_nType != CKey::TypeDimple)
        return;
    const int cut = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    if (cut >= m_strBitting.size())
        return;
    for (int i = 0; i < kDigits; ++i) {
        const int id = IDC_DIGIT1 + i;
        const QString caption = LabelText(key->GetDepthLabel(cut, i));
        if (ItemText(id) != caption)
            SetItemText(id, caption);
        const bool usable = key->IsDepthDefined(cut, i);
        if (IsItemEnabled(id) != usable)
            EnableItem(id, usable);
        ShowItem(id, usable);
    }
}

// The decode reader left the machine's answer: it becomes the bitting of the
// key it was asked for. The timer fires once, whatever comes of it; an
// answer for a key that is no longer open is dropped.
void CDatabaseDlg::OnDecodeReplyTimer()
{
    KillTimer(3);
    const std::optional<DecodeReplyText::Reply> reply = DecodeReply.Take();
    // The wait ends with the answer, unless a newer request's reader still listens.
    if (!(reply && reply->outcome == DecodeOutcome::Abandoned && DecodeReaderActive.load()))
        m_decodeWait.reset();
    CKey* key = CurrentKey();
    if (!reply || !key || reply->keyToken != m_db->KeyToken())
        return;
    switch (reply->outcome) {
    case DecodeOutcome::Bitting: break;
    case DecodeOutcome::Abandoned:
        // Stopped for a newer request, whose reader now listens: it answers instead.
        if (!DecodeReaderActive.load())
            RestoreBittingAfterDecode();
        return;
    case DecodeOutcome::NoAnswer:
    case DecodeOutcome::NotABitting:
        RestoreBittingAfterDecode();
        vm::AppMessageBox(vm::DecodeFailureText(reply->outcome), vm::MB_OK | vm::MB_ICONWARNING, this);
        return;
    }
    m_bDecoding = false;
    const QString previous = m_strBitting;
    UpdateData(true);
    m_strBitting = vm::IsHandheld() ? reply->bitting : key->ConvertDecodedCode(reply->bitting);
    const QString shown = m_strBitting;
    UpdateData(false);
    ApplyBittingChange(previous);
    const QString heading = vm::IsHandheld() ? vm::LoadStringOr(217, QStringLiteral("The source key was read as below."))
                                             : vm::LoadStringOr(214, QStringLiteral("原钥匙判读为"));
    vm::AppMessageBox(heading + QStringLiteral("\n\n") + shown, vm::MB_OK, this);
}

void CDatabaseDlg::PaintPictureArea(QPainter& painter)
{
    const QRect area = PictureArea();
    if (area.isEmpty())
        return;
    painter.fillRect(area, Qt::white);
    QRect r = area.adjusted(8, -2, -8, 2);

    CKey* key = CurrentKey();
    if (key && key->m_nType != 10) {
        const CutterSettings cutter = ReadCutterSettings(*key);
        CInterfaceDC dc(&painter);
        dc.m_dScale = 11.0;
        dc.m_dCutterDiameter = cutter.diameter;
        dc.m_dPassStep = cutter.passStep;
        dc.m_bCutTip = cutter.cutTip != 0;
        dc.m_bShowCutPath = m_bShowCutPath;
        r.translate(0, 14);
        painter.save();
        painter.setClipRect(r);
        // Drawn as a system file: the drawing leaves out what only the
        // operator's own keys show.
        const int32_t systemFile = key->m_bSystemFile;
        key->m_bSystemFile = 1;
        key->Draw(dc, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
        key->m_bSystemFile = systemFile;
        dc.Detach();
        painter.restore();
    } else {
        painter.save();
        painter.setPen(QColor(0xC4, 0xC4, 0xC4));
        painter.setFont(vm::GuiFont(60));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("X"));
        painter.restore();
    }

    const QImage logo = vm::LoadPicture(287);
    if (!logo.isNull()) {
        const bool left = key && key->m_nAlignment == 1 && !m_bKeyPageHidden;
        const int x = left ? area.left() + 32 : area.left() + area.width() - 32 - logo.width();
        const int y = area.top() + area.height() - 24 - logo.height();
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(x, y, logo);
        painter.restore();
    }

    if (DecodeReaderActive.load()) {
        painter.save();
        painter.setPen(Qt::black);
        painter.setFont(vm::GuiFont(11));
        const QRect line(area.left(), area.top(), area.width(), area.height() - 4);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                         vm::LoadStringOr(215, QStringLiteral("请等待齿号判读")));
        painter.restore();
    }
}

void CDatabaseDlg::OnLButtonDown(const QPoint& clientPos)
{
    if (!PictureArea().adjusted(4, 4, -4, -4).contains(clientPos))
        return;
    if (!CutPathClickCount().Click())
        return;
    m_bShowCutPath = true;
    CutPathClickCount().Restart(kCutPathRestart);
    update();
}
