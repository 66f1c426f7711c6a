#pragma once
// CAdvancedKeyInfoPane (dialog 342): finds a key by car. The operator picks a
// car maker, a model and a year from the key lookup table, sees the blank
// codes of the chosen key-blank maker, and a code opens its key file in the
// key database dialog. A child pane of that dialog, in place of its key tree.

#include "framework/dialog.h"

#include <QPointer>
#include <QStringList>

class CDatabaseDlg;

class CAdvancedKeyInfoPane : public vm::Dialog {
    Q_OBJECT
public:
    enum : int {
        IDC_MAKERS = 1254, IDC_MODELS = 1255, IDC_YEARS = 1256, IDC_CODES = 1257, IDC_BLANK_MAKERS = 1262,
        IDC_MAKER_LABEL = 1261, IDC_MODEL_LABEL = 1260, IDC_YEAR_LABEL = 1259,
    };
    // tablePath: the key lookup table; empty for the one beside the program.
    explicit CAdvancedKeyInfoPane(QWidget* parent = nullptr, const QString& tablePath = {});

    // The key database dialog that opens a chosen code's key file; none:
    // choosing a code does nothing.
    void SetOwner(CDatabaseDlg* owner) { m_pOwner = owner; }
    const QStringList& Lines() const { return m_lines; }

    // The first selected entry of a list, or empty.
    QString SelectedText(int listId) const;
    // The key files a code is looked for in, in order: below "model" by car
    // maker and key-blank maker, then below "blanks" by key-blank maker.
    // Parts that are not one folder or file name give no path.
    QStringList KeyFilePaths(const QString& carMaker, const QString& blankMaker, const QString& code) const;

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    // A child pane does not end: Enter and Escape belong to its owner.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void OnMakerChanged();
    void OnModelChanged();
    void OnYearChanged();
    void OnCodeChanged();
    void OnBlankMakerChanged();
    void Fill(int listId, const QStringList& entries);
    void Empty(int listId);
    void Layout(int cx, int cy);

    QString m_tablePath;
    QStringList m_lines;
    QPointer<CDatabaseDlg> m_pOwner;
};
