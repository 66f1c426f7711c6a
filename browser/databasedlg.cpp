/*
 * Shows and drives a key database in a dialog. The constructor builds a vm::KeyDatabase from the
 * installation paths and loads its texts. It then takes over the two tree controls, whose signals
 * become SendNotify notifications. BindDatabase turns the database's signals into view updates,
 * and BindHandlers registers the command and notification handlers, shared ones first and then
 * either the handheld or the desktop set. OnInitDialog fills the tree, applies the presets and
 * starts timer 1. Painting and left clicks on the client area arrive through eventFilter, and the
 * destructor saves the window placement.
 */
#include "browser/databasedlg.h"

#include "framework/dataexchange.h"
#include "framework/fonts.h"
#include "framework/menu.h"
#include "framework/messagebox.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "browser/advancedkeyinfopane.h"
#include "keydb/keyfolders.h"
#include "keydb/keylookup.h"
#include "browser/keytreeview.h"
#include "machine/jobs/cutdatacommand.h"
#include "widgets/cebuttonst.h"
#include "widgets/maskededit.h"
#include "widgets/xpbutton.h"
#include "keyeditor/keydescriptionpage5.h"
#include "keyeditor/keyeditflows.h"
#include "keymodel/key.h"
#include "machine/dialogs/clampcommands.h"
#include "machine/dialogs/decodewaitwindow.h"
#include "machine/link/machinesettings.h"
#include "machine/link/transmit.h"
#include "machine/dialogs/comportmenu.h"
#include "machine/dialogs/favoriteblankmaker.h"
#include "platform/cnumber.h"
#include "platform/installationpaths.h"
#include "platform/edition.h"
#include "records/crmdlg.h"
#include "widgets/videopage.h"

#include <QBitmap>
#include <QCheckBox>
#include <QEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <utility>

using vm::CmdUI;
using vm::KeyDatabase;
using vm::Notify;

namespace {

// String resource that OnVisitWebSite hands to the launcher as the document to open.
constexpr int kMakerWebSite = 207;

// The 28 owner-drawn buttons.
constexpr int kButtons[] = {CDatabaseDlg::IDC_DIGIT1, CDatabaseDlg::IDC_DIGIT2, CDatabaseDlg::IDC_DIGIT3,
                            CDatabaseDlg::IDC_DIGIT4, CDatabaseDlg::IDC_DIGIT5, CDatabaseDlg::IDC_DIGIT6,
                            CDatabaseDlg::IDC_DIGIT7, CDatabaseDlg::IDC_DIGIT8, CDatabaseDlg::IDC_DIGIT9,
                            CDatabaseDlg::IDC_CARET_LEFT, CDatabaseDlg::IDC_CARET_RIGHT, CDatabaseDlg::IDC_RESET,
                            CDatabaseDlg::IDC_MEMO, CDatabaseDlg::IDC_NEW_KEY, CDatabaseDlg::IDC_FINE_ADJUST,
                            CDatabaseDlg::IDC_START_CUT, CDatabaseDlg::IDC_PREVIEW, CDatabaseDlg::IDC_SAVE_RECORD,
                            CDatabaseDlg::IDC_JUMP1, CDatabaseDlg::IDC_JUMP2, CDatabaseDlg::IDC_JUMP3,
                            CDatabaseDlg::IDC_JUMP4, CDatabaseDlg::IDC_JUMP5, CDatabaseDlg::IDC_JUMP6,
                            CDatabaseDlg::IDC_JUMP_ALL, CDatabaseDlg::IDC_DECODE, CDatabaseDlg::IDC_SAVE_TO_SD,
                            CDatabaseDlg::IDC_BITTING_FROM_CODE};

// A caption of the key editor's last page (dialog 196), which names the
// turning directions in the build's language; without its colon.
QString EditorCaption(int control, const QString& fallback)
{
    // The captions come from the key editor's page template. A missing template, a missing
    // control, or null or empty text each falls back to the caller's default.
    const vm::DialogTemplate* page = vm::FindDialogTemplate(CKeyDescriptionPage5::IDD);
    const vm::ControlTemplate* c = page ? page->Find(control) : nullptr;
    if (!c || !c->text || !*c->text)
        return fallback;
    QString text = QString::fromUtf8(c->text).trimmed();
    // Removes at most one trailing colon, ASCII or fullwidth U+FF1A, so "Rotation:" becomes
    // "Rotation".
    if (text.endsWith(u':') || text.endsWith(u'\uFF1A'))
        text.chop(1);
    return text;
}

} // namespace

