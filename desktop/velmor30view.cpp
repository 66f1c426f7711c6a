/*
 * Builds the launcher form. The constructor binds every command number to a handler, data exchange
 * binds the thirteen buttons, and OnInitialUpdate styles them, runs key-data recovery when needed,
 * posts the first-start questions, checks for updates and picks the synchronisation software for
 * this system. The update flags and the chosen software decide which deployment buttons show and
 * which notices paintEvent draws. The key database runs modally through RunKeyDatabase, which
 * keeps a stack of open instances so that commands from a key database's menu reach the innermost
 * one.
 */
#include "desktop/velmor30view.h"

#include "framework/messagetexts.h"
#include "deploy/keydatarecovery.h"
#include "deploy/syncinstaller.h"
#include "deploy/updatecheck.h"
#include "framework/dataexchange.h"
#include "framework/fonts.h"
#include "framework/messagebox.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "services/desktopservices.h"
#include "desktop/mainframe.h"
#include "desktop/velmor30app.h"
#include "desktop/velmor30doc.h"
#include "browser/databasedlg.h"
#include "widgets/cebuttonst.h"
#include "widgets/systeminfo.h"
#include "machine/dialogs/favoriteblankmaker.h"
#include "machine/dialogs/initialsetupdlg.h"
#include "machine/link/machinesettings.h"
#include "platform/connectivity.h"
#include "platform/programfolder.h"
#include "widgets/videopage.h"

#include <QPainter>

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kMachining = QStringLiteral("MACHINING");

// One icon per button, index for index with kButtons; OnInitialUpdate reads both arrays with the
// same i.
constexpr int kIcons[13] = {224, 229, 227, 230, 235, 128, 237, 334, 329, 238, 331, 337, 336};
constexpr int kBackgroundBitmap = 288;
constexpr int kMakerWeb = 207;
constexpr int kAskHandheldConnected = 231;
constexpr int kAskEraseSdCard = 241;
constexpr int kActiveSyncNotice = 242;
constexpr int kDeviceCenterNotice = 243;
// System codes up to this one get the older synchronisation software, higher codes the newer; see
// ChooseSyncSoftware.
constexpr int kLastActiveSyncCode = 15;
// The key database's own command for the favourite blank makers.
constexpr int kDatabaseFavoriteBlankMaker = 32899;

const QColor kButtonFace(48, 48, 48);
const QColor kButtonActive(87, 92, 254);
const QColor kLegalText(196, 196, 196);
const QColor kNoticeRed(255, 64, 0);
const QColor kNoticeBlue(0, 128, 255);

constexpr char kProductsPage[] = "https://www.velmor.example/products/";

} // namespace

