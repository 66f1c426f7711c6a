/*
 * Fills the side page with the key, speed, cutter and sensed flag, gives the top page only the
 * key, and runs both pages in order as a modal wizard.
 */
#include "machine/ldvcut.h"

#include "framework/propertysheet.h"
#include "keymodel/keyldv.h"
#include "machine/ldvkeycutpages.h"

namespace vm {

void RunLdvWizard(CKeyLDV& key, int speed, const QString& cutter, bool sensed, QWidget* parent)
{
    CLDVKeyCutPage1 side;
    side.m_pKey = &key;
    side.m_nSpeed = speed;
    side.m_strCutter = cutter;
    side.m_bSensed = sensed ? 1 : 0;
    CLDVKeyCutPage2 top;
    top.m_pKey = &key;

    PropertySheet sheet(QString(), parent);
    sheet.SetWizardMode();
    sheet.AddPage(&side);
    sheet.AddPage(&top);
    sheet.DoModal();
}

} // namespace vm
