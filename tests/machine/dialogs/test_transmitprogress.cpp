#include "machine/dialogs/transmitwaitwindow.h"
#include "machine/link/transmitprogress.h"
#include "widgets/progressdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

std::vector<CProgressDlg*> OpenWaitWindows()
{
    std::vector<CProgressDlg*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CProgressDlg*>(w); d && d->isVisible())
            out.push_back(d);
    return out;
}

} // namespace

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(OpenWaitWindows().empty());
}
