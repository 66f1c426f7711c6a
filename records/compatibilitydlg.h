#pragma once
// CCompatibilityDlg (dialog 139): the groups of interchangeable key names
// from "compat.ifo" as a tree, found by a name from the drop-down list, and
// edited or added in CCompatibilityEditDlg (dialog 194). Every change is
// written back at once.

#include "records/recordsdialog.h"

#include <memory>

class QComboBox;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class CCompatibilityDlg : public vm::RecordsDialog {
    Q_OBJECT
public:
    enum : int { IDD = 139, IDR_MENU = 193 };
    enum : int { IDC_NAMES = 1006, IDC_TREE = 1010, IDC_MENU_BUTTON = 1247 };
    enum : int { ID_EDIT_GROUP = 32828, ID_ADD_GROUP = 32831 };
    // Item data: 0 for a group, 1 for a name.
    static constexpr int DataRole = Qt::UserRole;

    explicit CCompatibilityDlg(QWidget* parent = nullptr);

    // "compat.ifo" in the program folder.
    static QString ListPath();
    // The text shown when the file cannot be read (after its path).
    static QString MissingFileText();

    void LoadList();
    // True when the file was written.
    bool SaveList();
    void EditGroup();
    void AddGroup();
    void OnSelectName();

    QTreeWidget* Tree() const { return m_tree; }
    QComboBox* Names() const { return m_names; }

protected:
    bool OnInitDialog() override;
    QColor FaceColor() const override;
    QWidget* FillingList() const override;

private:
    void FillGroup(QTreeWidgetItem* group, const QString& text);
    void ShowGroup(QTreeWidgetItem* group);

    QTreeWidget* m_tree = nullptr;
    QComboBox* m_names = nullptr;
    // The file is no groups file this program reads: it is not written.
    bool m_bUnreadable = false;
};

class CCompatibilityEditDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDD = 194, IDC_TEXT = 1050, IDC_CLEAR = 1248, IDC_CLEAR_HANDHELD = 3 };

    explicit CCompatibilityEditDlg(QWidget* parent = nullptr);

    QString m_strNames; // 1050

    // The clear button of this edition's dialog.
    static int ClearButton();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;

private:
    void OnClear();
};
