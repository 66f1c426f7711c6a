/*
 * Posts the message to the first listed window with the user value whose title holds the fragment
 * within its first 259 characters.
 */
#include "desktop/startupnotification.h"

#include "platform/programwindows.h"

namespace vm {

bool NotifyCompanionWindow()
{
    for (const ProgramWindowInfo& window : EnumProgramWindows()) {
        if (window.userData != kCompanionUserData)
            continue;
        if (window.title.left(259).contains(QLatin1String(kCompanionTitleFragment))) {
            PostWindowMessage(window, kCompanionMessage, 0, 0);
            return true;
        }
    }
    return false;
}

} // namespace vm
