#pragma once
// Whether the texts a window paints can be read: each large enough, none
// over another, none crossed by a pen's line or an outline, none covered by
// a fill or a picture painted after it. A fill or picture painted before a
// text is its background; a line that only leads up to a text's edge, and
// a frame drawn round it, leave it whole.

#include "keymodel/paintrecorder.h"

#include <QStringList>
#include <vector>

namespace vm::test {

// Each fault described with the texts' places, for a test's message.
QStringList TextFaults(const std::vector<PaintedItem>& painted, double leastPixels = 8.0);

} // namespace vm::test