CVelmor30View::CVelmor30View(CMainFrame* frame) : vm::Dialog(IDD, frame)
{
    // A form inside its frame, not a window of its own.
    setParent(frame, Qt::Widget);
    setObjectName(QStringLiteral("CVelmor30View"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Read before ApplySyncSoftware first appends a suffix to this caption.
    m_strInstallCaption = ItemText(ID_INSTALL_SYNC);

    OnCommand(ID_KEY_DATABASE, [this] { OnKeyDatabase(); });
    OnCommand(ID_OPEN_KEY_FROM_DOCUMENT, [this] { OnOpenKeyFromDocument(); });
    OnCommand(ID_CUSTOMER_BOOK, [this] {
        // When MakeDialog yields no dialog the command does nothing; the same holds for every
        // dialog command below.
        auto dialog = vm::MakeDialog(vm::DesktopServices::Current().customerBook, this);
        if (dialog)
            Run(*dialog);
    });
    OnCommand(ID_COMPATIBILITY, [this] {
        auto dialog = vm::MakeDialog(vm::DesktopServices::Current().compatibilityGroups, this);
        if (dialog)
            Run(*dialog);
    });
    OnCommand(ID_TRANSPONDER_TABLE, [this] {
        auto dialog = vm::MakeDialog(vm::DesktopServices::Current().contentsViewer, this,
                                     vm::ProgramFile(QStringLiteral("transponder.csv")),
                                     vm::msg::Text(vm::msg::kImmobilizerTable));
        if (dialog)
            Run(*dialog);
    });
    OnCommand(ID_INSTACODE_TABLE, [this] {
        auto dialog = vm::MakeDialog(vm::DesktopServices::Current().contentsViewer, this,
                                     vm::ProgramFile(QStringLiteral("instacode_repre.csv")),
                                     vm::msg::Text(vm::msg::kInstacodeTable));
        if (dialog)
            Run(*dialog);
    });
    // The form's exit button and the menu's exit command both end the program with code 0 after
    // the current event.
    OnCommand(ID_EXIT_BUTTON, [] { CVelmor30App::PostQuitMessage(0); });
    OnCommand(ID_EXIT, [] { CVelmor30App::PostQuitMessage(0); });
    // An empty lambda still counts as a handler, so the command is taken here and stops routing
    // without doing anything.
    OnCommand(ID_MEMO, [] {});
    OnCommand(ID_VIDEO, [this] { vm::OpenVideoPage(vm::ProgramFile(QStringLiteral("movie/movie.html")), this); });
    OnCommand(ID_PRODUCTS, [this] { OnProducts(); });
    OnCommand(ID_MAKER_WEB, [] { vm::Launcher::Current().OpenDocument(vm::LoadString(kMakerWeb)); });
    OnCommand(ID_HANDHELD_UPDATE, [this] {
        // Any answer but Yes leaves before a dialog is made.
        if (vm::AppMessageBox(kAskHandheldConnected, vm::MB_YESNO, this) != vm::IDYES)
            return;
        auto dialog = vm::MakeDialog(vm::DesktopServices::Current().mobileDeviceUpgrade, this, 0);
        if (dialog)
            RunDeployment(*dialog);
    });
    OnCommand(ID_SDCARD_UPDATE, [this] {
        // One SD-card dialog serves update and erase; the flag is false here and true for
        // ID_SDCARD_ERASE.
        auto dialog = vm::MakeDialog(vm::DesktopServices::Current().sdMemoryUpgrade, this, false);
        if (dialog)
            RunDeployment(*dialog);
    });
    OnCommand(ID_HANDHELD_INSTALL, [this] {
        auto dialog = vm::MakeDialog(vm::DesktopServices::Current().installToMobileDevice, this);
        if (dialog)
            RunDeployment(*dialog);
    });
    OnCommand(ID_SDCARD_ERASE, [this] {
        if (vm::AppMessageBox(kAskEraseSdCard, vm::MB_YESNO, this) != vm::IDYES)
            return;
        auto dialog = vm::MakeDialog(vm::DesktopServices::Current().sdMemoryUpgrade, this, true);
        if (dialog)
            RunDeployment(*dialog);
    });
    OnCommand(ID_INSTALL_SYNC, [this] { OnInstallSyncSoftware(); });
    OnCommand(ID_INSTALL_SYNC_MENU, [this] { OnInstallSyncSoftware(); });
    OnCommand(ID_SYNC_INSTALLED, [this] { OnSyncInstalled(); });
    OnCommand(ID_RECOVER_KEY_DATA, [this] { OnRecoverKeyData(); });
    OnCommand(ID_MACHINE_SETUP, [this] { vm::RunInitialSetup(this); });
    OnCommand(ID_TOGGLE_VOICE, [this] { OnToggleVoice(); });
    // The check mark follows ENABLE_VOICE, which counts as 1 (checked) when absent; any non-zero
    // value shows checked.
    OnUpdateCommand(ID_TOGGLE_VOICE, [](vm::CmdUI& ui) {
        ui.SetCheck(vm::Profile::App().GetInt(kMachining, QStringLiteral("ENABLE_VOICE"), 1) != 0 ? 1 : 0);
    });
    OnCommand(ID_FAVORITE_BLANK_MAKER, [this] { OnFavoriteBlankMaker(); });
    OnCommand(ID_LANGUAGE, [this] { RunLanguageSelection(); });
}

CVelmor30Doc* CVelmor30View::GetDocument() const
{
    // The parent is the frame set in the constructor; a parent that is not a CMainFrame gives no
    // document.
    auto* frame = qobject_cast<CMainFrame*>(parentWidget());
    return frame ? frame->GetActiveDocument() : nullptr;
}

CCeButtonST* CVelmor30View::Button(int id) const { return itemAs<CCeButtonST>(id); }

void CVelmor30View::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    // m_buttons[i] is bound to the control kButtons[i]; both arrays hold 13 entries.
    for (int i = 0; i < 13; ++i)
        vm::DDX_Control(dx, kButtons[i], m_buttons[i]);
}

void CVelmor30View::OnInitialUpdate()
{
    // On later calls, for a new document, the form is already built, so only UpdateData(false)
    // runs.
    if (IsInitialized())
        UpdateData(false);
    else
        EnsureInitialized();

    vm::Profile& profile = vm::Profile::App();
    // An empty or missing Language entry means no language has been chosen, so that question is
    // asked.
    const bool askLanguage = profile.GetString(kGeneral, QStringLiteral("Language"), QString()).isEmpty();

    for (int i = 0; i < 13; ++i) {
        CCeButtonST* b = m_buttons[i];
        // A button missing from the form is skipped.
        if (!b)
            continue;
        b->setFont(font());
        b->SetIcon(vm::LoadIcon(kIcons[i]), 32, 32);
        b->SetInactiveBgColor(kButtonFace);
        b->SetFocusBgColor(kButtonFace);
        b->SetActiveBgColor(kButtonActive);
    }

    // Without the key data the recovery comes first, before any prompt.
    if (vm::KeyDataMissing(vm::ProgramFolder()))
        OnRecoverKeyData();

    const QString port = profile.GetString(kMachining, QStringLiteral("PORT"), QString());
    const int model = profile.GetInt(kMachining, QStringLiteral("MODEL"), vm::ModelK3);
    // A missing MODEL counts as ModelK3, so setup is then asked only when no port is stored.
    const bool askSetup = port.isEmpty() || model == vm::ModelNone;
    const CVelmor30App* app = CVelmor30App::Current();
    // Presets from the command line make the key database open at start.
    const bool openKeyDatabase = app && app->HasKeyPresets();
    // Posted, not run here, so the questions come after this set-up returns; the flags are copied
    // into the closure, and nothing is posted when no question is needed.
    if (askLanguage || askSetup || openKeyDatabase)
        Post([askLanguage, askSetup, openKeyDatabase](vm::CommandTarget& target) {
            static_cast<CVelmor30View&>(target).AskFirstStartQuestions(askLanguage, askSetup, openKeyDatabase);
        });

    // Both steps run before the posted questions do, since those wait for the event loop.
    CheckForUpdates();
    ApplySyncSoftware(SystemInfo().GetOSCode());
}

// After the form is up, and each question once the one before is answered:
// a dialog posted while another is open would open on top of it and be
// answered first. A language chosen restarts the program, which asks the
// rest itself.
void CVelmor30View::AskFirstStartQuestions(bool language, bool setup, bool keyDatabase)
{
    // A chosen language (IDOK) ends the questions; a cancelled or unavailable dialog goes on to
    // setup.
    if (language && RunLanguageSelection() == vm::IDOK)
        return;
    // SendCommand returns only once the handler has, so the key database command below follows
    // only after setup's handler is finished.
    if (setup)
        SendCommand(ID_MACHINE_SETUP);
    if (keyDatabase)
        SendCommand(ID_KEY_DATABASE);
}

int CVelmor30View::RunLanguageSelection()
{
    auto dialog = vm::MakeDialog(vm::DesktopServices::Current().languageSelect, this);
    // With no language dialog this reports IDCANCEL, so the caller goes on to the other questions.
    return dialog ? Run(*dialog) : vm::IDCANCEL;
}

void CVelmor30View::CheckForUpdates()
{
    const vm::UpdateCheck check = vm::CheckForUpdates(GetUpdateFolder());
    // Stored for ApplySyncSoftware, OnSyncInstalled and paintEvent, which decide the update button
    // and the notices from them.
    m_bHandheldUpdate = check.handheldUpdate;
    m_bSDCardUpdate = check.sdCardUpdate;
    vm::ApplyUpdateCheck(check, *this);
}

CVelmor30View::SyncSoftware CVelmor30View::ChooseSyncSoftware(int osCode)
{
    // Example: code 16 is above kLastActiveSyncCode (15) and gets the newer software's caption,
    // key and notice; 15 or lower gets the older.
    if (osCode > kLastActiveSyncCode)
        return {QStringLiteral("\n\"Windows Mobile\nDevice Center\""),
                QStringLiteral("SOFTWARE\\Microsoft\\Windows Mobile Device Center"), kDeviceCenterNotice};
    return {QStringLiteral(" \"ActiveSync\""), QStringLiteral("SOFTWARE\\Microsoft\\ActiveSync\\"),
            kActiveSyncNotice};
}

void CVelmor30View::ApplySyncSoftware(int osCode)
{
    m_nOsCode = osCode;
    const SyncSoftware sync = ChooseSyncSoftware(osCode);
    // From the template's caption each time, so a new document does not add
    // the name a second time.
    SetItemText(ID_INSTALL_SYNC, m_strInstallCaption + sync.captionSuffix);
    // When no check for installed software is provided, the software is taken as installed.
    const auto& installed = vm::DesktopServices::Current().syncSoftwareInstalled;
    // Installed: the install-to-handheld button shows, the update button only with a waiting
    // handheld update, and the install-software button hides; missing: only the install-software
    // button shows.
    if (!installed || installed(sync.systemKey)) {
        ShowItem(ID_HANDHELD_INSTALL, true);
        ShowItem(ID_HANDHELD_UPDATE, m_bHandheldUpdate);
        ShowItem(ID_INSTALL_SYNC, false);
    } else {
        ShowItem(ID_HANDHELD_INSTALL, false);
        ShowItem(ID_HANDHELD_UPDATE, false);
        ShowItem(ID_INSTALL_SYNC, true);
    }
    // Repaint, since the notices paintEvent draws depend on the install-software button's
    // visibility.
    update();
}

// Same visibility as the installed branch of ApplySyncSoftware, without checking the system again.
void CVelmor30View::OnSyncInstalled()
{
    ShowItem(ID_HANDHELD_INSTALL, true);
    ShowItem(ID_HANDHELD_UPDATE, m_bHandheldUpdate);
    ShowItem(ID_INSTALL_SYNC, false);
    update();
}

int CVelmor30View::Run(QDialog& dialog) { return vm::DialogRunner::Current().Run(dialog); }

void CVelmor30View::RunDeployment(QDialog& dialog)
{
    // The update check runs again after the dialog closes, so the flags, buttons and notices
    // follow what the deployment left.
    Run(dialog);
    CheckForUpdates();
}

CDatabaseDlg* CVelmor30View::ActiveKeyDatabase() const
{
    // Scans from the back, the most recently opened; entries whose dialog is gone read null
    // through QPointer and are passed over.
    for (auto it = m_keyDatabases.rbegin(); it != m_keyDatabases.rend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

int CVelmor30View::RunKeyDatabase(bool fromDocument)
{
    CDatabaseDlg dialog(this);
    // Maker, model and code bitting go to every key database; the key file and its bitting only to
    // one not opened from the document.
    if (const CVelmor30App* app = CVelmor30App::Current()) {
        dialog.m_strPresetMaker = app->m_strPresetMaker;
        dialog.m_strPresetModel = app->m_strPresetModel;
        dialog.m_strPresetCodeBitting = app->m_strPresetBitting;
        if (!fromDocument && !app->m_strPresetKeyFile.isEmpty()) {
            dialog.m_strPresetKeyPath = app->m_strPresetKeyFile;
            dialog.m_strPresetBitting = app->m_strPresetBitting;
        }
    }
    // Opened from the document, its key path and bitting replace any preset ones.
    if (fromDocument)
        if (const CVelmor30Doc* doc = GetDocument()) {
            dialog.m_strPresetKeyPath = doc->m_strKeyPath;
            dialog.m_strPresetBitting = doc->m_strBitting;
        }
    // Saved and put back after the dialog closes, so after a nested run DatabaseDlg again gives
    // the outer key database and never a dialog that has left scope.
    CDatabaseDlg* const previous = m_pDatabaseDlg;
    if (!fromDocument)
        m_pDatabaseDlg = &dialog;
    // Pushed before DoModal and popped after, so the stack matches the key databases open while
    // this one runs.
    m_keyDatabases.emplace_back(&dialog);
    const int result = dialog.DoModal();
    m_keyDatabases.pop_back();
    m_pDatabaseDlg = previous;
    return result;
}

void CVelmor30View::OnKeyDatabase()
{
    // The launcher stays hidden while the key database is open; clearing the presets afterwards
    // keeps a later opening from reusing them.
    hide();
    RunKeyDatabase(false);
    if (CVelmor30App* app = CVelmor30App::Current())
        app->ClearPresets();
    show();
}

void CVelmor30View::OnOpenKeyFromDocument() { RunKeyDatabase(true); }

void CVelmor30View::OnFavoriteBlankMaker()
{
    // The command comes from the menu of the key database on top; a key
    // database opened from the customer book may lie over the one of 1105.
    if (CDatabaseDlg* database = ActiveKeyDatabase())
        database->OnCmdMsg(kDatabaseFavoriteBlankMaker);
    else
        vm::RunFavoriteBlankMaker(this);
}

void CVelmor30View::OnToggleVoice()
{
    vm::Profile& profile = vm::Profile::App();
    const int voice = profile.GetInt(kMachining, QStringLiteral("ENABLE_VOICE"), 1);
    // Flips the stored value: 0 becomes 1, any non-zero value becomes 0; the menu's check mark
    // follows on its next update.
    profile.WriteInt(kMachining, QStringLiteral("ENABLE_VOICE"), voice == 0 ? 1 : 0);
}

void CVelmor30View::OnInstallSyncSoftware()
{
    // The program ends so that the installer can run, unless the installer
    // failed its check and nothing was opened.
    if (vm::OpenSyncSoftwareInstaller(vm::ProgramFolder(), SystemInfo().GetOSCode(), vm::RunsUnderWow64()))
        CVelmor30App::PostQuitMessage(0);
}

void CVelmor30View::OnRecoverKeyData() { RecoverKeyData(vm::ProgramFolder()); }

void CVelmor30View::OnProducts()
{
    // The online page when connected, otherwise the copy in the program folder.
    vm::Launcher::Current().OpenDocument(vm::InternetConnected() ? QString::fromLatin1(kProductsPage)
                                                                 : vm::ProgramFile(QStringLiteral("products/products.htm")));
}

QColor CVelmor30View::BackgroundRow(int row, int height)
{
    // Integer gradient from (0,128,160) at row 0 toward (16,16,16) at row height; for height 200,
    // row 100 gives (8,72,88). Height must be above zero; paintEvent's loop never calls it for
    // zero.
    return QColor(16 * row / height, 128 - 112 * row / height, 160 - 144 * row / height);
}

void CVelmor30View::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect client = rect();
    const int h = client.height();
    // One strip one pixel high per row, each coloured by BackgroundRow.
    for (int i = 0; i < h; ++i)
        p.fillRect(QRect(client.left(), client.top() + i, client.width(), 1), BackgroundRow(i, h));

    p.setFont(vm::GuiFont(12));
    p.setPen(kLegalText);
    // The legal notice sits in the bottom 45 pixels, right-aligned with 8 pixels free on the
    // right.
    p.drawText(QRect(client.left(), client.bottom() + 1 - 45, client.width() - 8, 45), Qt::AlignRight | Qt::AlignTop,
               ItemText(IDC_LEGAL_NOTICE));

    // Merge paint (the destination ORed with the inverted picture): the
    // picture's black comes out white, its white leaves the background.
    const QImage picture = vm::LoadPicture(kBackgroundBitmap);
    if (!picture.isNull()) {
        p.save();
        p.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
        // Placed 8 pixels in from the left and 8 pixels above the bottom edge.
        p.drawImage(QPoint(client.left() + 8, client.bottom() + 1 - picture.height() - 8), picture);
        p.restore();
    }

    QRect notice = client.adjusted(8, 16, -8, -16);
    // Notices start at the install-to-handheld button's left edge when it exists, else 8 pixels
    // in.
    if (const QWidget* install = item(ID_HANDHELD_INSTALL))
        notice.setLeft(install->geometry().left());
    p.setPen(kNoticeRed);
    if (m_bSDCardUpdate)
        p.drawText(notice, Qt::AlignLeft | Qt::AlignTop, vm::LoadString(vm::UpdateCheck::kSdCardNotice));
    // The second line drops 16 pixels when the install-software button is hidden and 18 when it
    // shows; the handheld notice needs a waiting update, the install notice only the visible
    // button.
    if (!IsItemShown(ID_INSTALL_SYNC)) {
        notice.translate(0, 16);
        if (m_bHandheldUpdate)
            p.drawText(notice, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, vm::LoadString(vm::UpdateCheck::kHandheldNotice));
    } else {
        p.setPen(kNoticeBlue);
        notice.translate(0, 18);
        p.drawText(notice, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   vm::LoadString(ChooseSyncSoftware(m_nOsCode).notice));
    }
}