// m_mainWindow is the parent's top-level window. OnInitDialog hides it on the desktop, and the
// destructor shows it again.
CDatabaseDlg::CDatabaseDlg(QWidget* parent, const QString& programFolder)
    : vm::Dialog(131, parent),
      m_mainWindow(parent ? parent->window() : nullptr)
{
    // An empty programFolder means the running program's folder. m_programFolder keeps the
    // resolved folder for the video page and the key lookup table.
    const vm::InstallationPaths installation =
        programFolder.isEmpty() ? vm::InstallationPaths::OfRunningProgram() : vm::InstallationPaths(programFolder);
    m_programFolder = installation.ProgramFolder();
    // m_db must exist before anything below, since every later step and handler dereferences it
    // without a check.
    m_db = std::make_unique<KeyDatabase>(installation, vm::Profile::App());

    // Each text is passed its own default as the fallback, so a field keeps the default that
    // KeyInfoTexts or KeyCommandTexts gives it when the resource yields nothing.
    vm::KeyInfoTexts info;
    info.type = vm::LoadStringOr(162, info.type);
    info.cuts = vm::LoadStringOr(163, info.cuts);
    info.alignment = vm::LoadStringOr(164, info.alignment);
    info.depths = vm::LoadStringOr(165, info.depths);
    info.ignition = vm::LoadStringOr(166, info.ignition);
    info.door = vm::LoadStringOr(167, info.door);
    info.trunk = vm::LoadStringOr(168, info.trunk);
    info.shoulder = vm::LoadStringOr(176, info.shoulder);
    info.tip = vm::LoadStringOr(177, info.tip);
    // The three rotation captions are read from the editor page's controls through EditorCaption,
    // not from string resources.
    info.rotation = EditorCaption(CKeyDescriptionPage5::IDC_ROTATION_LABEL, info.rotation);
    info.clockwise = EditorCaption(CKeyDescriptionPage5::IDC_CLOCKWISE, info.clockwise);
    info.counterClockwise = EditorCaption(CKeyDescriptionPage5::IDC_COUNTER_CLOCKWISE, info.counterClockwise);
    vm::KeyCommandTexts commands;
    commands.enterKeyName = vm::LoadStringOr(152, commands.enterKeyName);
    commands.enterFolderName = vm::LoadStringOr(155, commands.enterFolderName);
    commands.folderNotEmpty = vm::LoadStringOr(156, commands.folderNotEmpty);
    commands.willBeDeleted = vm::LoadStringOr(185, commands.willBeDeleted);
    commands.wrongPassword = vm::LoadStringOr(150, commands.wrongPassword);
    commands.wrongPasswordCaption = vm::LoadStringOr(151, commands.wrongPasswordCaption);
    commands.note = vm::LoadStringOr(169, commands.note);
    m_db->SetTexts(info, commands);
    // The dialog, through its private vm::KeyOpenPrompts base, answers the database's password and
    // notice prompts. The destructor detaches it with nullptr.
    m_db->SetOpenPrompts(this);

    // SubclassItem can yield null, so each use of either tree view below and later is guarded.
    m_keyTree = SubclassItem<vm::KeyTreeView>(IDC_KEY_TREE);
    m_searchTree = SubclassItem<vm::KeyTreeView>(IDC_SEARCH_TREE);
    if (m_keyTree) {
        m_keyTree->SetModel(&m_db->Tree(KeyDatabase::KeyTreeId).Model());
        // Tree signals go through SendNotify so that the handlers OnNotify registers in
        // BindHandlers run for them. A key tree click is routed too, but its handler is empty.
        connect(m_keyTree, &vm::KeyTreeView::currentItemChanged, this,
                [this] { SendNotify(IDC_KEY_TREE, Notify::SelChange); });
        connect(m_keyTree, &QTreeView::clicked, this, [this] { SendNotify(IDC_KEY_TREE, Notify::Click); });
        // The request arrives in viewport coordinates and is mapped into the client area, which is
        // what OnContextMenu and ContextMenuAt expect.
        connect(m_keyTree, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { OnContextMenu(m_keyTree->viewport()->mapTo(Client(), pos)); });
    }
    if (m_searchTree) {
        m_searchTree->SetModel(&m_db->Tree(KeyDatabase::SearchTreeId).Model());
        connect(m_searchTree, &vm::KeyTreeView::currentItemChanged, this,
                [this] { SendNotify(IDC_SEARCH_TREE, Notify::SelChange); });
    }
    // The filter lets eventFilter paint the client area and receive its presses and resizes.
    if (Client())
        Client()->installEventFilter(this);
    // The database signals are bound before the command handlers. Both run before OnInitDialog
    // triggers any database activity.
    BindDatabase();
    BindHandlers();
}

