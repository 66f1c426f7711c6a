// The key preview and the depth fine adjustment, headless.
#include "widgets/spinbutton.h"
#include "keymodel/key.h"
#include "machine/dialogs/codeadjustdlg.h"
#include "machine/dialogs/keypreviewdlg.h"
#include "tests/machine/dialogs/dialogfixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <array>
#include <cmath>

using namespace vm;

namespace {

class KeyPreviewTest : public test::MachineDialogTest {
protected:
    static std::unique_ptr<CKey> Key(int type, int alignment = 0)
    {
        auto key = CKey::CreateKeyOfType(type);
        key->m_nAlignment = alignment;
        key->m_nCutCount = 3;
        key->m_nDepthCount = 3;
        key->m_nSideMode = 2;
        key->m_dBladeWidth = 8.0;
        key->m_dBladeWidth2 = 9.0;
        key->m_dThickness = 2.5;
        key->m_dTipDistance = 4.0;
        for (int i = 0; i < 3; ++i) {
            key->m_dPositionA[i] = key->m_dPositionB[i] = 4.0 + 3.0 * i;
            key->m_dWidthA[i] = key->m_dWidthB[i] = 1.0;
            key->m_dDepthA[i] = key->m_dDepthB[i] = type <= 1 ? 7.0 - 0.5 * i : 1.0 + 0.5 * i;
            key->m_dBittingA[i] = key->m_dBittingB[i] = 1 + i;
        }
        return key;
    }
    static QImage Picture(CKeyPreviewDlg& dlg)
    {
        QImage image(dlg.Client()->size(), QImage::Format_RGB32);
        dlg.Client()->render(&image);
        return image;
    }
    static void Click(CKeyPreviewDlg& dlg)
    {
        const QPointF at(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, dlg.Client()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.Client(), &press);
    }
};

} // namespace

TEST_F(KeyPreviewTest, ViewingAndTransmitButtons)
{
    auto key = Key(CKey::TypeBitSingle);
    for (int transmit : {0, 1}) {
        CKeyPreviewDlg dlg;
        dlg.m_pKey = key.get();
        dlg.m_nTransmit = transmit;
        dlg.EnsureInitialized();
        EXPECT_EQ(dlg.IsItemShown(IDOK), transmit == 1);
        EXPECT_EQ(dlg.ItemText(IDCANCEL), transmit ? "取消" : "关闭");
        EXPECT_FALSE(dlg.IsItemShown(CKeyPreviewDlg::IDC_OPTION));  // nothing to choose for a single key
        EXPECT_FALSE(dlg.IsItemShown(CKeyPreviewDlg::IDC_PORT));
    }
}

// Laser(Sgl) with no tip opening: "Nose" cleared; checking it gives the key
// an opening of 2 mm, clearing it none; other laser types hide the check.
TEST_F(KeyPreviewTest, NoseSetsTheTipOpening)
{
    auto key = Key(CKey::TypeLaserSingle);
    key->m_dTipOpening = 0.0;
    CKeyPreviewDlg dlg;
    dlg.m_pKey = key.get();
    dlg.EnsureInitialized();
    EXPECT_TRUE(dlg.IsItemShown(CKeyPreviewDlg::IDC_OPTION));
    EXPECT_EQ(dlg.ItemText(CKeyPreviewDlg::IDC_OPTION), "Nose");
    EXPECT_EQ(dlg.IsChecked(CKeyPreviewDlg::IDC_OPTION), 0);
    dlg.SetChecked(CKeyPreviewDlg::IDC_OPTION, 1);
    dlg.SendCommand(CKeyPreviewDlg::IDC_OPTION);
    EXPECT_EQ(key->m_dTipOpening, 2.0);
    dlg.SetChecked(CKeyPreviewDlg::IDC_OPTION, 0);
    dlg.SendCommand(CKeyPreviewDlg::IDC_OPTION);
    EXPECT_EQ(key->m_dTipOpening, 0.0);

    key->m_dTipOpening = 0.5;
    CKeyPreviewDlg again;
    again.m_pKey = key.get();
    again.EnsureInitialized();
    EXPECT_EQ(again.IsChecked(CKeyPreviewDlg::IDC_OPTION), 1);

    auto outside = Key(CKey::TypeLaserOutside);
    CKeyPreviewDlg other;
    other.m_pKey = outside.get();
    other.EnsureInitialized();
    EXPECT_FALSE(other.IsItemShown(CKeyPreviewDlg::IDC_OPTION));
}

