#include "keymodel/keylaserroute.h"

CKeyLaserRoute::CKeyLaserRoute() { m_nType = TypeLaserRoute; }

CKeyLaserRoute::~CKeyLaserRoute() = default;
