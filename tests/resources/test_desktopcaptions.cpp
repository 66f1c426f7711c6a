// Every caption of every dialog template of both desktop editions fits its
// control at the dialogs' own font.
#include "framework/fonts.h"
#include "resources/desktop/desktop.h"
#include "resources/desktop2/desktop2.h"
#include "tests/support/captionfit.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

struct Edition {
    const char* name;
    vm::Edition edition;
    const vm::ResourceSet& (*resources)();
};

class DesktopCaptions : public ::testing::TestWithParam<Edition> {};

} // namespace

TEST_P(DesktopCaptions, EveryCaptionOfEveryTemplateFitsItsControl)
{
    // The templates are laid out for Tahoma's metrics; Wine's Tahoma
    // (fonts-wine, scripts/setup.sh) is that face here.
    ASSERT_EQ(QFontInfo(vm::DialogFont("Tahoma", 9)).family(), "Tahoma") << "fonts-wine is not installed";
    const vm::ResourceSet& set = GetParam().resources();
    ASSERT_GT(vm::test::TemplateCount(set), 50);
    const std::vector<vm::test::CaptionMisfit> misfits = vm::test::CheckCaptions(set, GetParam().edition);
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " captions do not fit:\n" << vm::test::Describe(misfits);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, DesktopCaptions,
                         ::testing::Values(Edition{"velmor5", vm::Edition::Desktop, &vm::res::Desktop},
                                           Edition{"key_selvik", vm::Edition::SecondDesktop, &vm::res::Desktop2}),
                         [](const ::testing::TestParamInfo<Edition>& info) { return std::string(info.param.name); });