CDatabaseDlg::~CDatabaseDlg()
{
    // Detached first, because m_db outlives this body until members are destroyed and must not
    // prompt through a dialog that is going away.
    m_db->SetOpenPrompts(nullptr);
    // What the class library's dialog did when its window went away.
    WritePlacement();
    // Shows the main window that OnInitDialog hid on the desktop.
    if (m_mainWindow)
        m_mainWindow->show();
}

void CDatabaseDlg::BindDatabase()
{
    KeyDatabase* db = m_db.get();
    // Any tree id other than KeyTreeId is taken as the search tree. This holds for every handler
    // here that picks a view.
    connect(db, &KeyDatabase::itemSelected, this, [this](int tree, QStandardItem* item) {
        vm::KeyTreeView* view = tree == KeyDatabase::KeyTreeId ? m_keyTree : m_searchTree;
        if (view)
            view->ShowCurrent(item);
    });
    connect(db, &KeyDatabase::scrollToTop, this, [this](int tree, QStandardItem* item) {
        vm::KeyTreeView* view = tree == KeyDatabase::KeyTreeId ? m_keyTree : m_searchTree;
        if (view && item)
            view->scrollTo(item->index(), QAbstractItemView::PositionAtTop);
    });
    // Keeps the two switch boxes and the two trees in step, so exactly one tree is visible: the
    // key tree when showAll is set, the search tree otherwise.
    connect(db, &KeyDatabase::treeSwitched, this, [this](bool showAll) {
        SetChecked(IDC_SHOW_ALL, showAll ? 1 : 0);
        SetChecked(IDC_MATCHING_KEYS, showAll ? 0 : 1);
        ShowItem(IDC_KEY_TREE, showAll);
        ShowItem(IDC_SEARCH_TREE, !showAll);
    });
    connect(db, &KeyDatabase::infoLineChanged, this, [this](const QString& text) {
        // The exchanged member is kept equal to the control, so a later data exchange does not
        // bring back an old line.
        m_strKeyInfo = text;
        SetItemText(IDC_KEY_INFO, text);
        if (vm::IsHandheld())
            FitHandheldInfoLine();
    });
    connect(db, &KeyDatabase::bittingChanged, this, [this](const QString& text) { ShowBitting(text); });
    connect(db, &KeyDatabase::redrawRequested, this, [this] { update(); });
    // Each opened key resets the bitting entry through SetupKeyPage.
    connect(db, &KeyDatabase::keyOpened, this, [this] {
        SetupKeyPage();
        // A key handed over opens once the tree holds it; its picture shows
        // when its item is selected too.
        if (!m_strHandedOverKey.isEmpty() && std::exchange(m_strHandedOverKey, QString()) == m_db->OpenKeyPath())
            PostCommand(ID_INPUT_BITTING);
    });
    // Qt stacks override cursors, so each busy signal needs a matching idle one or the wait cursor
    // stays.
    connect(db, &KeyDatabase::busyChanged, this, [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
    // An empty text clears the tree's fill notice when filling is done. Otherwise the filling text
    // shows the key count in place of its argument.
    connect(db, &KeyDatabase::fillProgress, this, [this](int tree, int keys, bool done) {
        vm::KeyTreeView* view = tree == KeyDatabase::KeyTreeId ? m_keyTree : m_searchTree;
        if (view)
            view->SetFillText(done ? QString() : m_db->Texts().filling.arg(keys));
    });
}

// Everything the dialog reacts to, in the order of its table: first what
// both editions share, then each edition's own numbers.
void CDatabaseDlg::BindHandlers()
{
    // The SelChange notifications are raised by the tree signals connected in the constructor.
    OnNotify(IDC_KEY_TREE, Notify::SelChange, [this] { OnSelchangedKeyTree(); });
    OnNotify(IDC_KEY_TREE, Notify::Click, [] {});
    // Ids 1020 to 1031 are contiguous: the nine digits, both carets and IDC_NEW_KEY, so all twelve
    // reach OnKeypad with their own id.
    OnCommandRange(IDC_DIGIT1, IDC_NEW_KEY, [this](int id) { OnKeypad(id); });
    OnCommand(IDC_FINE_ADJUST, [this] { OnCodeAdjust(); });
    OnCommand(IDC_START_CUT, [this] { OnCut(); });
    OnCommand(IDC_PREVIEW, [this] { OnPreview(); });
    // The masked edit reports typing through changed(), which OnItemReplaced
    // connects to OnChangeBitting; a text set from outside is no change.
    OnNotify(IDC_BITTING, Notify::Change, [] {});
    OnCommand(IDC_SAVE_RECORD, [this] { OnSaveToCustomerRecords(); });
    // Reset rebuilds the entry exactly as opening the key does.
    OnCommand(IDC_RESET, [this] { SetupKeyPage(); });
    OnCommand(IDC_MEMO, [this] { OnMemo(); });
    OnCommand(ID_EDIT_COPY, [this] { m_db->OnEditCopy(); });
    OnUpdateCommand(ID_EDIT_COPY, [this](CmdUI& ui) { ui.Enable(m_db->CanCopy()); });
    OnCommand(ID_EDIT_PASTE, [this] { m_db->OnEditPaste(); });
    OnUpdateCommand(ID_EDIT_PASTE, [this](CmdUI& ui) { ui.Enable(m_db->CanPaste()); });
    OnCommand(ID_EDIT_KEY, [this] { OnEditKey(); });
    OnUpdateCommand(ID_EDIT_KEY, [this](CmdUI& ui) { ui.Enable(m_db->CanEditKey()); });
    OnCommand(ID_NEW_CUSTOM_KEY, [this] { OnNewCustomKey(); });
    OnUpdateCommand(ID_NEW_CUSTOM_KEY, [](CmdUI&) {});
    OnCommand(ID_NEW_FOLDER, [this] { m_db->OnNewFolder(); });
    OnCommand(ID_NEW_TOP_LEVEL_FOLDER, [this] { m_db->OnNewTopLevelFolder(); });
    OnCommand(ID_DELETE, [this] { m_db->OnDelete(); });
    // The range is 32817 to 32818, two models; OnMachineModel turns the id into an index.
    OnCommandRange(ID_MODEL_FIRST, ID_MODEL_LAST, [this](int id) { OnMachineModel(id); });
    OnUpdateCommandRange(ID_MODEL_FIRST, ID_MODEL_LAST, [this](CmdUI& ui) { OnUpdateMachineModel(ui); });
    // The range is 32819 to 32826, eight port entries, handled outside this class.
    OnCommandRange(ID_COM_FIRST, ID_COM_LAST, [this](int id) { OnComPort(id); });
    OnUpdateCommandRange(ID_COM_FIRST, ID_COM_LAST, [this](CmdUI& ui) { OnUpdateComPort(ui); });
    OnCommand(ID_CLAMP_ORIGIN, [this] { vm::RunViseOrigin(this); });  // OnViseOrigin
    OnCommand(IDC_KEY_FILE_MENU, [this] { OnKeyFileMenuButton(); });
    OnCommand(IDC_MENU_BUTTON, [this] { OnMenuButton(); });
    OnCommand(IDC_DECODE, [this] { OnDecode(); });
    OnCommand(IDC_SAVE_TO_MACHINE, [this] { OnSaveToMachine(); });
    OnCommand(IDC_BITTING_FROM_CODE, [this] { OnBittingFromCode(); });
    OnNotify(IDC_REMARK, Notify::SetFocus, [] {});
    OnNotify(IDC_REMARK, Notify::KillFocus, [] {});
    OnCommand(IDC_HIDE_KEY_PAGE, [this] { OnHideKeyPage(); });
    OnCommand(IDC_SHOW_KEY_PAGE, [this] { OnShowKeyPage(); });
    OnCommand(IDC_REFERENCE_PICTURE, [this] { OnReferencePicture(); });
    // Each edition binds its own commands, because the two editions reuse some of the same
    // numbers.
    if (vm::IsHandheld())
        BindHandheldHandlers();
    else
        BindDesktopHandlers();
}

void CDatabaseDlg::BindDesktopHandlers()
{
    // Every id from IDC_JUMP1 through IDC_JUMP_ALL is passed through to the database unchanged.
    OnCommandRange(IDC_JUMP1, IDC_JUMP_ALL, [this](int id) { m_db->OnJumpToGroup(id); });
    // This command does nothing on the desktop, so the keyOpened handler's post of it has an
    // effect only on the handheld.
    OnCommand(ID_INPUT_BITTING, [] {});
    OnCommand(ID_DEPTH_CALIBRATION, [this] { vm::RunDepthCalibration(this); });  // OnDepthCalibration
    OnCommand(IDC_SHOW_ALL, [this] { OnShowAll(); });
    OnCommand(IDC_MATCHING_KEYS, [this] { OnMatchingKeys(); });
    OnCommand(IDC_SEARCH_BUTTON, [this] { OnSearch(); });
    OnNotify(IDC_SEARCH_TREE, Notify::SelChange, [this] { OnSelchangedSearchTree(); });
    OnCommand(IDC_SAVE_TO_SD, [this] { OnSaveToSdMemory(); });
    OnCommand(ID_EXIT, [this] { OnExit(); });
    OnCommand(ID_VISIT_WEB_SITE, [] { OnVisitWebSite(); });
    OnCommand(ID_VIDEO, [this] { OnVideo(); });
    // No control sends these two; they run the same flows as the menu.
    OnCommand(ID_NEW_DIMPLE_KEY, [this] { OnNewCustomKey(); });
    OnCommand(ID_EDIT_DIMPLE_KEY, [this] { OnEditKey(); });
    OnCommand(ID_COMPOSE_SD_MEMORY, [this] { OnComposeSdMemory(); });
    OnCommand(ID_FAVORITE_BLANK_MAKER, [this] { OnFavoriteBlankMaker(); });
    OnCommand(IDC_KEY_INFO_PANE, [this] { OnKeyInfoPane(); });
}

void CDatabaseDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    // Binds the masked bitting edit to m_bittingEdit.
    vm::DDX_Control(dx, IDC_BITTING, m_bittingEdit);
    // The handheld draws its key buttons in its own kind.
    for (int id : kButtons) {
        if (vm::IsHandheld()) {
            CXPButton* button = nullptr;
            // Only the control's type matters here; the pointer is not kept after the call.
            vm::DDX_Control(dx, id, button);
        } else {
            CCeButtonST* button = nullptr;
            vm::DDX_Control(dx, id, button);
        }
    }
    // These text members are what UpdateData(true) refreshes before OnSearch and
    // OnSaveToCustomerRecords read them.
    vm::DDX_Text(dx, IDC_BITTING, m_strBitting);
    vm::DDX_Text(dx, IDC_KEY_INFO, m_strKeyInfo);
    vm::DDX_Text(dx, IDC_SEARCH, m_strSearch);
}

bool CDatabaseDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    // The full key tree is made the visible one before it is filled.
    OnShowAll();
    SetUpButtons();
    // Icons are handed over before the rebuild.
    m_db->SetIcons(TreeImages());
    m_db->RebuildKeyTree();

    // The path is copied before ApplyPresets can rewrite m_strPresetKeyPath, so the handheld
    // screen gets the path as it was handed in.
    const QString presetKey = m_strPresetKeyPath;
    vm::KeyPresets presets{m_strPresetKeyPath, m_strPresetBitting, m_strPresetMaker, m_strPresetModel,
                           m_strPresetCodeBitting};
    m_db->ApplyPresets(presets);
    // ApplyPresets returns the document presets through the struct; only those two are written
    // back.
    m_strPresetKeyPath = presets.documentKeyPath;
    m_strPresetBitting = presets.documentBitting;

    // Timer 1 fires every 1000 ms and drives OnDimpleKeypadTimer through OnTimer.
    SetTimer(1, 1000);
    // When the favourite setting reads 0, the favourite blank maker opens. The command is posted,
    // so it runs after initialization returns.
    if (vm::ReadSettingInt(vm::setting::FavoriteSet, vm::ReadSite::KeyDatabase) == 0)
        PostCommand(ID_FAVORITE_BLANK_MAKER);
    if (vm::IsHandheld())
        InitHandheldScreen(presetKey);
    else if (m_mainWindow)
        m_mainWindow->hide();
    update();
    // Returning true is the dialog framework's convention for initialization having finished.
    return true;
}

