// The cutters each option dialog offers are the cutters the cutter rule
// picks "the largest cutter that fits" from, for the flow that dialog
// serves: a cutter added to one list and not the other would be offered and
// never proposed, or proposed and not offered.
#include "machine/dialogs/cuttibbedlg.h"
#include "machine/dialogs/transmitdimpledlg.h"
#include "machine/dialogs/transmitdlg.h"
#include "machine/dialogs/transmitfork2dlg.h"
#include "machine/dialogs/transmitldvdlg.h"
#include "machine/dialogs/transmittubulardlg.h"
#include "machine/jobs/cutterrefusal.h"
#include "platform/cnumber.h"
#include "platform/edition.h"
#include "tests/machine/dialogs/dialogfixture.h"

#include <QComboBox>

#include <cctype>
#include <functional>

using namespace vm;

namespace {

// The cutter list of a dialog, as the millimetres the operator picks.
std::vector<double> OfferedMm(Dialog& dialog, int id)
{
    std::vector<double> mm;
    if (auto* combo = dialog.itemAs<QComboBox>(id))
        for (int i = 0; i < combo->count(); ++i)
            mm.push_back(CAtof(combo->itemText(i)));
    return mm;
}

struct ListCase {
    const char* dialog;
    std::function<std::unique_ptr<Dialog>()> make;
    int cutterId;
    // The list the dialog's flow hands the cutter rule.
    std::vector<double> (*rule)();
    // The program whose templates hold the dialog.
    Edition edition = Edition::Desktop;
};

class CutterLists : public test::MachineDialogTest, public ::testing::WithParamInterface<ListCase> {};

} // namespace

TEST_P(CutterLists, TheDialogOffersTheCuttersTheRuleProposes)
{
    const ListCase& c = GetParam();
    const EditionScope edition(c.edition);
    const std::unique_ptr<Dialog> dialog = c.make();
    const std::vector<double> offered = OfferedMm(*dialog, c.cutterId);
    EXPECT_EQ(offered, c.rule()) << c.dialog;
    // The lists of the options of every machine: five cutters, 1 to 2.5 mm.
    ASSERT_EQ(offered.size(), 5u) << c.dialog;
    EXPECT_EQ(offered.front(), 1.0) << c.dialog;
    EXPECT_EQ(offered.back(), 2.5) << c.dialog;
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, CutterLists,
    ::testing::Values(
        ListCase{"flat and laser options", [] { return std::make_unique<CTransmitDlg>(); }, CTransmitDlg::IDC_CUTTER,
                 FlatOptionCutters},
        ListCase{"options of machine models 0 and 1", [] { return std::make_unique<CTransmitForK2Dlg>(); },
                 CTransmitForK2Dlg::IDC_CUTTER, FlatOptionCutters},
        ListCase{"handheld tubular options", [] { return std::make_unique<CTransmitTubularDlg>(); },
                 CTransmitTubularDlg::IDC_CUTTER, FlatOptionCutters, Edition::Handheld},
        ListCase{"Tibbe cutting", [] { return std::make_unique<CCutTibbeDlg>(); }, CCutTibbeDlg::IDC_CUTTER,
                 FlatOptionCutters},
        ListCase{"dimple and tubular options", [] { return std::make_unique<CTransmitDimpleDlg>(); },
                 CTransmitDimpleDlg::IDC_CUTTER, DimpleOptionCutters},
        ListCase{"LDV options", [] { return std::make_unique<CTransmitLDVDlg>(); }, CTransmitLDVDlg::IDC_CUTTER,
                 DimpleOptionCutters}),
    [](const auto& info) {
        std::string name = info.param.dialog;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });
