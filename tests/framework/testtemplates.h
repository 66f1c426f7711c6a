/*
 * Builds a resource set of test-only dialogs and one menu, all numbered in the 900s, and a scope
 * class that installs it for the Desktop edition. TestResources() creates the set once, as a
 * function-local static, from the constexpr tables and a pointer to the desktop set.
 * TestResourceScope keeps the set that installing replaced and puts it back when the scope ends.
 */
#pragma once
// A dialog template and a menu of the tests' own, installed over the desktop
// resources (which stay the fallback) for the lifetime of a scope.

#include "framework/resource.h"
#include "resources/desktop/desktop.h"

namespace vm::test {

enum : int {
    kTestDialog = 900,
    kTestMenuDialog = 902,
    kLabelDialog = 903,
    kTestMenu = 901,
    kPageA = 910,
    kPageB = 911,
    kPageC = 912
};

inline constexpr ControlTemplate kTestControls[] = {
    {1000, ControlKind::Static, "Name:", 7, 9, 40, 8},
    {1001, ControlKind::Edit, "", 50, 7, 100, 14},
    {1002, ControlKind::Edit, "", 50, 25, 40, 14},
    {1003, ControlKind::CheckBox, "Auto", 7, 45, 60, 10, CF_AUTO},
    {1004, ControlKind::CheckBox, "Manual", 70, 45, 60, 10},
    {1010, ControlKind::RadioButton, "A", 7, 60, 30, 10, CF_GROUP | CF_AUTO},
    {1011, ControlKind::RadioButton, "B", 40, 60, 30, 10, CF_AUTO},
    {1012, ControlKind::RadioButton, "C", 73, 60, 30, 10, CF_AUTO},
    {1020, ControlKind::PushButton, "Go", 7, 80, 50, 14, CF_GROUP},
    {1021, ControlKind::Edit, "hidden", 60, 80, 50, 14, CF_HIDDEN},
    {1022, ControlKind::PushButton, "Off", 115, 80, 30, 14, CF_DISABLED},
    {1030, ControlKind::Edit, "line 1\r\nline 2", 7, 97, 100, 20, CF_MULTILINE},
    {1, ControlKind::DefPushButton, "OK", 143, 100, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 143, 80, 50, 14},
};

// Popups nest in this flat list: each MenuPopup opens a level that the next unmatched MenuEnd
// closes. "More" sits inside "&File", so two MenuEnds close both, and "Context" is a second
// top-level popup.
inline constexpr MenuEntry kTestMenuEntries[] = {
    MenuPopup("&File"),
    MenuItem(2001, "Enable me"),
    MenuItem(2002, "Check me"),
    MenuSeparator(),
    MenuItem(2003, "No handler"),
    MenuPopup("More"),
    MenuItem(2004, "Inner"),
    MenuEnd(),
    MenuEnd(),
    MenuPopup("Context"),
    MenuItem(2005, "Copy"),
    MenuEnd(),
};

inline constexpr ControlTemplate kMenuDialogControls[] = {
    {1001, ControlKind::Edit, "", 7, 7, 100, 14},
};

inline constexpr ControlTemplate kLabelControls[] = {
    {1001, ControlKind::Static, "Üst mengene\nİkinci satır", 7, 7, 100, 18},
};

inline constexpr ControlTemplate kPageControls[] = {
    {1101, ControlKind::Edit, "", 7, 7, 60, 14},
};

// The three page templates share kPageControls but differ in size and carry DF_CHILD. Only
// kTestMenuDialog names a menu, with flags 0.
inline constexpr DialogTemplate kTestDialogs[] = {
    {kTestDialog, "Test dialog", 200, 120, kTestControls},
    {kTestMenuDialog, "With menu", 120, 40, kMenuDialogControls, 0, kTestMenu},
    {kLabelDialog, "Labels", 120, 40, kLabelControls},
    {kPageA, "Page A", 120, 60, kPageControls, DF_CHILD},
    {kPageB, "Page B", 150, 50, kPageControls, DF_CHILD},
    {kPageC, "Page C", 100, 70, kPageControls, DF_CHILD},
};

inline constexpr MenuTemplate kTestMenus[] = {{kTestMenu, kTestMenuEntries}};

inline const ResourceSet& TestResources()
{
    // A function-local static, so every scope installs the same object and the returned pointer
    // outlives each scope.
    static const ResourceSet set{"test", {}, kTestDialogs, kTestMenus, nullptr, &res::Desktop()};
    return set;
}

class TestResourceScope {
public:
    // m_old is declared first, so the install runs before the EditionScope is built. The
    // destructor body then restores while that scope is still alive.
    TestResourceScope() : m_old(InstallResources(Edition::Desktop, &TestResources())), m_edition(Edition::Desktop) {}
    ~TestResourceScope() { InstallResources(Edition::Desktop, m_old); }
    // Copies are deleted so that only one destructor restores m_old.
    TestResourceScope(const TestResourceScope&) = delete;
    TestResourceScope& operator=(const TestResourceScope&) = delete;

private:
    const ResourceSet* m_old;
    EditionScope m_edition;
};

} // namespace vm::test