void CDatabaseDlg::SetUpButtons()
{
    if (vm::IsHandheld()) {
        SetUpHandheldButtons();
        return;
    }
    // The bitting code and its arrows get the 24 font, and the nine digits get the 32 font, both
    // with weight 700.
    const QFont code = vm::GuiFont(24, 700);
    const QFont digits = vm::GuiFont(32, 700);
    for (int id : {IDC_BITTING, IDC_CARET_LEFT, IDC_CARET_RIGHT})
        if (QWidget* w = item(id))
            w->setFont(code);
    for (int id = IDC_DIGIT1; id <= IDC_DIGIT9; ++id)
        if (QWidget* w = item(id))
            w->setFont(digits);
    // On the desktop every owner-drawn button is a CCeButtonST, matching DoDataExchange. They are
    // dark grey at rest and when focused, and lighter grey when pressed.
    for (int id : kButtons) {
        if (auto* button = itemAs<CCeButtonST>(id)) {
            button->SetInactiveBgColor(QColor(0x40, 0x40, 0x40));
            button->SetFocusBgColor(QColor(0x40, 0x40, 0x40));
            button->SetActiveBgColor(QColor(0x80, 0x80, 0x80));
        }
    }
    // The control colours: the information line on light blue; the two tree
    // switches in white straight on the dark painted background (white on
    // the light button face could not be read).
    ColourInfoLine();
    for (int id : {IDC_SHOW_ALL, IDC_MATCHING_KEYS}) {
        if (QWidget* box = item(id)) {
            QPalette p = box->palette();
            p.setColor(QPalette::WindowText, Qt::white);
            p.setColor(QPalette::ButtonText, Qt::white);
            box->setPalette(p);
            box->setAutoFillBackground(false);
        }
    }
}