// A shoulder-aligned double key: "Cut Tip" from CutLength, and the choice
// kept for the next cut when the preview transmits.
TEST_F(KeyPreviewTest, CutTipIsKeptOnTransmit)
{
    Store("CutLength", 1);
    auto key = Key(CKey::TypeBitDouble);
    CKeyPreviewDlg dlg;
    dlg.m_pKey = key.get();
    dlg.m_nTransmit = 1;
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.ItemText(CKeyPreviewDlg::IDC_OPTION), "Cut Tip");
    EXPECT_EQ(dlg.IsChecked(CKeyPreviewDlg::IDC_OPTION), 1);
    EXPECT_EQ(dlg.m_bCutTip, 1);
    dlg.SetChecked(CKeyPreviewDlg::IDC_OPTION, 0);
    dlg.SendCommand(CKeyPreviewDlg::IDC_OPTION);
    EXPECT_EQ(dlg.m_bCutTip, 0);
    dlg.setResult(0);
    dlg.SendCommand(IDOK);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(Stored("CutLength"), "0");

    // Tip-aligned: no cut across the tip, nothing stored.
    Store("CutLength", 1);
    key->m_nAlignment = 1;
    CKeyPreviewDlg tip;
    tip.m_pKey = key.get();
    tip.m_nTransmit = 1;
    tip.EnsureInitialized();
    EXPECT_FALSE(tip.IsItemShown(CKeyPreviewDlg::IDC_OPTION));
    tip.SendCommand(IDOK);
    EXPECT_EQ(Stored("CutLength"), "1");
}

// The key is drawn on white; enough clicks draw the cutter path over it,
// and it stays.
TEST_F(KeyPreviewTest, ClicksDrawTheCutterPath)
{
    auto key = Key(CKey::TypeBitDouble);
    CKeyPreviewDlg dlg;
    dlg.m_pKey = key.get();
    dlg.m_dCutterDiameter = 2.0;
    dlg.m_dPassStep = 0.75;
    dlg.EnsureInitialized();
    const QImage plain = Picture(dlg);
    EXPECT_EQ(plain.pixelColor(1, 1), QColor(Qt::white));
    const QRect r = CKeyPreviewDlg::DrawingRect(dlg.Client()->rect());
    bool drawn = false;
    for (int y = r.top(); y <= r.bottom() && !drawn; y += 2)
        for (int x = r.left(); x <= r.right() && !drawn; x += 2)
            drawn = plain.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn);

    for (int i = 1; i < CKeyPreviewDlg::kPathClicks; ++i)
        Click(dlg);
    EXPECT_EQ(dlg.m_bShowPath, 0);
    EXPECT_EQ(Picture(dlg), plain);
    Click(dlg);
    EXPECT_EQ(dlg.m_bShowPath, 1);
    EXPECT_NE(Picture(dlg), plain);
    Click(dlg);
    EXPECT_EQ(dlg.m_bShowPath, 1);
}

class CodeAdjustTest : public test::MachineDialogTest {
protected:
    std::unique_ptr<CCodeAdjustDlg> Open(int sideMode, int cuts)
    {
        auto dlg = std::make_unique<CCodeAdjustDlg>();
        dlg->m_nSideMode = sideMode;
        dlg->m_nCutCount = cuts;
        for (size_t i = 0; i < CCodeAdjustDlg::kCuts; ++i) {
            dlg->m_dSideA[i] = 1.0 + double(i % 4);
            dlg->m_dSideB[i] = 4.0 - double(i % 4);
        }
        dlg->show();
        dlg->EnsureInitialized();
        return dlg;
    }
    static void Press(CCodeAdjustDlg& dlg, int spin, int direction)
    {
        auto* s = dynamic_cast<SpinButton*>(dlg.item(spin));
        ASSERT_NE(s, nullptr);
        s->Press(direction);
    }
};

