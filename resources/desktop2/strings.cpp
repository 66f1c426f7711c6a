// The second edition's own strings, in number order.
#include "resources/desktop2/desktop2.h"

namespace vm::res {
namespace {

constexpr StringEntry kStrings[] = {
    {128, "Velmor 5\n\nVelmor 5\nVelmor 5 Files (*.vif)\n.vif\nKey-Selvik.Document\nKey-Selvik.Document"},
};

constexpr StringEntry kTurkish[] = {
    {217, "SD kart güncellemesi tamamlandı."}, // with its Turkish letters, as the catalogue has it
    {249, "tr"},
};

} // namespace

std::span<const StringEntry> Desktop2Strings() { return kStrings; }
std::span<const StringEntry> Desktop2TurkishStrings() { return kTurkish; }

} // namespace vm::res
