#pragma once
// CDatabaseDlg (dialog 131, menu 231): the key database browser. The trees,
// the key-file commands and the current key live in vm::KeyDatabase; this
// class shows them and routes every command of the dialog.

#include "framework/dialog.h"
#include "keydb/keydatabase.h"
#include "resources/databaseids.h"

#include <QColor>
#include <QImage>
#include <memory>

class CAdvancedKeyInfoPane;
class CKey;
class COXMaskedEdit;
class QMenu;
class QMenuBar;
class QPainter;
class QStandardItem;

namespace vm {
class DecodeWaitWindow;
class KeyTreeView;
}

class CDatabaseDlg : public vm::Dialog, private vm::KeyOpenPrompts {
    Q_OBJECT
public:
    enum : int {
        IDC_KEY_TREE = vm::res::database::kKeyTree, IDC_SEARCH_TREE = vm::res::database::kSearchTree,
        IDC_SEARCH = 1039, IDC_SEARCH_BUTTON = 1125, IDC_SHOW_ALL = 1142,
        IDC_MATCHING_KEYS = 1143, IDC_KEY_INFO_PANE = 1144, IDC_PICTURE = 1131, IDC_KEY_INFO = 1045, IDC_BITTING = 1013,
        IDC_DIGIT1 = 1020, IDC_DIGIT2 = 1021, IDC_DIGIT3 = 1022, IDC_DIGIT4 = 1023, IDC_DIGIT5 = 1024,
        IDC_DIGIT6 = 1025, IDC_DIGIT7 = 1026, IDC_DIGIT8 = 1027, IDC_DIGIT9 = 1028, IDC_CARET_LEFT = 1029,
        IDC_CARET_RIGHT = 1030, IDC_NEW_KEY = 1031, IDC_RESET = 1032, IDC_START_CUT = 1033, IDC_PREVIEW = 1034,
        IDC_SAVE_RECORD = 1035, IDC_MEMO = 1036, IDC_DECODE = 1037, IDC_SAVE_TO_SD = 1038, IDC_SAVE_TO_MACHINE = 1040,
        IDC_BITTING_FROM_CODE = 1041, IDC_FINE_ADJUST = 1018, IDC_REMARK = 1044,
        // The jump buttons: car makers on the desktop, letters on the handheld; the last one is "All".
        IDC_JUMP1 = vm::res::database::kJump1, IDC_JUMP2 = vm::res::database::kJump2,
        IDC_JUMP3 = vm::res::database::kJump3, IDC_JUMP4 = vm::res::database::kJump4,
        IDC_JUMP5 = vm::res::database::kJump5, IDC_JUMP6 = vm::res::database::kJump6,
        IDC_JUMP_ALL = vm::res::database::kJumpAll,
        IDC_KEY_FILE_MENU = 1247, IDC_MENU_BUTTON = 1248, IDC_MAKER_NOTICE = 1151,
        IDC_HIDDEN_TEXT = 1255, IDC_HIDE_KEY_PAGE = 1244, IDC_SHOW_KEY_PAGE = 1245, IDC_REFERENCE_PICTURE = 1275,
        // The handheld's own: its key-code button holds the desktop's memory-card number.
        IDC_CODE = 1038, IDC_HANDHELD_NOTICE = 1133,
    };
    // The commands of the menus and soft keys. The handheld's menus give
    // some of the desktop's numbers other meanings (its letter groups are
    // the desktop's exit and web site), so each edition binds its own.
    enum : int {
        // Both editions.
        ID_INPUT_BITTING = 32846, ID_EDIT_COPY = 57634, ID_EDIT_PASTE = 57637, ID_EDIT_KEY = 32842,
        ID_NEW_CUSTOM_KEY = 32843, ID_NEW_FOLDER = 32844, ID_DELETE = 32845, ID_NEW_TOP_LEVEL_FOLDER = 32909,
        ID_MODEL_FIRST = 32817, ID_MODEL_LAST = 32818, ID_COM_FIRST = 32819, ID_COM_LAST = 32826,
        ID_CLAMP_ORIGIN = 32796, ID_SETUP = 32867, ID_FAVORITE_BLANK_MAKER = 32899,
        // The desktop's.
        ID_DEPTH_CALIBRATION = 32872, ID_EXIT = 32885, ID_VISIT_WEB_SITE = 32887, ID_VIDEO = 1113,
        ID_NEW_DIMPLE_KEY = 32890, ID_EDIT_DIMPLE_KEY = 32892, ID_COMPOSE_SD_MEMORY = 32896,
        // The handheld's.
        ID_PREVIEW_KEY = 32892, ID_INPUT_KEY = 32893, ID_BACK_TO_LIST = 32895, ID_RESET_BITTING = 32900,
        ID_LETTERS_ABCD = 32883, ID_LETTERS_EFGH = 32884, ID_LETTERS_IJKL = 32885, ID_LETTERS_MNOP = 32886,
        ID_LETTERS_QRST = 32887, ID_LETTERS_UVWXYZ = 32888, ID_LETTERS_ALL = 32889, ID_SEARCH_KEYS = 32912,
        ID_HANDHELD_DEPTH_CALIBRATION = 32870, ID_HANDHELD_FAVORITE_BLANK_MAKER = 32914,
    };
    // programFolder holds "model", "blanks" and "movie"; empty for the
    // running program's folder.
    explicit CDatabaseDlg(QWidget* parent = nullptr, const QString& programFolder = {});
    ~CDatabaseDlg() override;