TEST_F(CodeAdjustTest, SidesShownBySideMode)
{
    struct Case {
        int sideMode;
        bool a, b;
    } const cases[] = {{0, true, false}, {1, false, true}, {2, true, false}, {3, true, true}};
    for (const Case& c : cases) {
        auto dlg = Open(c.sideMode, 6);
        EXPECT_EQ(dlg->IsItemShown(CCodeAdjustDlg::IDC_SIDE_A_LABEL), c.a) << c.sideMode;
        EXPECT_EQ(dlg->IsItemShown(CCodeAdjustDlg::IDC_SIDE_A_SPIN), c.a) << c.sideMode;
        EXPECT_EQ(dlg->IsItemShown(CCodeAdjustDlg::IDC_SIDE_B_LABEL), c.b) << c.sideMode;
        EXPECT_EQ(dlg->IsItemShown(CCodeAdjustDlg::IDC_SIDE_B_SPIN), c.b) << c.sideMode;
        for (int i = 0; i < CCodeAdjustDlg::kCuts; ++i) {
            EXPECT_EQ(dlg->IsItemShown(CCodeAdjustDlg::EditOfSideA(i)), c.a && i < 6) << c.sideMode << " " << i;
            EXPECT_EQ(dlg->IsItemShown(CCodeAdjustDlg::EditOfSideB(i)), c.b && i < 6) << c.sideMode << " " << i;
            EXPECT_EQ(dlg->IsItemShown(CCodeAdjustDlg::IDC_CUT_LABEL1 + i), i < 6) << i;
        }
    }
    auto none = Open(3, 0);
    EXPECT_FALSE(none->IsItemShown(CCodeAdjustDlg::EditOfSideA(0)));
    EXPECT_EQ(CCodeAdjustDlg::EditOfSideB(1), 1092);
    EXPECT_EQ(CCodeAdjustDlg::EditOfSideB(2), 1094);
    EXPECT_EQ(CCodeAdjustDlg::EditOfSideB(9), 1101);
}

// With change-all and the half step, one up step raises all ten values of
// the side by 0.5, also those past the cut count; the other side stays.
TEST_F(CodeAdjustTest, ChangeAllWithTheHalfStep)
{
    auto dlg = Open(3, 4);
    dlg->SetChecked(CCodeAdjustDlg::IDC_CHANGE_ALL, 1);
    dlg->SendCommand(CCodeAdjustDlg::IDC_CHANGE_ALL);
    dlg->SetChecked(CCodeAdjustDlg::IDC_HALF_STEP, 1);
    Press(*dlg, CCodeAdjustDlg::IDC_SIDE_A_SPIN, +1);
    for (size_t i = 0; i < CCodeAdjustDlg::kCuts; ++i) {
        EXPECT_EQ(dlg->m_dSideA[i], 1.5 + double(i % 4)) << i;
        EXPECT_EQ(dlg->m_dSideB[i], 4.0 - double(i % 4)) << i;
    }
    EXPECT_EQ(dlg->ItemText(CCodeAdjustDlg::EditOfSideA(9)), "2.5");
    Press(*dlg, CCodeAdjustDlg::IDC_SIDE_B_SPIN, -1);
    EXPECT_EQ(dlg->m_dSideB[0], 3.5);
    EXPECT_EQ(dlg->m_dSideB[3], 0.5);
}

// Without change-all only the value with the focus moves, by 0.1, never
// below 0.1.
TEST_F(CodeAdjustTest, StepOfTheFocusedValueStopsAtATenth)
{
    auto dlg = Open(3, 4);
    dlg->SetItemText(CCodeAdjustDlg::EditOfSideA(1), "0.1");
    dlg->SetItemText(CCodeAdjustDlg::EditOfSideB(2), "0.15");
    dlg->item(CCodeAdjustDlg::EditOfSideA(1))->setFocus();
    Press(*dlg, CCodeAdjustDlg::IDC_SIDE_A_SPIN, -1);
    EXPECT_EQ(dlg->m_dSideA[1], 0.1);
    EXPECT_EQ(dlg->m_dSideA[0], 1.0);
    EXPECT_EQ(dlg->m_dSideA[2], 3.0);
    dlg->item(CCodeAdjustDlg::EditOfSideB(2))->setFocus();
    Press(*dlg, CCodeAdjustDlg::IDC_SIDE_B_SPIN, -1);
    EXPECT_EQ(dlg->m_dSideB[2], 0.1);
    Press(*dlg, CCodeAdjustDlg::IDC_SIDE_B_SPIN, +1);
    EXPECT_EQ(dlg->ItemText(CCodeAdjustDlg::EditOfSideB(2)), "0.2");
    // The focus on side A's edit moves nothing on side B.
    dlg->item(CCodeAdjustDlg::EditOfSideA(0))->setFocus();
    Press(*dlg, CCodeAdjustDlg::IDC_SIDE_B_SPIN, +1);
    EXPECT_EQ(dlg->m_dSideB[0], 4.0);
}

