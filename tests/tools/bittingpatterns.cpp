/*
 * Names depth patterns and writes them into a key's bitting arrays. A Pattern maps cut index i and
 * depth count k to a depth number, and SetBitting fills sides A and B for m_nCutCount cuts, so
 * both arrays must hold at least that many entries.
 */
#include "tests/tools/bittingpatterns.h"

#include "keymodel/keydimple.h"

namespace vm::test {

const std::vector<std::pair<const char*, Pattern>>& BittingPatterns()
{
    static const std::vector<std::pair<const char*, Pattern>> patterns = {
        {"shallowest", [](int, int) { return 1.0; }},
        {"deepest", [](int, int k) { return double(k); }},
        {"zigzag", [](int i, int k) { return i % 2 == 0 ? 1.0 : double(k); }},
        {"zagzig", [](int i, int k) { return i % 2 == 0 ? double(k) : 1.0; }},
        {"stairs", [](int i, int k) { return double(1 + i % k); }},
    };
    return patterns;
}

void SetBitting(CKey& key, const Pattern& a, const Pattern& b)
{
    const int k = key.m_nDepthCount;
    for (int i = 0; i < key.m_nCutCount; ++i) {
        key.m_dBittingA[static_cast<size_t>(i)] = a(i, k);
        key.m_dBittingB[static_cast<size_t>(i)] = b(i, k);
    }
    if (auto* dimple = dynamic_cast<CKeyDimple*>(&key))
        for (int r = 0; r < dimple->m_nRowCount; ++r)
            for (int j = 0; j < dimple->m_nDimpleCount[static_cast<size_t>(r)]; ++j)
                dimple->m_dDimpleBitting[static_cast<size_t>(r)][static_cast<size_t>(j)] =
                    a(j + r, dimple->m_nRowDepthCount[static_cast<size_t>(r)]);
}

Pattern Shifted(const Pattern& p)
{
    // Shifting zigzag gives zagzig, because cut i takes cut i+1's depth.
    return [p](int i, int k) { return p(i + 1, k); };
}

} // namespace vm::test
