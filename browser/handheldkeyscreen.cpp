// The key database on the handheld's small screen: three screens in one
// dialog (key list, key picture, key details) with their soft keys, the
// letter strip and its letter groups, the key-name search and the setup.
#include "browser/databasedlg.h"

#include "framework/menu.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "browser/keytreeview.h"
#include "browser/letterstrip.h"
#include "keydb/keyfolders.h"
#include "widgets/inputdialog.h"
#include "keymodel/interfacedc.h"
#include "keymodel/key.h"
#include "keymodel/keypicturefit.h"
#include "machine/jobs/clamprules.h"
#include "machine/link/decodestate.h"
#include "machine/dialogs/clampcommands.h"
#include "machine/dialogs/favoriteblankmaker.h"
#include "machine/dialogs/handheldsetupdlg.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"

#include <QDirIterator>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

namespace {

// One soft-key menu for each screen mode, indexed by m_nScreenMode (0 list, 1 key picture, 2
// details). SetScreenMode rejects modes outside 0..2 before anything indexes this.
constexpr int kSoftKeyMenus[3] = {231, 242, 243};
// Picture stretched down the left edge of the list screen by PaintHandheld.
constexpr int kLetterStripPicture = 292;
// The key tree's images with a folder for each blank maker.
constexpr int kTreePicture = 136;
// Text drawn across the middle of the key area while the decode reader runs.
constexpr int kWaitingForBitting = 220;
constexpr int kSearchPrompt = 234;
// Appended to the quoted search text in the heading item of the results tree.
constexpr int kSearchResults = 232;

} // namespace

// Every handheld command changes the screen mode, the letter filter or the tree, or opens a modal
// dialog.
void CDatabaseDlg::BindHandheldHandlers()
{
    // Moves only from the list to the picture; on the picture or details screen it does nothing.
    OnCommand(ID_INPUT_BITTING, [this] {
        if (m_nScreenMode == 0)
            SetScreenMode(1);
    });
    OnCommand(ID_PREVIEW_KEY, [this] { SetScreenMode(1); });
    OnCommand(ID_INPUT_KEY, [this] { SetScreenMode(2); });
    OnCommand(ID_BACK_TO_LIST, [this] { SetScreenMode(0); });
    OnCommand(ID_RESET_BITTING, [this] { SetupKeyPage(); });
    // OK works as Back: it closes the dialog only from the list, and from the other screens it
    // returns to the list.
    OnCommand(vm::IDOK, [this] {
        if (m_nScreenMode == 0)
            EndDialog(vm::IDOK);
        else
            SetScreenMode(0);
    });
    // ID_LETTERS_ALL has no group of its own, so it yields an empty filter, which shows all keys.
    OnCommandRange(ID_LETTERS_ABCD, ID_LETTERS_ALL, [this](int id) { RefillWithLetters(vm::LetterGroupOfCommand(id)); });
    OnCommand(ID_FAVORITE_BLANK_MAKER, [this] { RefillWithLetters(QString()); });
    // Jump buttons map by offset onto the letter commands: IDC_JUMP1+k becomes ID_LETTERS_ABCD+k.
    // This needs both ranges declared in the same order.
    OnCommandRange(IDC_JUMP1, IDC_JUMP_ALL, [this](int id) {
        RefillWithLetters(id == IDC_JUMP_ALL ? QString() : vm::LetterGroupOfCommand(ID_LETTERS_ABCD + id - IDC_JUMP1));
    });
    OnCommand(IDC_NEW_KEY, [this] {
        // The keypad handler runs first, and the list is shown after it.
        OnKeypad(IDC_NEW_KEY);
        SetScreenMode(0);
    });
    OnCommand(ID_SEARCH_KEYS, [this] { OnSearchKeys(); });
    OnCommand(ID_HANDHELD_DEPTH_CALIBRATION, [this] { vm::RunDepthCalibration(this); });
    // The key-code entry is the handheld's "Code" button.
    OnCommand(IDC_CODE, [this] { OnBittingFromCode(); });
    OnCommand(ID_SETUP, [this] { OnHandheldSetup(); });
    OnCommand(ID_HANDHELD_FAVORITE_BLANK_MAKER, [this] {
        // The tree is refilled only when the favourite blank maker's dialog is confirmed.
        if (vm::RunFavoriteBlankMaker(this) == vm::IDOK)
            RefillWithLetters(QString());
    });
}

