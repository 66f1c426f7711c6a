/*
 * Tests the wait window that TransmitProgress opens once InstallTransmitWaitWindow has registered
 * it. Open returns a handle, and the window stays in OpenWaitWindows with its message and a bar
 * until that handle is released and deferred deletions run. In block mode, ShowProgress adds the
 * line TransmitProgressLine builds under the message and sets the bar to the share sent, so no
 * timer fills the bar.
 */
#include "machine/dialogs/transmitwaitwindow.h"
#include "machine/link/transmitprogress.h"
#include "tests/support/waitwindows.h"
#include "widgets/progressdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressBar>
#include <gtest/gtest.h>

using vm::test::OpenWaitWindows;

TEST(TransmitProgress, WaitWindowShowsWithBarUntilDestroyed)
{
    vm::InstallTransmitWaitWindow();
    auto window = vm::TransmitProgress::Current().Open(QStringLiteral("Transmitting... (COM5)"));
    ASSERT_NE(window, nullptr);
    const auto open = OpenWaitWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->m_strMessage, "Transmitting... (COM5)");
    EXPECT_TRUE(open[0]->m_bProgress);
    window.reset();
    // The window goes through a deferred delete, so posted DeferredDelete events are run before
    // checking that no wait window is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(OpenWaitWindows().empty());
}

TEST(TransmitProgress, BlockModeShowsBytesSentAndThePauseLeft)
{
    EXPECT_EQ(vm::TransmitProgressLine(1024, 5120, 57), "1024 of 5120 bytes sent, next in 57 s");
    // With no pause left, the "next in" clause is dropped.
    EXPECT_EQ(vm::TransmitProgressLine(5120, 5120, 0), "5120 of 5120 bytes sent");

    vm::InstallTransmitWaitWindow();
    auto window = vm::TransmitProgress::Current().Open(QString::fromUtf8("传送... (COM5:)"));
    ASSERT_NE(window, nullptr);
    const auto open = OpenWaitWindows();
    ASSERT_EQ(open.size(), 1u);
    window->ShowProgress(1024, 5120, 57);
    EXPECT_EQ(open[0]->ItemText(CProgressDlg::IDC_MESSAGE), QString::fromUtf8("传送... (COM5:)\n1024 of 5120 bytes sent, next in 57 s"));
    auto* bar = open[0]->itemAs<QProgressBar>(CProgressDlg::IDC_PROGRESS);
    ASSERT_NE(bar, nullptr);
    // 1024 of 5120 is one fifth, so value times 5 equals the maximum whatever scale the bar uses.
    EXPECT_EQ(bar->value() * 5, bar->maximum()); // a fifth sent
    // The bar no longer fills by itself.
    EXPECT_FALSE(open[0]->HasTimer(CProgressDlg::kTimer));
    window->ShowProgress(5120, 5120, 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
