#pragma once
// What the earlier steps of the key description chose, for the later steps
// to adapt to: the type from step 1, the cut layout from step 2. Until a
// step has been left, its choices are the key's own.

#include "keymodel/key.h"

namespace vm {

struct DescriptionChoices {
    int type = 0;
    int alignment = 0;
    int sideMode = 0;
    int cutCount = 0;

    static DescriptionChoices Of(const CKey& key)
    {
        return {key.m_nType, key.m_nAlignment, key.m_nSideMode, key.m_nCutCount};
    }
};

} // namespace vm