    // The document presets: set before the dialog runs, used once.
    QString m_strPresetKeyPath;
    QString m_strPresetBitting;
    // The command-line presets ("mk:", "md:", "bt:") the launcher hands over.
    QString m_strPresetMaker;
    QString m_strPresetModel;
    QString m_strPresetCodeBitting;

    // Exchanged with the controls.
    QString m_strBitting;  // IDC_BITTING
    QString m_strKeyInfo;  // IDC_KEY_INFO
    QString m_strSearch;   // IDC_SEARCH

    vm::KeyDatabase& Database() { return *m_db; }
    vm::KeyTreeView* KeyTreeView() const { return m_keyTree; }
    vm::KeyTreeView* SearchTreeView() const { return m_searchTree; }
    // The key lookup pane, once check box IDC_KEY_INFO_PANE made it.
    CAdvancedKeyInfoPane* KeyInfoPane() const { return m_keyInfoPane; }
    CKey* CurrentKey() const { return m_db->CurrentKey(); }

    // Opens a key file as the current key; true when a key is open afterwards.
    bool OpenKeyFile(const QString& path);
    // The current key's key-data command for a mode, empty without a key.
    QString GetKeyProgram(int mode) const;
    // Writes the programs of the key files from an item of the key tree (none:
    // from the selection's folder) into a folder, as the memory card holds them.
    void WriteSdFolder(QStandardItem* first, const QString& destination);

    // The bitting entry for the current key: the mask and preset of edit
    // IDC_BITTING, the keypad for cut 0, the key buttons enabled. Also IDC_RESET.
    void SetupKeyPage();
    // Labels the keypad from the key's depth labels for a cut.
    void UpdateKeypad(int cut);
    int CurrentCut() const { return m_nCurrentCut; }
    bool IsKeyPageHidden() const { return m_bKeyPageHidden; }
    bool IsCutPathShown() const { return m_bShowCutPath; }
    // The rectangle of the picture area IDC_PICTURE in the client area.
    QRect PictureArea() const;
    // How many clicks on the picture area show the cutter path.
    static int CutPathClicks();