void CDatabaseDlg::InitHandheldScreen(const QString& presetKey)
{
    // Built for mode 0 from scratch: the template's controls start in
    // their own states.
    m_nScreenMode = -1;
    // With m_nScreenMode forced to -1, the same-mode early return in SetScreenMode cannot skip
    // this first setup.
    SetScreenMode(0);
    // A preset key with a current key opens on its picture (unless a folder is current). Otherwise
    // the preset name is kept in m_strHandedOverKey.
    if (CurrentKey() && !presetKey.isEmpty())
        SetScreenMode(1);
    else
        m_strHandedOverKey = presetKey;
    // A model setting of -1 posts ID_SETUP, which OnHandheldSetup handles.
    if (vm::ReadSettingInt(vm::setting::Model, vm::ReadSite::KeyDatabase) == -1)
        PostCommand(ID_SETUP);
}

// mode is not range-checked here; SetScreenMode has already limited it to 0..2.
void CDatabaseDlg::CreateSoftKeyBar(int mode)
{
    // One bar at a time: the previous mode's goes.
    SetSoftKeys(kSoftKeyMenus[mode]);
}

void CDatabaseDlg::ApplyDecodeRule()
{
    const CKey* key = CurrentKey();
    const int model = vm::ReadSettingInt(vm::setting::Model, vm::ReadSite::KeyDatabase);
    // Decode is offered only with a current key, the K3 model, a key type other than Tibbe, and
    // the picture or details screen. It is re-evaluated at the end of every mode change.
    ShowItem(IDC_DECODE, key && model == vm::ModelK3 && key->m_nType != CKey::TypeTibbe && m_nScreenMode != 0);
}

void CDatabaseDlg::SetScreenMode(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    // A current folder has no key to draw, so the picture screen is refused.
    if (mode == 1 && m_keyTree && vm::KeyTree::IsFolderItem(m_keyTree->CurrentItem()))
        return;
    if (mode == m_nScreenMode)
        return;
    // Stored before the soft keys and ApplyDecodeRule run, because ApplyDecodeRule reads
    // m_nScreenMode.
    m_nScreenMode = mode;
    CreateSoftKeyBar(mode);

    const bool list = mode == 0;
    const bool details = mode == 2;
    ShowItem(IDC_KEY_TREE, list);
    for (int id = IDC_JUMP1; id <= IDC_JUMP_ALL; ++id)
        ShowItem(id, list);
    for (int id : {IDC_KEY_INFO, IDC_BITTING, IDC_FINE_ADJUST})
        ShowItem(id, details);
    // The keypad is updated before the list's hiding below, so on the list the digits end up
    // hidden whatever this showed.
    UpdateKeypad(m_nCurrentCut);
    for (int id : {IDC_CARET_LEFT, IDC_CARET_RIGHT, IDC_RESET, IDC_MEMO, IDC_NEW_KEY, IDC_PREVIEW})
        ShowItem(id, details);
    // The key list takes the whole screen: the keypad and the key's own
    // buttons would lie over it.
    if (list)
        for (int id = IDC_DIGIT1; id <= IDC_DIGIT9; ++id)
            ShowItem(id, false);
    // Save, Code and Start Cut are shown on both the picture and the details screens.
    for (int id : {IDC_SAVE_RECORD, IDC_CODE, IDC_START_CUT})
        ShowItem(id, !list);
    ApplyDecodeRule();
    // PaintHandheld draws by mode, so the whole screen is repainted.
    update();
}

// An empty group clears the filter. The filter must be set before the rebuild, because the rebuild
// applies it.
void CDatabaseDlg::RefillWithLetters(const QString& letters)
{
    m_db->SetLetterFilter(letters);
    m_db->RebuildKeyTree();
    update();
}

