#include "keymodel/keylasersingle.h"

CKeyLaserSingle::CKeyLaserSingle() { m_nType = TypeLaserSingle; }

CKeyLaserSingle::~CKeyLaserSingle() = default;

void CKeyLaserSingle::Serialize(CKeyArchive& ar)
{
    CKey::Serialize(ar);
    if (m_dStopperDepth == 0.0)
        m_dStopperDepth = 1.0;
}
