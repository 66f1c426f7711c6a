#pragma once
// The start-up notification: a message posted to an outside program's window
// that marks itself with the user value "ZQJ" and whose title holds a fixed
// fragment. None of this system's programs owns such a window.

#include <QtGlobal>

namespace vm {

// "ZQJ" and a zero byte, from the lowest byte up.
constexpr quint32 kCompanionUserData = 'Z' | ('Q' << 8) | ('J' << 16);
// The fragment the window's title holds.
inline constexpr char kCompanionTitleFragment[] = "Velmor Companion";
// The message it gets, with both parameters 0.
constexpr int kCompanionMessage = 0x0400 + 0x68;

// One pass: finds the first such window and posts it the message. True when
// there was one.
bool NotifyCompanionWindow();

} // namespace vm
