/*
 * Runs the Tibbe cutting dialog modally on the key, from level 1, with the sensed flag stored as 0
 * or 1.
 */
#include "machine/tibbecut.h"

#include "keymodel/keytibbe.h"
#include "machine/cuttibbedlg.h"

namespace vm {

void RunTibbeCutting(CKeyTibbe& key, bool sensed, QWidget* parent)
{
    CCutTibbeDlg dlg(parent);
    dlg.m_pKey = &key;
    dlg.m_nLevel = 1;
    dlg.m_bSensed = sensed ? 1 : 0;
    dlg.DoModal();
}

} // namespace vm
