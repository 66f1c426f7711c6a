#pragma once
// The serial link's texts, until the string tables carry them.

namespace vm::linktext {

// String 208: asked when a new text is sent while another is still going
// out; Yes cancels the running transmission.
inline constexpr char kBusyQuestion[] =
    "Data is being transmitted.\nDo you want to cancel it and transmit the new data?";
// String 211 of the handheld.
inline constexpr char kBusyQuestionHandheld[] =
    "Data is still being transmitted.\nDo you want to transmit new data canceling the old?";
// String 146, followed by the port and ")" in the wait window.
inline constexpr char kTransmitting[] = "传送... (";
// String 161, after the port name and a space.
inline constexpr char kNotReady[] = " 尚未就绪";

} // namespace vm::linktext