void CDatabaseDlg::SetUpHandheldButtons()
{
    // Two bold fonts from the system font of height h: h + h/2 for the code
    // and its arrows, a third more for the keypad.
    const int h = QFontInfo(font()).pixelSize();
    // Example: h = 12 gives a code size of 18 and a keypad size of 18 + 6 = 24.
    const int code = h + h / 2;
    const QFont codeFont = vm::GuiFont(-code, 700);
    const QFont digitFont = vm::GuiFont(-(code + code / 3), 700);
    for (int id : {IDC_BITTING, IDC_CARET_LEFT, IDC_CARET_RIGHT})
        if (QWidget* w = item(id))
            w->setFont(codeFont);
    for (int id = IDC_DIGIT1; id <= IDC_DIGIT9; ++id)
        if (QWidget* w = item(id))
            w->setFont(digitFont);
    // The handheld's buttons are CXPButton, matching DoDataExchange, so the desktop cast finds
    // none here.
    for (int id : kButtons)
        if (auto* button = itemAs<CXPButton>(id))
            button->SetCornerColor(QColor(0, 64, 128));
    ColourInfoLine();
}

void CDatabaseDlg::ColourInfoLine()
{
    if (QWidget* info = item(IDC_KEY_INFO)) {
        QPalette p = info->palette();
        // The Window colour shows only because autoFillBackground is switched on next.
        p.setColor(QPalette::Window, QColor(106, 181, 255));
        info->setPalette(p);
        info->setAutoFillBackground(true);
    }
}

