#pragma once
// CCRMDlg (dialog 137): the customer book. Tree 1010 holds the root, the
// date groups, the customers and their detail lines; it is the only copy in
// memory and is written to "crm.ifo" in the program folder after every
// change. [Cut a Key] hands a customer's key to the launcher.

#include "records/recordsdialog.h"
#include "records/crmfile.h"

#include <QIcon>
#include <QList>
#include <memory>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class CCRMDlg : public vm::RecordsDialog {
    Q_OBJECT
public:
    enum : int { IDD = 137, IDR_MENU = 142, IDB_TREE_IMAGES = 138 };
    enum : int { IDC_TREE = 1010, IDC_SEARCH = 1039, IDC_SPIN = 1041, IDC_MENU_BUTTON = 1247, IDC_CUT = 1125 };
    enum : int { ID_ADD = 32781, ID_EDIT = 32782, ID_DELETE = 32783, ID_DELETE_ALL = 32840, ID_CUT_KEY = 32800,
                 ID_EXPORT_CSV = 32848 };
    // What an item of the tree is.
    enum ItemKind { RootItem, GroupItem, CustomerItem, LineItem };
    // Item data: the customer's key reference, or the line's field id.
    static constexpr int DataRole = Qt::UserRole;
    static constexpr int KindRole = Qt::UserRole + 1;

    explicit CCRMDlg(QWidget* parent = nullptr);

    // Presets from the key database: set before the dialog runs.
    QString m_strPresetKeyName;
    QString m_strPresetKeyCode;
    QString m_strPresetKeyReference;
    bool m_bOpenedWithPresets = false;
    QString m_strSearch; // 1039

    // "crm.ifo" in the program folder.
    static QString RecordsPath();

    void LoadRecords();
    // Takes in what another program wrote to the file since this book read
    // or wrote it, then writes the tree; the operator is told when it cannot
    // be written. True when the file was written.
    bool SaveRecords();
    bool ExportCsv(const QString& path);
    void AddRecord();

    QTreeWidget* Tree() const { return m_tree; }
    // The tree's customers as the file holds them, in tree order.
    QList<vm::CrmRecord> Records() const;
    // The customer the selection stands for, or nullptr.
    QTreeWidgetItem* SelectedCustomer() const;
    static ItemKind KindOf(const QTreeWidgetItem* item);

    // Popup 0 of menu 142 in the state it opens with.
    // A step of the spin 1041 (-1 toward the next sibling, +1 toward the previous).
    void OnFindNext(int delta);

    // Row i of a client area h pixels high, painted from `face` toward black.
    static QColor BackgroundRow(const QColor& face, int i, int h);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTreeSelChanged();
    void OnEditRecord();
    void OnDeleteRecord();
    void OnDeleteAllRecords();
    void OnCutKey();
    void OnExportCsv();
    void OnMenuButton();
    void OnUpdateEditRecord(vm::CmdUI& ui);
    void OnUpdateCutKey(vm::CmdUI& ui);

    QTreeWidgetItem* InsertRoot(int stringId);
    QTreeWidgetItem* NewItem(const QString& text, ItemKind kind, int image);
    QTreeWidgetItem* GroupFor(const QString& date, bool insertSorted);
    // A record read from the file, sorted into the tree as loading does.
    void InsertRecord(const vm::CrmRecord& record);
    QString LineText(uint32_t id, const QString& value) const;
    void SetAsideUnreadFile();
    void TakeInOtherChanges();
    void RemoveCustomers(const QList<vm::CrmRecord>& records);

    QTreeWidget* m_tree = nullptr;
    QList<QIcon> m_images;
    // The file was damaged or of an unknown version when read: it is kept
    // aside before the first save replaces it.
    bool m_keepUnreadFile = false;
    // The file is no book this program reads: it is not written.
    bool m_bUnreadable = false;
    // The file as this book last read or wrote it (empty bytes: none), and
    // the records it held: what another program changed is measured from it.
    QByteArray m_fileBytes;
    QList<vm::CrmRecord> m_fileRecords;
};