// Returns full paths of files whose names contain text, compared in upper case so case does not
// matter; an empty text matches every file. For example, "ab" finds ".../Sub/XAB1.key". Folders
// add only their contents, never themselves.
QStringList CDatabaseDlg::FindKeyFiles(const QString& folder, const QString& text)
{
    // Depth first, each folder's entries as the file system gives them;
    // links are not followed.
    QStringList matches;
    const QString upper = text.toUpper();
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    for (const vm::FolderEntry& e : vm::ListFolder(base)) {
        if (e.kind == vm::FolderEntry::Folder)
            matches += FindKeyFiles(base + e.name, text);
        else if (e.kind == vm::FolderEntry::File && (upper.isEmpty() || e.name.toUpper().contains(upper)))
            matches << base + e.name;
    }
    return matches;
}

void CDatabaseDlg::OnSearchKeys()
{
    CInputDialog input(this);
    input.m_strPrompt = vm::LoadString(kSearchPrompt);
    // Cancelling leaves the tree as it was.
    if (input.DoModal() != vm::IDOK)
        return;
    const QString text = input.m_strValue;
    const QString model = m_db->ModelFolder();
    // The search and the tree it fills both start at the model folder, so each result path begins
    // with that folder.
    ShowSearchResults(text, FindKeyFiles(model, text));
}

void CDatabaseDlg::ShowSearchResults(const QString& text, const QStringList& matches)
{
    vm::KeyTree& tree = m_db->Tree(vm::KeyDatabase::KeyTreeId);
    // Nothing is left selected among the items that Clear removes.
    m_db->SelectItem(vm::KeyDatabase::KeyTreeId, nullptr);
    tree.Clear();
    QStandardItem* root = tree.Model().invisibleRootItem();
    // The heading is a folder item with image -1, added to the root before any results.
    QStandardItem* heading = tree.NewItem(u'"' + text + u'"' + vm::LoadString(kSearchResults), vm::ItemFolder, -1);
    root->appendRow(heading);

    const QString model = m_db->ModelFolder();
    for (const QString& path : matches) {
        // The path relative to the model folder: model "/db/K3" and "/db/K3/ABUS/A1.key" give
        // ["ABUS","A1.key"], with the leading empty part skipped.
        const QStringList parts = path.mid(model.size()).split(u'/', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        const std::unique_ptr<CKey> key = CKey::LoadFromFile(path);
        // Files that do not load, and dimple or tubular keys, are left out of the results.
        if (!key || key->m_nType == CKey::TypeDimple || key->m_nType == CKey::TypeTubular)
            continue;
        QStandardItem* parent = root;
        // For every path part but the last, an existing folder child of the same name is reused
        // and the heading is never merged into. Otherwise a new folder is made, and its parent is
        // marked expanded, which the tree view then shows.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            QStandardItem* found = nullptr;
            for (int r = 0; r < parent->rowCount() && !found; ++r)
                if (parent->child(r) != heading && vm::KeyTree::NameOf(parent->child(r)) == parts[i])
                    found = parent->child(r);
            if (!found) {
                found = tree.NewItem(parts[i], vm::ItemFolder, vm::HandheldImageForFolder(parts[i]));
                parent->appendRow(found);
                vm::KeyTree::SetExpanded(parent, true);
            }
            parent = found;
        }
        const QString name = parts.last();
        // The second argument is the length of the name before its first dot: "A1.key" gives 2.
        QStandardItem* item =
            vm::KeyTree::NewKeyFileItem(name, name.section(u'.', 0, 0).size(), vm::HandheldImageForKeyType(key->m_nType));
        parent->appendRow(item);
        vm::KeyTree::SetExpanded(parent, true);
    }
    // The heading becomes current, so the list opens at the top of the results.
    m_db->SelectItem(vm::KeyDatabase::KeyTreeId, heading);
    update();
}

