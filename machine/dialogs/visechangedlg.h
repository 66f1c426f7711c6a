#pragma once
// CViseChangeDlg: how to clamp the key before a cut or a decode, as a
// picture and a sentence chosen by machine model, key type, clamp and stop.

#include "framework/dialog.h"

class CKey;

class CViseChangeDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 204 };
    // The clamp picture is the handheld's own: which clamp holds the key.
    enum : int { IDC_INSTRUCTION = 1115, IDC_PICTURE = 1116, IDC_CLAMP_PICTURE = 1117 };
    explicit CViseChangeDlg(QWidget* parent = nullptr);

    CKey* m_pKey = nullptr;
    int m_nStopPosition = 4; // 0 shoulder stop, 1 to 4 tip stops; 4 also the bottom clamp of models 0 and 1
    int m_nClamp = 0;        // 0 top, 1 bottom, 2 reverse
    int m_nDecode = 0;       // 1 when a decode follows

protected:
    bool OnInitDialog() override;
};
