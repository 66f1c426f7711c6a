#pragma once
// Which flow cuts a key: the machine model and the key type decide.

namespace vm {

enum class CutFlow { None, ModelK2, Flat, Dimple, Tibbe, Tubular, Ldv };

// The flow for a machine model and key type.
CutFlow CutFlowFor(int model, int keyType);

} // namespace vm