QList<QIcon> CDatabaseDlg::TreeImages() const
{
    // Picture 244 (the handheld's: its own picture) cut into 16-pixel
    // images, white showing through.
    QList<QIcon> icons;
    // The handheld picture is used on the handheld, picture 244 otherwise.
    const QImage strip = vm::IsHandheld() ? HandheldTreePicture() : vm::LoadPicture(244);
    // Only full 16-pixel tiles are cut. A strip 100 pixels wide gives tiles at x = 0, 16, 32, 48,
    // 64 and 80, six icons, and its last 4 pixels are dropped.
    for (int x = 0; x + 16 <= strip.width(); x += 16) {
        QPixmap image = QPixmap::fromImage(strip.copy(x, 0, 16, 16));
        image.setMask(image.createMaskFromColor(Qt::white));
        icons << QIcon(image);
    }
    return icons;
}

void CDatabaseDlg::OnTimer(int id)
{
    // Timer 1 comes from OnInitDialog; timer 3 is handled for decode replies; any other id goes to
    // the base dialog.
    if (id == 1)
        OnDimpleKeypadTimer();
    else if (id == 3)
        OnDecodeReplyTimer();
    else
        vm::Dialog::OnTimer(id);
}

bool CDatabaseDlg::OpenKeyFile(const QString& path)
{
    return m_db->OpenKeyFile(path);
}

QString CDatabaseDlg::GetKeyProgram(int mode) const
{
    const CKey* key = m_db->CurrentKey();
    // With no current key the result is an empty string.
    return key ? vm::BuildCutDataCommand(*key, mode, true) : QString();
}

// The editor flows say themselves what went wrong; the picture shows the
// key as it is afterwards, also when an edit was cancelled.
void CDatabaseDlg::OnEditKey()
{
    vm::EditKey(*m_db, this);
    update();
}

void CDatabaseDlg::OnNewCustomKey()
{
    vm::NewCustomKey(*m_db, this);
    update();
}

void CDatabaseDlg::OnSelchangedKeyTree()
{
    // A hidden or missing view leaves the database selection untouched.
    if (m_keyTree)
        m_db->SelectItem(KeyDatabase::KeyTreeId, m_keyTree->CurrentItem());
}

void CDatabaseDlg::OnSelchangedSearchTree()
{
    if (m_searchTree)
        m_db->SelectItem(KeyDatabase::SearchTreeId, m_searchTree->CurrentItem());
}

void CDatabaseDlg::OnShowAll()
{
    m_db->OnShowAll();
}

void CDatabaseDlg::OnMatchingKeys()
{
    m_db->OnMatchingKeys();
}

void CDatabaseDlg::OnSearch()
{
    // Pulls the typed text into m_strSearch before it is searched for.
    UpdateData(true);
    m_db->OnSearch(m_strSearch);
}

