#pragma once
// The cut flow of Tibbe keys on machine models 2 and 3.

class CKey;
class CKeyTibbe;
class QWidget;

namespace vm {

// The Tibbe cutting dialog on the key, from level index 1; it sends its
// texts itself.
void RunTibbeCutting(CKeyTibbe& key, bool sensed, QWidget* parent);

} // namespace vm
