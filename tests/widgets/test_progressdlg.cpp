/*
 * Tests for the wait window: its bar moves one step per timer delivery up to ten, after which the
 * timer is gone; without the progress flag the bar is hidden and no timer is set. The background
 * is checked row by row against GradientRow, and the message is checked for dark grey. The
 * handheld edition is checked for its blue face, its keep-awake line, its tap-to-close and the
 * contrast of its texts. WorkerWaitWindow is made, updated and destroyed on a worker thread while
 * the dialog lives on the interface thread, so each step shows only after this thread processes
 * its queued events.
 */
#include "widgets/progressdlg.h"

#include "platform/edition.h"
#include "tests/support/contrast.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

using namespace vm;

TEST(ProgressDlg, TheBarStepsTenTimesAndThenStaysFull)
{
    CProgressDlg dlg;
    dlg.m_strMessage = QStringLiteral("传送... (COM12)");
    dlg.m_bProgress = true;
    dlg.Create();
    auto* bar = dlg.itemAs<QProgressBar>(CProgressDlg::IDC_PROGRESS);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(dlg.IsItemShown(CProgressDlg::IDC_PROGRESS));
    EXPECT_EQ(dlg.ItemText(CProgressDlg::IDC_MESSAGE), QStringLiteral("传送... (COM12)"));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(dlg.HasTimer(CProgressDlg::kTimer));
    for (int i = 1; i <= 10; ++i) {
        dlg.DeliverTimer(CProgressDlg::kTimer);
        EXPECT_EQ(dlg.m_nStep, i);
        EXPECT_EQ(bar->value(), i);
        // i < 10: the timer must survive deliveries one to nine and be gone after the tenth, so
        // the bar stays at its maximum.
        EXPECT_EQ(dlg.HasTimer(CProgressDlg::kTimer), i < 10);
    }
}

TEST(ProgressDlg, WithoutTheProgressFlagTheBarIsHiddenAndNoTimerRuns)
{
    CProgressDlg dlg;
    dlg.m_strMessage = QStringLiteral("Recovering Key Data...wait...");
    dlg.Create();
    EXPECT_FALSE(dlg.IsItemShown(CProgressDlg::IDC_PROGRESS));
    EXPECT_FALSE(dlg.HasTimer(CProgressDlg::kTimer));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint); // no caption
}

TEST(ProgressDlg, BackgroundGradientAndTextColour)
{
    const QColor face(240, 240, 240);
    EXPECT_EQ(CProgressDlg::GradientRow(face, 0, 100), face);
    // Row 0 of 100 gives the face colour unchanged; rows 50 and 99 pin the blended values, whose
    // integer quotients are truncated rather than rounded.
    EXPECT_EQ(CProgressDlg::GradientRow(face, 50, 100), QColor(120, 184, 216));
    EXPECT_EQ(CProgressDlg::GradientRow(face, 99, 100), QColor(3, 130, 193)); // quotients truncated

    CProgressDlg dlg;
    dlg.Create();
    const QImage shot = dlg.grab().toImage();
    const QColor pageFace = dlg.palette().color(QPalette::Button);
    const int h = dlg.height();
    // The first and last rows of the grab must match GradientRow for the dialog's own height and
    // its Button palette colour.
    EXPECT_EQ(QColor(shot.pixel(1, 0)), CProgressDlg::GradientRow(pageFace, 0, h));
    EXPECT_EQ(QColor(shot.pixel(1, h - 1)), CProgressDlg::GradientRow(pageFace, h - 1, h));
    EXPECT_EQ(dlg.itemAs<QLabel>(CProgressDlg::IDC_MESSAGE)->palette().color(QPalette::WindowText), QColor(64, 64, 64));
}

