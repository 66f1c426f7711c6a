#include "keymodel/keybitdouble.h"

CKeyBitDouble::CKeyBitDouble() { m_nType = TypeBitDouble; }

CKeyBitDouble::~CKeyBitDouble() = default;
