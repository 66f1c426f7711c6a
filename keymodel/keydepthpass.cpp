/*
 * Out-of-line destructor of the abstract base for level-by-level key types.
 */
#include "keymodel/keydepthpass.h"

CKeyDepthPass::~CKeyDepthPass() = default;