TEST(ProgressDlg, HandheldWindow)
{
    // The handheld edition holds while this scope lasts; the inner block ends the first dialog
    // before the second one is made.
    EditionScope handheld(Edition::Handheld);
    {
        CProgressDlg dlg;
        dlg.m_bProgress = true;
        dlg.Create();
        EXPECT_TRUE(dlg.IsItemShown(CProgressDlg::IDC_KEEP_AWAKE));
        EXPECT_EQ(dlg.ItemText(CProgressDlg::IDC_KEEP_AWAKE), "Keep PDA awake while data transmission.");
        const QImage shot = dlg.grab().toImage();
        EXPECT_EQ(QColor(shot.pixel(1, 1)), QColor(0, 64, 128));
        dlg.SetMessage(QStringLiteral("model/a.vif is being recorved..."));
        EXPECT_EQ(dlg.ItemText(CProgressDlg::IDC_MESSAGE), "model/a.vif is being recorved...");
        // A tap closes it.
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(2, 2));
        // The click hides the dialog at once, with no event processing in between.
        EXPECT_FALSE(dlg.isVisible());
    }
    CProgressDlg dlg;
    // The keep-awake line shows only while m_bKeepAwake is set; the first dialog kept the default
    // and showed it.
    dlg.m_bKeepAwake = false;
    dlg.Create();
    EXPECT_FALSE(dlg.IsItemShown(CProgressDlg::IDC_KEEP_AWAKE));
}

// The handheld's dark blue wait window: its message and its keep-awake
// line can be read (the dark grey of the desktop cannot be, there).
TEST(ProgressDlg, TheHandheldTextsCanBeReadOnTheirBlue)
{
    EditionScope handheld(Edition::Handheld);
    CProgressDlg dlg;
    dlg.m_strMessage = QStringLiteral("Transmitting... (COM5:)");
    dlg.Create();
    // Converted to RGB32 so that every pixel is read in one known format before the contrast is
    // measured.
    const QImage shot = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(shot.pixel(1, 1)), QColor(0, 64, 128));
    for (int id : {CProgressDlg::IDC_MESSAGE, CProgressDlg::IDC_KEEP_AWAKE}) {
        const QWidget* label = dlg.item(id);
        ASSERT_NE(label, nullptr);
        // The contrast is measured across each label's own rectangle and must reach at least 4.5.
        EXPECT_GE(test::CaptionContrast(shot, label->geometry()), 4.5) << id;
    }
    // Only when VM_SCREENSHOTS names a folder is the shot saved there; otherwise nothing is
    // written.
    if (const char* folder = std::getenv("VM_SCREENSHOTS"))
        shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/wait-window.png"));
}

namespace {
CProgressDlg* FindWaitWindow()
{
    // Hidden dialogs are skipped, so a closed window counts as absent even before it is deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CProgressDlg*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

void RunOnWorker(const std::function<void()>& f)
{
    // wait blocks until f has returned, so everything the worker posted is already queued when
    // this returns; the QThread object is deleted only after it has finished.
    std::unique_ptr<QThread> t(QThread::create(f));
    t->start();
    t->wait();
}
} // namespace

TEST(ProgressDlg, AWorkerOpensAndClosesItThroughQueuedCalls)
{
    std::unique_ptr<WorkerWaitWindow> window;
    RunOnWorker([&] { window = std::make_unique<WorkerWaitWindow>(QStringLiteral("传送... (COM3:)"), true); });
    // The worker's constructor only queues the open; the dialog appears when this thread processes
    // events.
    EXPECT_EQ(FindWaitWindow(), nullptr); // nothing happens until the interface thread runs
    QCoreApplication::processEvents();
    CProgressDlg* dlg = FindWaitWindow();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->ItemText(CProgressDlg::IDC_MESSAGE), QStringLiteral("传送... (COM3:)"));
    EXPECT_TRUE(dlg->HasTimer(CProgressDlg::kTimer));
    EXPECT_EQ(dlg->thread(), QThread::currentThread());

    RunOnWorker([&] { window->SetMessage(QStringLiteral("next")); });
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->ItemText(CProgressDlg::IDC_MESSAGE), "next");

    // QPointer clears itself when the dialog is deleted, which shows that the deferred deletion
    // took place.
    QPointer<CProgressDlg> guard(dlg);
    RunOnWorker([&] { window.reset(); });
    QCoreApplication::processEvents();
    // processEvents does not deliver DeferredDelete events, so they are sent here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(ProgressDlg, AWindowClosedBeforeItOpenedNeverShows)
{
    // Both the open and the close are queued before the interface thread runs; once both are
    // handled, no visible dialog remains.
    RunOnWorker([] { WorkerWaitWindow window(QStringLiteral("short"), false); });
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindWaitWindow(), nullptr);
}
