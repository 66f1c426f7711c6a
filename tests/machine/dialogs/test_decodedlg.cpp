// The decode options: which stoppers show, the correction and Reverse
// checks, the picture, and the stopper position OK hands back.
#include "keymodel/key.h"
#include "machine/dialogs/decodedlg.h"
#include "widgets/pictureitem.h"
#include "machine/dialogs/visechangedlg.h"
#include "tests/machine/dialogs/dialogfixture.h"

using namespace vm;

namespace {

// A dialog fixture with nothing added.
class DecodeDialog : public test::MachineDialogTest {};

// Two cuts with the first position set on both sides A and B; the name HU66 shows up in the
// message text checked below.
std::unique_ptr<CKey> MakeKey(int type, int alignment, double first)
{
    std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
    key->m_nType = type;
    key->m_nAlignment = alignment;
    key->m_nCutCount = 2;
    key->m_dTipDistance = 2.0;
    key->m_dPositionA[0] = key->m_dPositionB[0] = first;
    key->m_strName = QStringLiteral("HU66");
    return key;
}

// The stopper radios shown, as positions "01234".
QString ShownStops(const CDecodeDlg& dlg)
{
    // Builds a digit for each stopper radio shown and checks that every label shows along with its
    // radio.
    QString out;
    const int radios[] = {CDecodeDlg::IDC_STOP1, CDecodeDlg::IDC_STOP2, CDecodeDlg::IDC_STOP3, CDecodeDlg::IDC_STOP4,
                          CDecodeDlg::IDC_STOP5};
    const int labels[] = {CDecodeDlg::IDC_STOP1_LABEL, CDecodeDlg::IDC_STOP2_LABEL, CDecodeDlg::IDC_STOP3_LABEL,
                          CDecodeDlg::IDC_STOP4_LABEL, CDecodeDlg::IDC_STOP5_LABEL};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dlg.IsItemShown(radios[i]), dlg.IsItemShown(labels[i])) << i;
        if (dlg.IsItemShown(radios[i]))
            out += QChar(u'0' + i);
    }
    return out;
}

} // namespace

TEST_F(DecodeDialog, OpeningByKeyTypeAndAlignment)
{
    struct Case {
        const char* what;
        int type, alignment;
        double first;
        const char* orgX4; // nullptr: not stored
        int stop;
        const char* stops;
        bool correction, reverse;
        int picture;
    };
    // Each row gives the key type, alignment, first cut position and an optional stored OrgX4,
    // then the stopper, the radios shown, the two checks and the picture expected.
    const Case cases[] = {
        {"shoulder flat", CKey::TypeBitDouble, 0, 4.0, nullptr, 0, "0", false, false, 275},
        {"tip flat, far", CKey::TypeBitDouble, 1, 30.0, nullptr, 4, "4", true, false, 279},
        {"tip flat, near", CKey::TypeBitDouble, 1, 27.4, nullptr, 3, "3", true, false, 278},
        {"tip, exactly at OrgX4 + 0.5", CKey::TypeBitDouble, 1, 27.5, nullptr, 4, "4", true, false, 279},
        {"tip, OrgX4 from the profile", CKey::TypeBitDouble, 1, 30.0, "40mm", 3, "3", true, false, 278},
        {"laser, shoulder", CKey::TypeLaserInside, 0, 4.0, nullptr, 0, "0", false, true, 275},
        {"laser route, tip", CKey::TypeLaserRoute, 1, 30.0, nullptr, 4, "4", true, true, 279},
        {"dimple, tip", CKey::TypeDimple, 1, 30.0, nullptr, 4, "4", false, false, 275},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.orgX4)
            Store("OrgX4", QString::fromLatin1(c.orgX4));
        std::unique_ptr<CKey> key = MakeKey(c.type, c.alignment, c.first);
        CDecodeDlg dlg;
        dlg.m_pKey = key.get();
        dlg.EnsureInitialized();
        EXPECT_EQ(dlg.m_nStopPosition, c.stop);
        EXPECT_EQ(ShownStops(dlg), QString::fromLatin1(c.stops));
        EXPECT_EQ(dlg.IsItemShown(CDecodeDlg::IDC_CORRECTION), c.correction);
        EXPECT_EQ(dlg.IsItemShown(CDecodeDlg::IDC_REVERSE), c.reverse);
        EXPECT_EQ(ShownPicture(dlg, CDecodeDlg::IDC_PICTURE), c.picture);
        EXPECT_EQ(dlg.ItemText(CDecodeDlg::IDC_MESSAGE),
                  "HU66 即将判读\n请将原钥匙如下图固定.\n唯有立銑钥匙的定位点可以改变");
        // Each case writes OrgX4 under MACHINING before the next one runs.
        profile().WriteString("MACHINING", "OrgX4", "29.");
    }
}

