#include "keymodel/keybitsingle.h"

CKeyBitSingle::CKeyBitSingle() { m_nType = TypeBitSingle; }

CKeyBitSingle::~CKeyBitSingle() = default;