std::unique_ptr<QMenu> CDatabaseDlg::ContextMenuAt(const QPoint& clientPos)
{
    // A hidden key tree means no menu, which covers the times the search tree or the lookup pane
    // is showing.
    if (!m_keyTree || m_keyTree->isHidden())
        return {};
    // The handheld opens it wherever the list is held.
    const QPoint inView = m_keyTree->viewport()->mapFrom(Client(), clientPos);
    // On the desktop the point must lie inside the viewport and on an item; the handheld skips
    // both checks.
    if (!vm::IsHandheld() && (!m_keyTree->viewport()->rect().contains(inView) || !m_keyTree->ItemAt(inView)))
        return {};
    std::unique_ptr<QMenu> menu(vm::BuildPopupMenu(177, 0, this, this));
    if (!menu)
        return {};
    const KeyDatabase::MenuStates states = m_db->ContextMenuStates();
    // Only the six listed commands get states from the database; every other action keeps what the
    // menu resource gave it.
    const auto apply = [states](QMenu* m) {
        for (QAction* action : m->actions()) {
            switch (vm::CommandIdOf(action)) {
            case ID_EDIT_COPY: action->setEnabled(states.copy); break;
            case ID_EDIT_PASTE: action->setEnabled(states.paste); break;
            case ID_EDIT_KEY: action->setEnabled(states.edit); break;
            case ID_NEW_CUSTOM_KEY: action->setEnabled(states.newKey); break;
            case ID_NEW_FOLDER: action->setEnabled(states.newFolder); break;
            case ID_DELETE: action->setEnabled(states.remove); break;
            default: break;
            }
        }
    };
    apply(menu.get());
    // The update handlers run again before the menu shows; the states the
    // right click set stand.
    QMenu* raw = menu.get();
    // The lambda holds a copy of the states, and the menu is the connection's context, so the link
    // ends when the menu is destroyed.
    connect(raw, &QMenu::aboutToShow, raw, [raw, apply] { apply(raw); });
    return menu;
}

void CDatabaseDlg::OnContextMenu(const QPoint& clientPos)
{
    // A click on no item of the key tree would ask for a menu the resources do
    // not hold: nothing shows.
    if (std::unique_ptr<QMenu> menu = ContextMenuAt(clientPos))
        menu->exec(Client()->mapToGlobal(clientPos));
}

void CDatabaseDlg::OnKeyFileMenuButton()
{
    if (QWidget* button = item(IDC_KEY_FILE_MENU))
        OnContextMenu(button->mapTo(Client(), button->rect().bottomLeft()));
}

void CDatabaseDlg::OnMenuButton()
{
    if (QWidget* button = item(IDC_MENU_BUTTON))
        vm::TrackPopupMenu(231, 0, button->mapToGlobal(button->rect().bottomLeft()), this, this);
}

void CDatabaseDlg::OnMachineModel(int id)
{
    namespace setting = vm::setting;
    // The command id becomes a model index: 32817 is 0 and 32818 is 1.
    const int model = id - ID_MODEL_FIRST;
    const vm::ModelChoiceOrigins origins = vm::OriginsOfModelChoice(model);
    vm::WriteSetting(setting::Model, model);
    // Choosing a model clears ModelChecked and rewrites the origins from that model's defaults.
    vm::WriteSetting(setting::ModelChecked, 0);
    // Each origin is written with two decimals and an "mm" suffix, so 12.5 becomes "12.50mm".
    vm::WriteSetting(setting::OrgX1, vm::CFormat("%.2fmm", origins.orgX1));
    vm::WriteSetting(setting::OrgX2, vm::CFormat("%.2fmm", origins.orgX2));
    vm::WriteSetting(setting::ViseInterval, vm::CFormat("%.2fmm", origins.viseInterval));
}

void CDatabaseDlg::OnUpdateMachineModel(CmdUI& ui)
{
    const int model = vm::ReadSettingInt(vm::setting::Model, vm::ReadSite::KeyDatabase);
    // Checks only the entry whose id equals the stored model plus ID_MODEL_FIRST.
    ui.SetCheck(ui.Id() == model + ID_MODEL_FIRST ? 1 : 0);
}

void CDatabaseDlg::OnComPort(int id) { vm::OnComPort(id); }

void CDatabaseDlg::OnUpdateComPort(CmdUI& ui) { vm::OnUpdateComPort(ui); }

void CDatabaseDlg::OnSaveToCustomerRecords()
{
    CKey* key = m_db->CurrentKey();
    // Without a current key the records dialog does not open.
    if (!key)
        return;
    // Refreshes m_strBitting from the edit so the record gets the code as typed.
    UpdateData(true);
    CCRMDlg book(this);
    book.m_strPresetKeyName = key->m_strName;
    book.m_strPresetKeyCode = m_strBitting;
    book.m_strPresetKeyReference = m_db->SelectedPath();
    book.DoModal();
}

// The maker's web site, as the launcher opens it.
void CDatabaseDlg::OnVisitWebSite()
{
    vm::Launcher::Current().OpenDocument(vm::LoadString(kMakerWebSite));
}

