/*
 * Tests CHyperLink as a static control in a small dialog. The dialog binds id 1242 to the link
 * and, after the base initialisation, makes the link's own text its address. A RecordingLauncher
 * installed through SeamScope records the addresses that get opened instead of starting a browser.
 * This lets each test click the link and check the result with no outside effects.
 */
#include "framework/dataexchange.h"
#include "widgets/hyperlink.h"
#include "tests/support/fakes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace vm;

namespace {

constexpr ControlTemplate kLinkControls[] = {
    {1242, ControlKind::Static, "https://www.example.invalid/", 7, 7, 150, 10},
};
constexpr DialogTemplate kLinkTemplate = {951, "About", 170, 30, kLinkControls};

class AboutDlg : public Dialog {
public:
    AboutDlg() : Dialog(kLinkTemplate) {}
    CHyperLink* link = nullptr;

protected:
    void DoDataExchange(DataExchange& dx) override { DDX_Control(dx, 1242, link); }
    bool OnInitDialog() override
    {
        // SetURL uses link, so it comes after the base initialisation rather than before it.
        Dialog::OnInitDialog();
        link->SetURL(link->text());
        return true;
    }
};

} // namespace

TEST(HyperLink, AClickOpensTheAddressAndMarksItVisited)
{
    test::RecordingLauncher launcher;
    SeamScope<Launcher> scope(&launcher);
    AboutDlg dlg;
    dlg.show();
    ASSERT_NE(dlg.link, nullptr);
    EXPECT_EQ(dlg.link->TextColor(), CHyperLink::kNormal);
    EXPECT_TRUE(dlg.link->font().underline());
    EXPECT_EQ(dlg.link->cursor().shape(), Qt::PointingHandCursor);
    // Moving the mouse over the text switches its colour from kNormal to kHover.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), dlg.link->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.link, &move);
    EXPECT_EQ(dlg.link->TextColor(), CHyperLink::kHover);
    // A click at (5, 5) lands on the text. The launcher must receive the address exactly once, and
    // the link then shows kVisited in both its text colour and its palette.
    QTest::mouseClick(dlg.link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(launcher.opened, std::vector<QString>{"https://www.example.invalid/"});
    EXPECT_TRUE(dlg.link->GetVisited());
    EXPECT_EQ(dlg.link->TextColor(), CHyperLink::kVisited);
    EXPECT_EQ(dlg.link->palette().color(QPalette::WindowText), CHyperLink::kVisited);
}

TEST(HyperLink, WithTheNotifyFlagTheParentIsTold)
{
    test::RecordingLauncher launcher;
    SeamScope<Launcher> scope(&launcher);
    AboutDlg dlg;
    long long told = 0;
    // The handler records the first argument of WM_USER + 101, which the test expects to be the
    // control id, 1242.
    dlg.OnMessage(WM_USER + 101, [&](long long id, long long) {
        told = id;
        return 0LL;
    });
    dlg.show();
    dlg.link->SetNotifyParent(true);
    QTest::mouseClick(dlg.link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(told, 1242);
    // With the notify flag set, the parent is told and the launcher opens nothing, yet the link
    // still counts as visited.
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_TRUE(dlg.link->GetVisited());
}
