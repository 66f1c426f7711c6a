/*
 * Shows field k and its label while the count exceeds k: count 3 shows the first three, and zero
 * or less hides all eight.
 */
#include "keyeditor/valuefields.h"

#include "framework/dialog.h"

namespace vm {

void ShowValueFields(Dialog& dialog, const std::array<int, 8>& fields, const std::array<int, 8>& labels, int count)
{
    for (size_t k = 0; k < fields.size(); ++k) {
        const bool shown = count >= static_cast<int>(k) + 1;
        dialog.ShowItem(fields[k], shown);
        dialog.ShowItem(labels[k], shown);
    }
}

} // namespace vm