    // Menu 177 as it opens for a right click at a point of the dialog's
    // client area: none when the point is on no item of the key tree.
    std::unique_ptr<QMenu> ContextMenuAt(const QPoint& clientPos);
    // Row i of a client area h pixels high.
    static QColor BackgroundRow(int i, int h);
    // The handheld's screens: 0 key list, 1 key picture, 2 key details.
    int ScreenMode() const { return m_nScreenMode; }
    void SetScreenMode(int mode);
    QMenuBar* SoftKeyBar() const { return MenuBar(); }
    // Key files below a folder whose names hold the text (any case).
    static QStringList FindKeyFiles(const QString& folder, const QString& text);
    // The search results as the handheld lists them in its key tree.
    void ShowSearchResults(const QString& text, const QStringList& matches);
    void RefillWithLetters(const QString& letters);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnTimer(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnItemReplaced(int id, QWidget* control) override;

private:
    // The commands both editions handle alike, then each edition's own.
    void BindHandlers();
    void BindDesktopHandlers();
    void BindDatabase();
    void SetUpButtons();
    void SetUpHandheldButtons();
    void ColourInfoLine();
    QList<QIcon> TreeImages() const;
    static QImage HandheldTreePicture();
    void PaintBackground(QWidget* client);
    void WritePlacement();

    void OnSelchangedKeyTree();
    void OnSelchangedSearchTree();
    void OnEditKey();
    void OnNewCustomKey();
    void OnShowAll();
    void OnMatchingKeys();
    void OnSearch();
    void OnContextMenu(const QPoint& clientPos);
    void OnKeyFileMenuButton();
    void OnMenuButton();
    void OnMachineModel(int id);
    void OnUpdateMachineModel(vm::CmdUI& ui);
    void OnComPort(int id);
    void OnUpdateComPort(vm::CmdUI& ui);
    void OnSaveToCustomerRecords();
    static void OnVisitWebSite();
    void OnVideo();
    void OnExit();
    void OnKeyInfoPane();
    void OnFavoriteBlankMaker();
    void OnSaveToSdMemory();
    void OnComposeSdMemory();

    // The Cut command and the flows of the machine models; the port is the
    // one the operator confirmed.
    void OnCut();
    bool ConfirmComPort(const QString& port);
    void CutFlatKey(const QString& port);
    void CutKeyForK2(int model, const QString& port);
    void CutDimpleKey(const QString& port);
    void CutTubularKey(const QString& port);
    void CutTibbeKey();
    void CutLdvKey();

    // The current key and the bitting entry.
    bool AskKeyPassword(QString& typed) override;
    void ShowKeyNotice(const QString& heading, const QString& notice) override;
    void ShowWrongPassword(const QString& text, const QString& caption) override;
    void OnKeypad(int id);
    void OnChangeBitting();
    void ApplyBittingChange(QString previous);
    void OnCodeAdjust();
    void OnPreview();
    void OnMemo();
    void OnBittingFromCode();
    void ShowBitting(const QString& text);
    void OnHideKeyPage();
    void OnShowKeyPage();
    void OnReferencePicture();
    void OnDimpleKeypadTimer();
    void OnDecodeReplyTimer();
    // The exchanges with the machine besides cutting.
    void OnDecode();
    // A decode came to nothing: the bitting shows what it showed before.
    void RestoreBittingAfterDecode();
    void OnSaveToMachine();
    void PaintPictureArea(QPainter& painter);
    void OnLButtonDown(const QPoint& clientPos);

    // The handheld's screens.
    void BindHandheldHandlers();
    // A preset key, once open, is shown on the key picture.
    void InitHandheldScreen(const QString& presetKey);
    void CreateSoftKeyBar(int mode);
    void ApplyDecodeRule();
    void OnSearchKeys();
    void OnHandheldSetup();
    void LayOutHandheld();
    void FitHandheldInfoLine();
    QRect HandheldKeyArea() const;
    void PaintHandheld(QPainter& p);
    void OnHandheldTap(const QPoint& pos);

    QString m_programFolder;
    std::unique_ptr<vm::KeyDatabase> m_db;
    vm::KeyTreeView* m_keyTree = nullptr;
    vm::KeyTreeView* m_searchTree = nullptr;
    CAdvancedKeyInfoPane* m_keyInfoPane = nullptr;
    COXMaskedEdit* m_bittingEdit = nullptr;
    QWidget* m_mainWindow = nullptr;
    int m_nCurrentCut = 0;
    bool m_bKeyPageHidden = false;
    bool m_bShowCutPath = false;
    bool m_bSettingUpKeyPage = false;
    // The entry shows a word of the program's own (the decode's), which no
    // key's labels would let in.
    bool m_bShowingWord = false;
    // While a decode is pending: the bitting before it, and the key it was for.
    bool m_bDecoding = false;
    QString m_strBittingBeforeDecode;
    std::uint64_t m_decodeKeyToken = 0;
    // Up from the request until the answer is taken.
    std::unique_ptr<vm::DecodeWaitWindow> m_decodeWait;
    int m_nScreenMode = 0;
    QString m_strHandedOverKey; // opened once the filling tree holds it
};
