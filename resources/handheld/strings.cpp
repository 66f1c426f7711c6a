// The handheld string table, in number order.
#include "resources/handheld/handheld.h"

namespace vm::res {
namespace {

// Kept in ascending number order. 221 to 226 hold the letters of the six filter groups, written
// without the spaces of the matching [Filter] menu items; 253 and 254 are two-line texts split by
// \n.
constexpr StringEntry kStrings[] = {
    {128, "Tolvik5\n\nTolvik5\nTolvik5 Files (*.vif)\n.vif\nTolvik5.Document\nTolvik5.Document"},
    {157, "The selected COM port is "},
    {158, "Is it right?"},
    {159, "COM Port Confirmation"},
    {160, "Select correct COM port at Menu."},
    {186, "Machine model is not selected."},
    {220, "waiting for decoded bitting..."},
    {221, "EFGH"},
    {222, "ABCD"},
    {223, "QRST"},
    {224, "MNOP"},
    {225, "IJKL"},
    {226, "UVWXYZ"},
    {232, " search results"},
    {234, "Input key type name to search."},
    {253, "Measured from the tip, cut 1 lies farthest from it.\nEnter the positions from the largest down."},
    {254, "Measured from the shoulder, cut 1 lies nearest it.\nEnter the positions from the smallest up."},
    {301, "[Automobile Key Cut]"},
    {302, "[Menu]"},
    {57344, "Tolvik5"},
};

} // namespace

// Returns a view of the static table, valid for the whole run.
std::span<const StringEntry> HandheldStrings() { return kStrings; }

} // namespace vm::res
