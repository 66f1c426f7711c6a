#pragma once
// The decode reply reader's state that every transmission looks at: the
// reader and the transmit thread use the same port, so a new transmission
// stops the reader first.

#include <atomic>
#include <cstdint>

// Set while a decode reply reader exists.
extern std::atomic<bool> DecodeReaderActive;
// The reader's remaining reads; 0 makes it stop after its current read.
extern std::atomic<std::int32_t> DecodeReadsLeft;
// Set when another transmission stopped the reader; a new decode request
// clears it, so that a reader ending without an answer can tell being
// stopped from giving up.
extern std::atomic<bool> DecodeReaderStopped;
