// The decode's wait window on both screens: it says what it waits for and
// how long that may take, all of it legible, and it goes at once when the
// wait ends.
#include "machine/dialogs/decodewaitwindow.h"

#include "platform/edition.h"
#include "tests/support/captionfaults.h"
#include "tests/support/waitwindows.h"
#include "widgets/progressdlg.h"

#include <QProgressBar>
#include <gtest/gtest.h>

TEST(DecodeWaitWindow, SaysItWaitsForTheMachineAndForHowLongOnEveryScreen)
{
    for (const vm::Edition edition : {vm::Edition::Desktop, vm::Edition::Handheld}) {
        SCOPED_TRACE(int(edition));
        vm::EditionScope scope(edition);
        auto wait = std::make_unique<vm::DecodeWaitWindow>(nullptr, 71);
        std::vector<CProgressDlg*> open = vm::test::OpenWaitWindows();
        ASSERT_EQ(open.size(), 1u);
        CProgressDlg& dlg = *open[0];
        EXPECT_EQ(dlg.ItemText(CProgressDlg::IDC_MESSAGE),
                  "Decoding: waiting for the machine.\nThis can take up to 71 seconds.\nat most 71 s left");
        const auto* bar = dlg.itemAs<QProgressBar>(CProgressDlg::IDC_PROGRESS);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(vm::test::CaptionFaults(dlg), QStringList());
        if (const QString shots = qEnvironmentVariable("VM_SCREENSHOTS"); !shots.isEmpty())
            dlg.grab().save(shots + QStringLiteral("/decode-wait-%1.png").arg(int(edition)));
        // A second request starts the count again, in the same window.
        wait->Restart();
        EXPECT_EQ(vm::test::OpenWaitWindows().size(), 1u);
        wait.reset();
        EXPECT_TRUE(vm::test::OpenWaitWindows().empty());
    }
}