TEST_F(DecodeDialog, CorrectionOffersEveryTipStopperAndReverseHidesThem)
{
    // A laser key aligned at the tip, where the correction check is shown.
    std::unique_ptr<CKey> key = MakeKey(CKey::TypeLaserInside, 1, 30.0);
    CDecodeDlg dlg;
    dlg.m_pKey = key.get();
    dlg.EnsureInitialized();
    dlg.SetChecked(CDecodeDlg::IDC_CORRECTION, 1);
    dlg.SendCommand(CDecodeDlg::IDC_CORRECTION);
    // With correction checked, stoppers 1 to 4 are offered.
    EXPECT_EQ(ShownStops(dlg), "1234");

    dlg.CheckRadioButton(CDecodeDlg::IDC_STOP1, CDecodeDlg::IDC_STOP5, CDecodeDlg::IDC_STOP2);
    dlg.SendCommand(CDecodeDlg::IDC_STOP2);
    // The second radio selects position 1 and its picture.
    EXPECT_EQ(dlg.m_nStopPosition, 1);
    EXPECT_EQ(ShownPicture(dlg, CDecodeDlg::IDC_PICTURE), 276);

    dlg.SetChecked(CDecodeDlg::IDC_REVERSE, 1);
    dlg.SendCommand(CDecodeDlg::IDC_REVERSE);
    // Reverse hides every stopper and the correction check; unchecking it brings them back.
    EXPECT_EQ(ShownStops(dlg), "");
    EXPECT_FALSE(dlg.IsItemShown(CDecodeDlg::IDC_CORRECTION));
    EXPECT_EQ(ShownPicture(dlg, CDecodeDlg::IDC_PICTURE), 307);

    dlg.SetChecked(CDecodeDlg::IDC_REVERSE, 0);
    dlg.SendCommand(CDecodeDlg::IDC_REVERSE);
    EXPECT_EQ(ShownStops(dlg), "1234");
    EXPECT_TRUE(dlg.IsItemShown(CDecodeDlg::IDC_CORRECTION));
}

TEST_F(DecodeDialog, OkRunsTheClampingInstructionsInDecodeMode)
{
    struct Case {
        int alignment;
        bool reverse;
        int answer;
        int result, stop, clamp;
    };
    // Reverse sets stop 5 at the shoulder, 6 at the tip and clamp 2. Without it, the shoulder
    // gives 0 and the tip 4. A cancelled clamp dialog returns IDCANCEL and leaves the stop at 4.
    const Case cases[] = {
        {0, false, IDOK, IDOK, 0, 0},     {0, true, IDOK, IDOK, 5, 2},         {1, true, IDOK, IDOK, 6, 2},
        {1, false, IDOK, IDOK, 4, 0},     {1, true, IDCANCEL, IDCANCEL, 4, 2},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CKey> key = MakeKey(CKey::TypeLaserInside, c.alignment, 30.0);
        std::vector<std::array<int, 3>> seen;
        // The clamp dialog the OK opens records its clamp, stop and decode flag, then returns the
        // case's answer.
        runner.handler = [&](QDialog& d) {
            auto& clamp = static_cast<CViseChangeDlg&>(d);
            seen.push_back({clamp.m_nClamp, clamp.m_nStopPosition, clamp.m_nDecode});
            return c.answer;
        };
        CDecodeDlg dlg;
        dlg.m_pKey = key.get();
        dlg.EnsureInitialized();
        dlg.SetChecked(CDecodeDlg::IDC_REVERSE, c.reverse ? 1 : 0);
        dlg.SendCommand(CDecodeDlg::IDC_REVERSE);
        // Cleared, so the result checked below comes from the OK handling.
        dlg.setResult(0);
        dlg.SendCommand(IDOK);
        EXPECT_EQ(dlg.result(), c.result);
        EXPECT_EQ(dlg.m_nStopPosition, c.stop);
        ASSERT_EQ(seen.size(), 1u);
        // The clamp dialog receives stop 4 for the tip and 0 for the shoulder whether or not
        // Reverse is set, and its decode flag is 1.
        EXPECT_EQ(seen[0], (std::array<int, 3>{c.clamp, c.alignment ? 4 : 0, 1}));
        EXPECT_EQ(runner.classNames.back(), "CViseChangeDlg");
    }
}
