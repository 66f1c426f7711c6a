// Drawing shared by every key type.
#include "keymodel/key.h"

#include "keymodel/interfacedc.h"

// Placeholders until the key drawing lands: they draw nothing.
void CKey::Draw(CInterfaceDC&, int, int, int, int) {}
void CKey::DrawThumbnail(CInterfaceDC&, int, int, int, int) {}
void CKey::DrawCaption(CInterfaceDC&, int, int, int, int) {}
void CKey::DrawStopMarks(CInterfaceDC&) {}
void CKey::DrawDepthLines(CInterfaceDC&) {}
void CKey::DrawInfo(CInterfaceDC&, int, int, int, int) {}
void CKey::DrawDimensions(CInterfaceDC&, int, double, double, int) {}
void CKey::DrawCutLabel(CInterfaceDC&, int, double, int, int) {}
void CKey::DrawDepthRuler(CInterfaceDC&, double, int) {}
void CKey::DrawDepthScale(CInterfaceDC&, int, int) {}

// A plain key has no outline and no cutter path of its own.
void CKey::DrawBlade(CInterfaceDC&) {}
bool CKey::DrawCutPath(CInterfaceDC&) { return true; }
