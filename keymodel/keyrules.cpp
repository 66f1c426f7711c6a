// Depth, code and key-data rules of the base class.
#include "keymodel/key.h"

// Placeholders until the depth and code rules land: they answer "nothing".
char16_t CKey::GetDepthLabel(int, int) const { return u'0'; }
QString CKey::FormatDepth(double) const { return {}; }
bool CKey::IsDepthDefined(int, int) const { return true; }
double CKey::GetDepthValue(int, double) const { return 0.0; }
double CKey::InterpolateDepth(int, double) const { return 0.0; }
double CKey::GetBladeLength() const { return 0.0; }
QString CKey::BuildCutDataCommand(int, bool) const { return {}; }
void CKey::SetCode(const QString&) {}
QString CKey::GetCode() const { return {}; }

double CKey::GetHeadMargin() const { return 3.5; }
// A decoded bitting from the machine is already a bitting text.
QString CKey::ConvertDecodedCode(const QString& text) const { return text; }
bool CKey::CanCutWithCutter(double) const { return true; }
// Empty: this type has no key-code translation.
QString CKey::TranslateKeyCode(const QString&) const { return {}; }
bool CKey::HasSecondStep() const { return false; }
