#pragma once
// CContentsViewerDlg (dialog 232): a reference table shown as a tree grouped
// by its first two columns, searched by keyword, its rows edited, added and
// deleted in CContentsViewerEditorDlg (dialog 238). Every change is written
// back to the file at once.

#include "records/recordsdialog.h"

#include <QStringList>
#include <memory>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class CContentsViewerDlg : public vm::RecordsDialog {
    Q_OBJECT
public:
    enum : int { IDD = 232, IDR_MENU = 239 };
    enum : int { IDC_KEYWORD = 1039, IDC_SPIN = 1041, IDC_TREE = 1010, IDC_MENU_BUTTON = 1247, IDC_TITLE = 1066 };
    enum : int { ID_EDIT_ROW = 32862, ID_ADD_ROW = 32863, ID_DELETE_ROW = 32864 };
    // Item data: the row's position + 1 for a row item, 0 for the others.
    static constexpr int DataRole = Qt::UserRole;

    explicit CContentsViewerDlg(QWidget* parent = nullptr);

    QString m_strFilePath; // set by the caller
    QString m_strTitle;    // set by the caller; 1066
    QString m_strHeader;
    QStringList m_rows;
    QString m_strKeyword; // 1039
    // The lines' bytes as read, beside the header and the rows: an untouched
    // line is written back as it was.
    QByteArray m_headerBytes;
    QList<QByteArray> m_rowBytes;
    // The file is no table this program reads: nothing is written to it.
    bool m_bUnreadable = false;

    // The text shown after the path of a file that cannot be opened.
    static QString CannotOpenText();

    void LoadTable();
    void FillTree();
    // True when the file was written.
    bool SaveTable();
    // A step of the spin 1041 (-1 toward the next sibling, +1 toward the previous).
    void OnFindNext(int delta);
    void OnEditRow();
    void OnAddRow();
    void OnDeleteRow();

    QTreeWidget* Tree() const { return m_tree; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    QColor FaceColor() const override;
    QWidget* FillingList() const override;

private:
    int SelectedRowData() const;

    QTreeWidget* m_tree = nullptr;
};

class CContentsViewerEditorDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDD = 238, IDC_LIST = 1122, IDC_VALUE = 1123 };
    enum : int { kShowEditTimer = 1000 };

    explicit CContentsViewerEditorDlg(QWidget* parent = nullptr);

    QString m_strTitle;
    QString m_strRow;    // in and out
    QString m_strHeader; // in
    QString m_strValue;  // 1123

    QTreeWidget* List() const { return m_list; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    // A typed value the table's code page cannot hold is named, and the
    // editor stays open.
    void OnOK() override;
    void OnTimer(int id) override;

private:
    void OnItemChanged();
    void OnValueChanged();

    QTreeWidget* m_list = nullptr;
    bool m_bBusy = false;
    QStringList m_originalValues;
};