void CDatabaseDlg::OnVideo()
{
    // The path is joined with no separator added, so it is correct only when the program folder
    // ends in one.
    vm::OpenVideoPage(m_programFolder + QStringLiteral("movie/movie.html"), this);
}

void CDatabaseDlg::OnExit()
{
    EndDialog(vm::IDOK);
}

void CDatabaseDlg::OnKeyInfoPane()
{
    QWidget* tree = item(IDC_KEY_TREE);
    // Unchecking hides the pane and shows the key tree again.
    if (IsChecked(IDC_KEY_INFO_PANE) == 0) {
        if (m_keyInfoPane)
            m_keyInfoPane->hide();
        ShowItem(IDC_KEY_TREE, true);
        return;
    }
    // The pane is made once, on the first check, and reused afterwards.
    if (!m_keyInfoPane) {
        m_keyInfoPane = new CAdvancedKeyInfoPane(Client(), vm::KeyLookupTablePath(m_programFolder));
        m_keyInfoPane->setParent(Client(), Qt::Widget);
        m_keyInfoPane->SetOwner(this);
        m_keyInfoPane->EnsureInitialized();
    }
    // The pane takes the key tree's rectangle, and both trees are hidden under it.
    if (tree)
        m_keyInfoPane->setGeometry(tree->geometry());
    ShowItem(IDC_KEY_TREE, false);
    ShowItem(IDC_SEARCH_TREE, false);
    m_keyInfoPane->show();
}

void CDatabaseDlg::OnFavoriteBlankMaker()
{
    // The key tree is rebuilt only when the maker ends with OK.
    if (vm::RunFavoriteBlankMaker(this) == vm::IDOK)
        m_db->RebuildKeyTree();
}

QColor CDatabaseDlg::BackgroundRow(int i, int h)
{
    // A zero or negative height gives the top row's colour, with no division.
    if (h <= 0)
        return QColor(0, 128, 160);
    // The colour fades linearly with integer division. With h = 100: row 0 is (0,128,160), row 50
    // is (32,96,112), and row 99 is (63,65,65).
    return QColor(64 * i / h, 128 - 64 * i / h, 160 - 96 * i / h);
}

void CDatabaseDlg::PaintBackground(QWidget* client)
{
    QPainter painter(client);
    const int h = client->height();
    // One horizontal line per pixel row fills the whole client area.
    for (int i = 0; i < h; ++i) {
        painter.setPen(BackgroundRow(i, h));
        painter.drawLine(0, i, client->width() - 1, i);
    }
    // The notice control's text is painted straight onto the gradient in light grey, aligned to
    // the bottom left of its geometry.
    if (QWidget* notice = item(IDC_MAKER_NOTICE)) {
        painter.setPen(QColor(0xC4, 0xC4, 0xC4));
        painter.setFont(vm::GuiFont(11));
        painter.drawText(notice->geometry(), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                         vm::WindowText(notice));
    }
}

bool CDatabaseDlg::eventFilter(QObject* watched, QEvent* event)
{
    // On the handheld, paint, left tap and resize on the client area go to its own routines. The
    // event still continues to the base filter.
    if (vm::IsHandheld() && watched == Client()) {
        if (event->type() == QEvent::Paint) {
            PaintBackground(Client());
            QPainter painter(Client());
            PaintHandheld(painter);
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                OnHandheldTap(mouse->position().toPoint());
        } else if (event->type() == QEvent::Resize) {
            LayOutHandheld();
        }
        return vm::Dialog::eventFilter(watched, event);
    }
    // On the desktop the picture area is drawn over the background, and left presses go to
    // OnLButtonDown.
    if (watched == Client() && event->type() == QEvent::Paint) {
        PaintBackground(Client());
        QPainter painter(Client());
        PaintPictureArea(painter);
    } else if (watched == Client() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            OnLButtonDown(mouse->position().toPoint());
    }
    return vm::Dialog::eventFilter(watched, event);
}

void CDatabaseDlg::WritePlacement()
{
    namespace setting = vm::setting;
    // The status is 3 for maximized, 2 for minimized and 1 otherwise.
    const int status = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    // A maximized or minimized window saves its normal geometry, so the restored size and place
    // are kept.
    const QRect r = (isMaximized() || isMinimized()) ? normalGeometry() : frameGeometry();
    vm::WriteSetting(setting::WindowStatus, status);
    vm::WriteSetting(setting::WindowTop, r.top());
    vm::WriteSetting(setting::WindowLeft, r.left());
    // QRect's bottom and right are inclusive, so 1 is added. A top of 10 with height 100 has
    // bottom 109, and 110 is written.
    vm::WriteSetting(setting::WindowBottom, r.bottom() + 1);
    vm::WriteSetting(setting::WindowRight, r.right() + 1);
}
