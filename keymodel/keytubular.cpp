#include "keymodel/keytubular.h"

CKeyTubular::CKeyTubular()
{
    m_nType = TypeTubular;
    m_dBladeWidth = 980.0;
    m_dThickness = 100.0;
    m_dCuttingDepth = 90.0;
    m_dGrooveWidth = 4.0;
    m_nAlignment = -1;
}

CKeyTubular::~CKeyTubular() = default;
