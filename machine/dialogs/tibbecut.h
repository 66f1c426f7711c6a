#pragma once
// The cut flow of Tibbe keys on machine models 2 and 3.

class CKey;
class CKeyTibbe;
class QWidget;

namespace vm {

// The cut command's flow for a Tibbe key: the Tibbe options (sensing the
// key height or not), then the cutting dialog. Cancel in the options sends
// nothing. False when the key is no Tibbe key or the options were cancelled.
bool CutTibbeKey(QWidget* owner, CKey& key);

// The Tibbe cutting dialog on the key, from level index 1; it sends its
// texts itself.
void RunTibbeCutting(CKeyTibbe& key, bool sensed, QWidget* parent);

} // namespace vm
