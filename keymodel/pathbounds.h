#pragma once
// A cutter path walks the key's lengths in pass steps. A key file may claim
// lengths no key has (1e300 mm, infinities) and an option text a step of
// almost nothing: such a path would never end, or fill the memory, on the
// screen as in a job. Such a key has no path.

class CKey;

namespace vm {

// No key is longer or wider; no path needs more steps.
inline constexpr double kMaxKeyLengthMm = 1000.0;
inline constexpr double kMaxPathSteps = 100000.0;

// True when every length of the key and the cutter's diameter are numbers
// within kMaxKeyLengthMm, the step is above 0, and the longest length takes
// at most kMaxPathSteps pass steps.
bool IsPathBounded(const CKey& key, double passStep, double cutterDiameter);

} // namespace vm