void CDatabaseDlg::OnHandheldSetup()
{
    handheld::CInitialSetupDlg setup(this);
    // Cancelling writes nothing.
    if (setup.DoModal() != vm::IDOK)
        return;
    vm::Profile& profile = vm::Profile::App();
    const QString section = QStringLiteral("MACHINING");
    // The origins are the model's factory ones where there are none yet, or
    // when the model changes; otherwise they keep the corrections the clamp
    // origin setting stored.
    const bool sameModel = profile.Contains(section, QStringLiteral("MODEL")) &&
                           profile.GetInt(section, QStringLiteral("MODEL"), vm::ModelNone) == setup.m_nModel;
    profile.WriteString(section, QStringLiteral("PORT"), setup.m_strPort);
    profile.WriteInt(section, QStringLiteral("PORT_CHECKED"), 1);
    profile.WriteInt(section, QStringLiteral("MODEL"), setup.m_nModel);
    profile.WriteInt(section, QStringLiteral("MODEL_CHECKED"), 0);
    const vm::FactoryOrigins origins = vm::FactoryOriginsOfModel(setup.m_nModel);
    // Writes a factory origin only when the model changed or the key is absent, formatted like
    // "12.5mm".
    const auto factory = [&](const QString& key, double mm) {
        if (!sameModel || !profile.Contains(section, key))
            profile.WriteString(section, key, vm::CFormat("%gmm", mm));
    };
    // One OrgX entry for each stop, from OrgX1 up to OrgX<kStopCount>, plus one OrgY.
    for (int i = 0; i < vm::kStopCount; ++i)
        factory(QStringLiteral("OrgX%1").arg(i + 1), origins.x[i]);
    factory(QStringLiteral("OrgY"), origins.y);
}

void CDatabaseDlg::LayOutHandheld()
{
    QWidget* client = Client();
    if (!client || !m_keyTree)
        return;
    const int cx = client->width();
    const int cy = client->height();
    const int strip = vm::LetterStripWidth(cx);
    // The tree fills the width right of the letter strip; a 240-pixel client gives a 14-pixel
    // strip and a 226-pixel tree.
    m_keyTree->setGeometry(strip, 0, cx - strip, cy);
    if (QWidget* title = item(IDC_KEY_INFO))
        title->setGeometry(0, 0, cx, title->height());
    // Must follow the width change above, because the fit measures the label's contents width.
    FitHandheldInfoLine();
    if (QWidget* bitting = item(IDC_BITTING))
        bitting->setGeometry(bitting->x(), bitting->y(), cx, bitting->height());
    // The template's notice reaches below the screen above the soft keys:
    // its lines are raised to end just above them.
    if (QWidget* notice = item(IDC_HANDHELD_NOTICE)) {
        const QString text = ItemText(IDC_HANDHELD_NOTICE);
        const QRect box(0, 0, notice->width(), cy);
        const int lines = QFontMetrics(client->font()).boundingRect(box, Qt::AlignHCenter, text).height();
        // The notice is only ever raised, never lowered or pushed above 0. With cy 300, text
        // height 40 and y 280, it moves to min(280, 258) = 258.
        notice->move(notice->x(), qMax(0, qMin(notice->y(), cy - lines - 2)));
    }
}

// The key's line across the top of its details: one line in the middle of
// its band, in a smaller font where a long name needs it, never below what
// can be read.
void CDatabaseDlg::FitHandheldInfoLine()
{
    constexpr int kLeastPixels = 8;
    auto* title = itemAs<QLabel>(IDC_KEY_INFO);
    if (!title || !Client())
        return;
    title->setWordWrap(false);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = Client()->font();
    // Pins the size in pixels, because a font given in points reports pixelSize -1 and the loop
    // below would not run.
    font.setPixelSize(QFontInfo(font).pixelSize());
    const int room = title->contentsRect().width() - 2;
    // Shrinks one pixel at a time; at 8 pixels it stops even if the text is still too wide.
    while (font.pixelSize() > kLeastPixels && QFontMetrics(font).horizontalAdvance(title->text()) > room)
        font.setPixelSize(font.pixelSize() - 1);
    title->setFont(font);
}

