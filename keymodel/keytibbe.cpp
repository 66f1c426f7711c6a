#include "keymodel/keytibbe.h"

CKeyTibbe::CKeyTibbe() { m_nType = TypeTibbe; }

CKeyTibbe::~CKeyTibbe() = default;
