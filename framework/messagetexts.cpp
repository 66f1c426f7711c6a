#include "framework/messagetexts.h"

#include "framework/resource.h"

namespace vm::msg {

QString Text(const MessageText& message)
{
    return HasString(message.id) ? LoadString(message.id) : QString::fromUtf8(message.text);
}

} // namespace vm::msg