// OK: a decimal point in a cut's value sets the fraction flag; the half
// step is remembered.
TEST_F(CodeAdjustTest, OkReportsFractionsAndStoresTheHalfStep)
{
    struct Case {
        const char* text;
        int cut;
        int fraction;
    } const cases[] = {{"2.5", 1, 1}, {"3", 1, 0}, {"2.5", 6, 0}};  // cut 6 is past the count
    for (const Case& c : cases) {
        auto dlg = Open(2, 4);
        dlg->SetItemText(CCodeAdjustDlg::EditOfSideA(c.cut), c.text);
        dlg->SetChecked(CCodeAdjustDlg::IDC_HALF_STEP, 1);
        dlg->setResult(0);
        dlg->SendCommand(IDOK);
        EXPECT_EQ(dlg->result(), IDOK) << c.text;
        EXPECT_EQ(dlg->m_bFraction, c.fraction) << c.text << " at " << c.cut;
        EXPECT_EQ(profile().GetInt("General", "HalfInc", -1), 1);
    }
    // Not a number: the framework refuses and the dialog stays open.
    auto bad = Open(2, 4);
    bad->SetItemText(CCodeAdjustDlg::EditOfSideA(0), "x");
    bad->setResult(0);
    bad->SendCommand(IDOK);
    EXPECT_EQ(bad->result(), 0);
    EXPECT_EQ(prompter.shown.back().text, "Enter a number.");
}

// What is typed into a cut must be one of the key's depth numbers (from
// the spin buttons' 0.1 to its last depth), written as the other dialogs
// take numbers: a decimal comma is a point. Anything else keeps the dialog
// open with the reason, and the key's bitting is not touched. A cut left as
// it was shown keeps its value, also a cut without a depth.
TEST_F(CodeAdjustTest, OnlyTheKeysDepthNumbersAreTaken)
{
    const QString range = "Enter a depth number from 0.1 to 4.";
    struct Case {
        const char* typed;
        double taken;       // 0: refused
        const char* message;
    } const cases[] = {
        {"2,5", 2.5, ""},   {"2.5", 2.5, ""},   {" 3 ", 3.0, ""},    {"4", 4.0, ""},     {"0.1", 0.1, ""},
        {",5", 0.5, ""},    {"inf", 0, "range"}, {"nan", 0, "range"}, {"-3", 0, "range"}, {"0", 0, "range"},
        {"99", 0, "range"}, {"1e1", 0, "range"}, {"4.5", 0, "range"}, {"0.05", 0, "range"},
        {"x", 0, "Enter a number."}, {"", 0, "Enter a number."}, {"2,5,1", 0, "Enter a number."},
    };
    // Three cuts of a key with four depths, both sides alike.
    const auto open = [](std::array<double, 3> cuts) {
        auto dlg = std::make_unique<CCodeAdjustDlg>();
        dlg->m_nSideMode = 2;
        dlg->m_nCutCount = 3;
        dlg->m_nDepthCount = 4;
        std::copy(cuts.begin(), cuts.end(), dlg->m_dSideA.begin());
        dlg->show();
        dlg->EnsureInitialized();
        return dlg;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.shown.clear();
        auto dlg = open({1, 0, 3});
        dlg->SetItemText(CCodeAdjustDlg::EditOfSideA(2), QString::fromUtf8(c.typed));
        dlg->setResult(0);
        dlg->SendCommand(IDOK);
        if (c.taken != 0) {
            EXPECT_EQ(dlg->result(), IDOK);
            EXPECT_TRUE(prompter.shown.empty());
            EXPECT_EQ(dlg->m_dSideA[2], c.taken);
            EXPECT_EQ(dlg->m_dSideA[1], 0.0);  // shown as 0, left as it was
            EXPECT_EQ(dlg->m_bFraction, c.taken != std::trunc(c.taken) ? 1 : 0);
            continue;
        }
        EXPECT_EQ(dlg->result(), 0);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, QString(c.message) == "range" ? range : QString(c.message));
        EXPECT_EQ(dlg->m_dSideA[2], 3.0);
        EXPECT_EQ(dlg->focusWidget(), dlg->item(CCodeAdjustDlg::EditOfSideA(2)));
    }

    // The spin buttons stop at the last depth as they stop at 0.1.
    auto dlg = open({3.8, 1, 1});
    dlg->item(CCodeAdjustDlg::EditOfSideA(0))->setFocus();
    Press(*dlg, CCodeAdjustDlg::IDC_SIDE_A_SPIN, +1);
    Press(*dlg, CCodeAdjustDlg::IDC_SIDE_A_SPIN, +1);
    Press(*dlg, CCodeAdjustDlg::IDC_SIDE_A_SPIN, +1);
    EXPECT_EQ(dlg->m_dSideA[0], 4.0);
    EXPECT_EQ(dlg->ItemText(CCodeAdjustDlg::EditOfSideA(0)), "4");
}
