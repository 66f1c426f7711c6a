// Every caption of every template fits its control in every language build,
// at the dialogs' own font.
#include "framework/fonts.h"
#include "resources/languages/languagesets.h"
#include "tests/support/captionfit.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace vm::res {
// The build's name in test output.
void PrintTo(const LanguageSet& language, std::ostream* out) { *out << language.set << "_" << language.code; }
} // namespace vm::res

namespace {

class LanguageCaptions : public ::testing::TestWithParam<vm::res::LanguageSet> {};

} // namespace

TEST_P(LanguageCaptions, EveryCaptionOfEveryTemplateFitsItsControl)
{
    // The check stops here, before any measuring, when the dialog font does not resolve to Tahoma,
    // since widths measured with another face would not say what the build shows.
    ASSERT_EQ(QFontInfo(vm::DialogFont("Tahoma", 9)).family(), "Tahoma") << "fonts-wine is not installed";
    const vm::res::LanguageSet& language = GetParam();
    // Only the set named "handheld" is built as the handheld edition; every other set, the updater
    // included, is checked as the desktop edition.
    const vm::Edition edition =
        QLatin1String(language.set) == QLatin1String("handheld") ? vm::Edition::Handheld : vm::Edition::Desktop;
    // CheckCaptions installs the build's set for that edition, builds each template of the set and
    // its fallbacks once, and then puts the previous set back.
    const std::vector<vm::test::CaptionMisfit> misfits = vm::test::CheckCaptions(language.resources(), edition);
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " captions do not fit:\n" << vm::test::Describe(misfits);
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, LanguageCaptions, ::testing::ValuesIn(vm::res::kLanguageSets),
                         [](const ::testing::TestParamInfo<vm::res::LanguageSet>& info) {
                             return std::string(info.param.set) + "_" + info.param.code;
                         });
