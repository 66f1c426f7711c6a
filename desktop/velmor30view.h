#pragma once
// CVelmor30View: the launcher form (form 101), the desktop program's first
// screen: large buttons on a painted background that open the key database,
// the customer book, the deployment dialogs and the video page. When it first
// shows it runs the start-up prompts, each as a posted command, so that each
// opens once the one before it is up.

#include "framework/dialog.h"

#include <QPointer>
#include <vector>

class CCeButtonST;
class CDatabaseDlg;
class CMainFrame;
class CVelmor30Doc;

class CVelmor30View : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDD = 101 };
    // Buttons and commands.
    enum : int {
        ID_KEY_DATABASE = 1105,
        ID_CUSTOMER_BOOK = 1106,
        ID_COMPATIBILITY = 1107,
        ID_TRANSPONDER_TABLE = 1108,
        ID_EXIT_BUTTON = 1109,
        ID_INSTACODE_TABLE = 1110,
        ID_MEMO = 1111,
        ID_VIDEO = 1113,
        ID_PRODUCTS = 1114,
        ID_HANDHELD_UPDATE = 1115,
        ID_SDCARD_UPDATE = 1116,
        ID_HANDHELD_INSTALL = 1240,
        ID_SDCARD_ERASE = 1241,
        ID_INSTALL_SYNC = 1242,
        IDC_LEGAL_NOTICE = 1151,
        ID_OPEN_KEY_FROM_DOCUMENT = 32849,
        ID_RECOVER_KEY_DATA = 32855,
        ID_MACHINE_SETUP = 32867,
        ID_TOGGLE_VOICE = 32869,
        ID_MAKER_WEB = 32887,
        ID_EXIT = 32895,
        ID_FAVORITE_BLANK_MAKER = 32900,
        ID_INSTALL_SYNC_MENU = 32901,
        ID_SYNC_INSTALLED = 32904,
        ID_LANGUAGE = 32906,
    };
    // The thirteen buttons, in the order data exchange binds them.
    static constexpr int kButtons[13] = {ID_KEY_DATABASE, ID_CUSTOMER_BOOK, ID_COMPATIBILITY, ID_TRANSPONDER_TABLE,
                                         ID_EXIT_BUTTON, ID_INSTACODE_TABLE, ID_MEMO, ID_HANDHELD_UPDATE,
                                         ID_SDCARD_UPDATE, ID_VIDEO, ID_HANDHELD_INSTALL, ID_SDCARD_ERASE,
                                         ID_INSTALL_SYNC};

    explicit CVelmor30View(CMainFrame* frame);

    CVelmor30Doc* GetDocument() const;
    CCeButtonST* Button(int id) const;

    // The first-show set-up; runs again for every new document.
    void OnInitialUpdate();
    // Steps of it that tests drive on their own.
    void CheckForUpdates();
    void ApplySyncSoftware(int osCode);

    bool m_bSDCardUpdate = false;   // an SD-card update package is waiting
    bool m_bHandheldUpdate = false; // a handheld update package is waiting

    // The device synchronisation software of a system: the caption added to
    // "Install", the system key its installation leaves and the notice shown
    // while it is missing.
    struct SyncSoftware {
        QString captionSuffix;
        QString systemKey;
        int notice = 0;
    };
    static SyncSoftware ChooseSyncSoftware(int osCode);
    // Background row `row` of a client area `height` rows high.
    static QColor BackgroundRow(int row, int height);
    // The key database a command from a key database's menu comes from: the
    // innermost one open, or nullptr when none is.
    CDatabaseDlg* ActiveKeyDatabase() const;
    // The key database opened by ID_KEY_DATABASE while it is open; nullptr
    // otherwise.
    CDatabaseDlg* DatabaseDlg() const { return m_pDatabaseDlg; }

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    // Enter and Escape do not end a form.
    void OnOK() override {}
    void OnCancel() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    void OnKeyDatabase();
    void OnOpenKeyFromDocument();
    void OnFavoriteBlankMaker();
    void OnToggleVoice();
    void OnSyncInstalled();
    void OnInstallSyncSoftware();
    void OnRecoverKeyData();
    void OnProducts();
    // Runs a sub-dialog modally through the dialog runner.
    static int Run(QDialog& dialog);
    // Runs a deployment dialog, then looks for updates again.
    void RunDeployment(QDialog& dialog);
    int RunKeyDatabase(bool fromDocument);
    // The language dialog's result: OK when a language was chosen.
    int RunLanguageSelection();
    // What a first start asks, one question after the other.
    void AskFirstStartQuestions(bool language, bool setup, bool keyDatabase);

    CCeButtonST* m_buttons[13] = {};
    std::vector<QPointer<CDatabaseDlg>> m_keyDatabases;
    CDatabaseDlg* m_pDatabaseDlg = nullptr;
    int m_nOsCode = 0;
    QString m_strInstallCaption; // ID_INSTALL_SYNC's caption as the template has it
};
