#include "keymodel/keylaseroutside.h"

CKeyLaserOutside::CKeyLaserOutside() { m_nType = TypeLaserOutside; }

CKeyLaserOutside::~CKeyLaserOutside() = default;
