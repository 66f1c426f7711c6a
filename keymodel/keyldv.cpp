#include "keymodel/keyldv.h"

CKeyLDV::CKeyLDV() { m_nType = TypeLDV; }

CKeyLDV::~CKeyLDV() = default;
