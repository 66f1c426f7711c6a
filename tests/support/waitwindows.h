#pragma once
// The wait windows (dialog 236) a test finds on screen.

#include <vector>

class CProgressDlg;

namespace vm::test {

// The visible ones, top-level.
std::vector<CProgressDlg*> OpenWaitWindows();

} // namespace vm::test
