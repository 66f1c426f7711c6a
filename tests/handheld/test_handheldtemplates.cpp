// Every template of the handheld fits its screen and every caption fits its
// control, each template shown as it is built.
#include "framework/dialog.h"
#include "platform/edition.h"
#include "resources/handheld/handheld.h"
#include "tests/support/captionfaults.h"
#include "tests/support/captionfit.h"
#include "tests/support/screenfit.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Controls the handheld's own layouts place beyond the screen's width on
// purpose, where no tap reaches them: the main menu's off-form buttons, the
// key database's letter buttons and the setup's first model.
bool PlacedBeyondTheScreen(int dialog, int control)
{
    switch (dialog) {
    case 101: return control >= 1107 && control <= 1111;
    case 131: return control >= 1106 && control <= 1112;
    case 244: return control == 1128;
    default: return false;
    }
}

} // namespace

TEST(HandheldTemplates, EachFitsTheScreenWithEveryCaptionWhole)
{
    vm::EditionScope handheld(vm::Edition::Handheld);
    for (const vm::DialogTemplate& t : vm::res::HandheldDialogs()) {
        vm::Dialog dialog(t);
        dialog.show();
        QCoreApplication::processEvents();
        // The about box's second template is its layout on a screen lying on its side.
        const QSize screen = t.id == 200 ? vm::HandheldScreenSize().transposed() : vm::HandheldScreenSize();
        // The key database lays its list out itself; the walk through the
        // program checks it as shown.
        if (t.id != 131) {
            const QStringList faults = vm::test::ScreenFaults(
                dialog, screen, [&](const vm::test::VisibleControl& c) { return PlacedBeyondTheScreen(t.id, c.id); });
            EXPECT_TRUE(faults.isEmpty()) << t.id << ":\n" << faults.join(u'\n').toStdString();
        }
        const QStringList captions = vm::test::CaptionFaults(dialog);
        EXPECT_TRUE(captions.isEmpty()) << t.id << ":\n" << captions.join(u'\n').toStdString();
        vm::test::SaveScreenshot(dialog, QStringLiteral("template-%1").arg(t.id));
    }
}

// The measure every resource set's templates are held to, over the handheld's.
TEST(HandheldTemplates, EveryCaptionFitsByTheCommonMeasure)
{
    const vm::ResourceSet& set = vm::res::Handheld();
    ASSERT_GT(vm::test::TemplateCount(set), 40);
    const std::vector<vm::test::CaptionMisfit> misfits = vm::test::CheckCaptions(set, vm::Edition::Handheld);
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " captions do not fit:\n" << vm::test::Describe(misfits);
}
