#pragma once
// CFavoriteBlankMaker (dialog 341): which of four key-blank makers the key
// database and the deployment jobs include. OK stores the four switches and
// marks the question as answered; Cancel stores nothing.

#include "framework/dialog.h"

class CFavoriteBlankMaker : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDD = 341 };
    enum : int { IDC_SILCA = 1249, IDC_ILCO = 1250, IDC_JMA = 1251, IDC_KEYLINE = 1252 };
    explicit CFavoriteBlankMaker(QWidget* parent = nullptr);

    // The four checks.
    int m_bSilca = 0;
    int m_bIlco = 0;
    int m_bJMA = 0;
    int m_bKeyLine = 0;

    // The handheld shows only the makers whose folder (named SILCA, ILCO,
    // JMA or KEYLINE in any case, at any depth) is below the key folder.
    struct MakersPresent {
        bool silca = false, ilco = false, jma = false, keyLine = false;
    };
    static MakersPresent ScanMakerFolders(const QString& modelFolder);

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
};

namespace vm {

// Opens the favourite blank makers modally with the switches cleared first,
// as every opener does, and returns the dialog's result: the key database
// rebuilds its key tree on IDOK; the SD-card upgrade and the handheld
// installation go on only on IDOK.
int RunFavoriteBlankMaker(QWidget* parent);

} // namespace vm
