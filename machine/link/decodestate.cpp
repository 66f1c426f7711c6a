/*
 * The shared decode reader flags, all starting cleared.
 */
#include "machine/link/decodestate.h"

std::atomic<bool> DecodeReaderActive{false};
std::atomic<std::int32_t> DecodeReadsLeft{0};
std::atomic<bool> DecodeReaderStopped{false};