QRect CDatabaseDlg::HandheldKeyArea() const
{
    const QWidget* client = Client();
    if (!client)
        return {};
    const QWidget* newKey = item(IDC_NEW_KEY);
    const QWidget* keypad = item(IDC_DIGIT1);
    // The area ends midway between the New Key button and the keypad's top. With a bottom edge at
    // 200 and a keypad top at 220, it ends at 210. Without either widget it uses the full client
    // height.
    const int bottom = newKey && keypad ? (newKey->geometry().bottom() + 1 + keypad->geometry().top()) / 2
                                        : client->height();
    return QRect(0, 0, client->width(), bottom);
}

QImage CDatabaseDlg::HandheldTreePicture() { return vm::LoadPicture(kTreePicture); }

void CDatabaseDlg::PaintHandheld(QPainter& p)
{
    const QRect area = HandheldKeyArea();
    if (m_nScreenMode == 1) {
        if (CKey* key = CurrentKey()) {
            CInterfaceDC dc(&p);
            // A first scale proportional to width (6 at 240 pixels) that FitKeyPictureScale then
            // refines.
            dc.m_dScale = area.width() * 6 / 240.0;
            // The band below the key's frame holds nothing here: the frame
            // takes the whole height, and the key is drawn smaller where its
            // cut texts would still reach its name.
            const QRect drawn = area.adjusted(0, 0, 0, CKey::kFrameFoot);
            dc.m_dScale = vm::FitKeyPictureScale(*key, dc, drawn);
            p.save();
            p.setClipRect(area);
            // Draw takes exclusive right and bottom edges, hence +1 on QRect's inclusive ones; the
            // clip cuts off the extended foot.
            key->Draw(dc, drawn.left(), drawn.top(), drawn.right() + 1, drawn.bottom() + 1);
            dc.Detach();
            p.restore();
        }
    } else if (m_nScreenMode == 0) {
        // The picture is 13/240 of the width, while the tree starts at 14/240.
        const QImage strip = vm::LoadPicture(kLetterStripPicture);
        if (!strip.isNull() && Client())
            p.drawImage(QRect(0, 0, vm::LetterStripPictureWidth(Client()->width()), Client()->height()), strip);
    }
    // The notice is painted in grey in every mode, whenever the widget exists.
    if (const QWidget* notice = item(IDC_HANDHELD_NOTICE)) {
        p.setPen(QColor(128, 128, 128));
        p.drawText(notice->geometry(), Qt::AlignHCenter | Qt::AlignTop, ItemText(IDC_HANDHELD_NOTICE));
    }
    if (DecodeReaderActive.load()) {
        const int middle = area.center().y();
        p.setPen(Qt::black);
        // A 20-pixel band centred on the key area's middle.
        p.drawText(QRect(area.left(), middle - 10, area.width(), 20), Qt::AlignCenter | Qt::TextSingleLine,
                   vm::LoadString(kWaitingForBitting));
    }
}

void CDatabaseDlg::OnHandheldTap(const QPoint& pos)
{
    if (m_nScreenMode == 1 || m_nScreenMode == 2) {
        const QWidget* keypadTop = item(IDC_DIGIT3);
        // On the picture and details screens, a tap above the top of the keypad's third digit
        // switches between them. Lower taps only repaint.
        if (keypadTop && pos.y() <= keypadTop->geometry().top())
            SetScreenMode(m_nScreenMode == 2 ? 1 : 2);
        update();
        return;
    }
    // Without a client the height is 0, so every bound is 0 and the tap is Nothing.
    const vm::LetterStripTap tap = vm::TapOnLetterStrip(pos.x(), pos.y(), Client() ? Client()->height() : 0);
    switch (tap.kind) {
    case vm::LetterStripTap::Nothing: update(); break;
    case vm::LetterStripTap::Search: OnSearchKeys(); break;
    case vm::LetterStripTap::Filter: RefillWithLetters(tap.letters); break;
    }
}
