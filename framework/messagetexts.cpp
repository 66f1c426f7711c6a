/*
 * Gives a message from the installed string table by its number; without that entry it gives the
 * built-in text, the handheld's own on the handheld where there is one.
 */
#include "framework/messagetexts.h"

#include "framework/resource.h"
#include "platform/edition.h"

namespace vm::msg {

QString Text(const MessageText& message)
{
    if (HasString(message.id))
        return LoadString(message.id);
    return QString::fromUtf8(IsHandheld() && message.handheld ? message.handheld : message.text);
}

} // namespace vm::msg
