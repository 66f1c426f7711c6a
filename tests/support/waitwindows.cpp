/*
 * Returns the visible top-level CProgressDlg windows, in the order QApplication lists its
 * top-level widgets.
 */
#include "tests/support/waitwindows.h"

#include "widgets/progressdlg.h"

#include <QApplication>

namespace vm::test {

std::vector<CProgressDlg*> OpenWaitWindows()
{
    std::vector<CProgressDlg*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CProgressDlg*>(w); d && d->isVisible())
            out.push_back(d);
    return out;
}

} // namespace vm::test
