#pragma once
// Whether the computer reports a connection to the internet.

namespace vm {

// False when the system cannot tell.
bool InternetConnected();

} // namespace vm
