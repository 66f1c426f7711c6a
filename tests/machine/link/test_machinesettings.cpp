/*
 * Tests the machine settings table through ReadSettingMm, SettingDefault, ReadSettingInt,
 * ReadSettingText, WriteSetting and FindMachineSetting. A setting's default depends on the key, on
 * the ReadSite that reads it and on the edition, so every case pairs a key with a site. Each test
 * works on a profile file in a fresh temporary directory set up by the fixture, so values written
 * by one test never reach another.
 */
#include "framework/profile.h"
#include "machine/link/machinesettings.h"
#include "platform/edition.h"
#include "tests/support/localescope.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <utility>

using namespace vm;

namespace {

// Fixture whose SetUp points the application profile at an empty file inside m_dir; the directory
// and the file go away with the fixture.
class MachineSettings : public ::testing::Test {
protected:
    void SetUp() override { Profile::UseFile(m_dir.filePath("profile.ini")); }
    QTemporaryDir m_dir;
};

TEST_F(MachineSettings, MillimetreTextsReadTheirLeadingNumberInAnyLocale)
{
    // ReadSettingMm must not follow the locale's decimal separator, so the test only runs when a
    // comma-decimal locale could be switched on for its duration.
    test::CommaLocaleScope comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale on this machine";

    struct Case {
        SettingKey key;
        ReadSite site;
        const char* stored; // nullptr: the site's default
        double mm;
    };
    // Only the leading number counts: "12,2mm" reads 12.2 because the comma is taken as a decimal
    // mark, "12, 2mm" reads 12.0 since the space ends the number, and "mm" alone reads 0.0. Rows
    // with nullptr write nothing, so the site's default text goes through the same parsing;
    // EndMillDiameter at CurrentKey, for example, gives 1.5.
    const Case cases[] = {
        {setting::EndMillDiameter, ReadSite::FlatCutOptions, "2.0mm", 2.0},
        {setting::PitchMm, ReadSite::FlatCutOptions, "0.75 mm", 0.75},
        {setting::DepthCalibration, ReadSite::OldModelJob, "-0.10", -0.10},
        {setting::OrgX4, ReadSite::CutCommand, "29.", 29.0},
        {setting::OrgX1, ReadSite::CutCommand, "65.00mm", 65.0},
        {setting::TibbeClampHeight, ReadSite::TibbeJob, "12,2mm", 12.2}, // a decimal comma as typed before
        {setting::TibbeClampHeight, ReadSite::TibbeJob, "12, 2mm", 12.0},
        {setting::V1YOrg, ReadSite::ClampDialogs, "mm", 0.0},
        {setting::EndMillDiameter, ReadSite::CurrentKey, nullptr, 1.5},
        {setting::PitchMm, ReadSite::CurrentKey, nullptr, 0.75},
        {setting::DepthCalibration, ReadSite::ClampDialogs, nullptr, -0.10},
        {setting::OrgX2, ReadSite::TibbeJob, nullptr, 23.0},
        {setting::LdvClampHeight, ReadSite::LdvWizard, nullptr, 12.2},
        {setting::DimpleEndMillDiameter, ReadSite::OtherCutOptions, nullptr, 1.4},
    };
    for (const Case& c : cases) {
        // Each row gets its own empty profile, named from its index (case0.ini, case1.ini and so
        // on), so a value written by an earlier row can never hide the default a later row checks.
        Profile::UseFile(m_dir.filePath(QStringLiteral("case%1.ini").arg(&c - cases)));
        if (c.stored)
            WriteSetting(c.key, QString::fromUtf8(c.stored));
        EXPECT_DOUBLE_EQ(ReadSettingMm(c.key, c.site), c.mm) << c.key.key << " " << (c.stored ? c.stored : "default");
    }
}

TEST_F(MachineSettings, EachSiteReadsWithItsOwnDefault)
{
    struct Case {
        SettingKey key;
        ReadSite site;
        const char* value;
    };
    // One key can have a different default at each site: Port reads "" at CutCommand and Launcher,
    // "COM8:" at PortQuestion and KeyDatabase, "COM6:" at OldModelJob and "COM1" at DecodeReader.
    const Case cases[] = {
        {setting::Port, ReadSite::CutCommand, ""},
        {setting::Port, ReadSite::Launcher, ""},
        {setting::Port, ReadSite::PortQuestion, "COM8:"},
        {setting::Port, ReadSite::KeyDatabase, "COM8:"},
        {setting::Port, ReadSite::OldModelJob, "COM6:"},
        {setting::Port, ReadSite::DecodeReader, "COM1"},
        {setting::Port, ReadSite::ParameterLink, "COM1"},
        {setting::Model, ReadSite::Launcher, "2"},
        {setting::Model, ReadSite::TransmitThread, "2"},
        {setting::Model, ReadSite::OldModelJob, "1"},
        {setting::PortType, ReadSite::Launcher, "1"},
        {setting::OrgX4, ReadSite::FlatCutOptions, "29."},
        {setting::OrgX4, ReadSite::OldModelJob, ""},
        {setting::OrgY, ReadSite::ClampDialogs, "0mm"},
        {setting::DepthCalibration, ReadSite::CutCommand, "0.0"},
        {setting::DepthCalibration, ReadSite::OldModelJob, "-0.10"},
        {setting::EndMillDiameter, ReadSite::FlatCutOptions, "2.0mm"},
        {setting::EndMillDiameter, ReadSite::CurrentKey, "1.5"},
        {setting::DimpleKeyAutoSense, ReadSite::OtherCutOptions, "0"},
        {setting::LdvKeyAutoSense, ReadSite::OtherCutOptions, "1"},
        {setting::FavoriteSet, ReadSite::KeyDatabase, "0"},
        {setting::FavoriteIlco, ReadSite::SdCardUpgrade, "1"},
        {setting::EncryptedSD, ReadSite::MachinePrograms, "0"},
        {setting::EnableVoice, ReadSite::Launcher, "1"},
        {setting::TubularEndMillDiameter, ReadSite::TubularCutOptions, "2.0mm"},
        {setting::Language, ReadSite::LanguageChoice, ""},
        {setting::MakerSel, ReadSite::KeyInfoPane, "SILCA"},
        {setting::PublicKey, ReadSite::PackageCheck, "package.pub"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingDefault(c.key, c.site), QString::fromUtf8(c.value)) << c.key.key;

    // The clamp dialog computes the factory origin itself; the launcher
    // does not read the cutter at all.
    EXPECT_FALSE(SettingDefault(setting::OrgX2, ReadSite::ClampDialogs));
    // An empty optional means the site has no default at all for that key.
    EXPECT_FALSE(SettingDefault(setting::EndMillDiameter, ReadSite::Launcher));

    // Nothing is stored yet, so ReadSettingInt parses the site's default: "2" at Launcher, "1" at
    // OldModelJob.
    EXPECT_EQ(ReadSettingInt(setting::Model, ReadSite::Launcher), 2);
    EXPECT_EQ(ReadSettingInt(setting::Model, ReadSite::OldModelJob), 1);
    // Written under a lower-case section and key, the value still reaches the Model setting, and
    // the stored -1 wins over OldModelJob's default of 1.
    Profile::App().WriteString("machining", "model", "-1");
    EXPECT_EQ(ReadSettingInt(setting::Model, ReadSite::OldModelJob), -1);
    EXPECT_EQ(ReadSettingText(setting::Port, ReadSite::KeyDatabase), "COM8:");
    // Once a value is stored, the site's default "COM8:" no longer shows, and the raw profile
    // entry under MACHINING/PORT holds the same text.
    WriteSetting(setting::Port, QStringLiteral("COM3:"));
    EXPECT_EQ(ReadSettingText(setting::Port, ReadSite::KeyDatabase), "COM3:");
    EXPECT_EQ(Profile::App().GetString("MACHINING", "PORT", {}), "COM3:");
}

TEST_F(MachineSettings, TheHandheldHasItsOwnDefaults)
{
    struct Case {
        SettingKey key;
        ReadSite site;
        // std::nullopt stands for no default in that edition.
        std::optional<QString> desktop, handheld;
    };
    const Case cases[] = {
        {setting::LdvKeyAutoSense, ReadSite::OtherCutOptions, "1", "0"},
        {setting::SenseKeyAgain, ReadSite::LdvWizard, "1", "0"},
        {setting::TibbeAutoSense, ReadSite::OtherCutOptions, "1", std::nullopt},
        {setting::TibbeKeyAutoSense, ReadSite::OtherCutOptions, std::nullopt, "0"},
        {setting::SoundOn, ReadSite::VoicePrompts, std::nullopt, "1"},
        {setting::DimpleKeyAutoSense, ReadSite::OtherCutOptions, "0", "0"},
        {setting::Port, ReadSite::DecodeReader, "COM1", "COM6"},
        {setting::Port, ReadSite::ParameterLink, "COM1", "COM6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingDefault(c.key, c.site), c.desktop) << c.key.key;
        {
            // The handheld edition holds only inside this block; the SecondDesktop scope
            // afterwards must give the desktop's defaults again, e.g. Port at DecodeReader is
            // "COM1" on both desktops but "COM6" on the handheld.
            EditionScope handheld(Edition::Handheld);
            EXPECT_EQ(SettingDefault(c.key, c.site), c.handheld) << c.key.key;
        }
        EditionScope second(Edition::SecondDesktop);
        EXPECT_EQ(SettingDefault(c.key, c.site), c.desktop) << c.key.key;
    }
}

// A slip in the table would give a reader a wrong number without a word.
TEST_F(MachineSettings, TableHoldsEachKeyOnceAndWholeNumbersForWholeNumberKeys)
{
    // Names are upper-cased before they go into the set, so two entries that differ only in case
    // count as duplicates, matching the case-blind lookup checked at the end.
    std::set<std::pair<QString, QString>> keys;
    for (const MachineSetting& s : MachineSettingsTable()) {
        const auto name = std::make_pair(QString::fromLatin1(s.key.section).toUpper(),
                                         QString::fromLatin1(s.key.key).toUpper());
        EXPECT_TRUE(keys.insert(name).second) << s.key.section << "/" << s.key.key;
        // Looking up an entry's own key must return the address of that very table entry.
        EXPECT_EQ(FindMachineSetting(s.key), &s);
        EXPECT_FALSE(s.defaults.empty()) << s.key.key;
        for (const SiteDefault& d : s.defaults) {
            // Counts the defaults for the same site whose builds overlap, meaning equal builds or
            // either one Builds::All. The entry d counts itself, so exactly 1 means no overlap; a
            // site with one All default and one Handheld default would count 2 and fail.
            int sameSite = 0;
            for (const SiteDefault& other : s.defaults)
                sameSite += other.site == d.site &&
                            (other.builds == d.builds || other.builds == Builds::All || d.builds == Builds::All);
            EXPECT_EQ(sameSite, 1) << s.key.key << " site " << static_cast<int>(d.site);
            // Each default of an Int setting must be non-null and accepted by QString::toInt: "2"
            // passes, while "2.0" or "" would fail.
            if (s.type == SettingType::Int) {
                ASSERT_NE(d.value, nullptr) << s.key.key;
                bool ok = false;
                QString::fromLatin1(d.value).toInt(&ok);
                EXPECT_TRUE(ok) << s.key.key << " = " << d.value;
            }
        }
    }
    // Lookup ignores case, so "machining"/"orgx4" finds OrgX4's entry, and an unknown key gives
    // nullptr.
    EXPECT_EQ(FindMachineSetting({"machining", "orgx4"}), FindMachineSetting(setting::OrgX4));
    EXPECT_EQ(FindMachineSetting({"MACHINING", "NoSuchKey"}), nullptr);
}

} // namespace
