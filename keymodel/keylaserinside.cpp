#include "keymodel/keylaserinside.h"

CKeyLaserInside::CKeyLaserInside() { m_nType = TypeLaserInside; }

CKeyLaserInside::~CKeyLaserInside() = default;
