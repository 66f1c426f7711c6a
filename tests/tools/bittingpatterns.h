#pragma once
// The bittings every sample is cut with: from the shallowest to the deepest
// and the steepest flanks both ways.

#include <functional>
#include <utility>
#include <vector>

class CKey;

namespace vm::test {

// Depth numbers of a bitting pattern for cut i of n, with k depths.
using Pattern = std::function<double(int i, int k)>;

// shallowest, deepest, zigzag, zagzig, stairs.
const std::vector<std::pair<const char*, Pattern>>& BittingPatterns();

// Side A (and every dimple row) takes a, side B takes b.
void SetBitting(CKey& key, const Pattern& a, const Pattern& b);

// The pattern one cut on, so that neighbouring cuts of the two sides differ.
Pattern Shifted(const Pattern& p);

} // namespace vm::test
