/*
 * Tests the vise-origin rules and the ViseOrigin logic. ClampRules gives each machine model's
 * factory origins and label places, and StepMillimetres steps a spin text. ViseOrigin reads the
 * MACHINING section of a Profile and shows each stop as a correction from its factory origin. It
 * takes typed or spun texts and writes OrgX1 to OrgX5 and OrgY on Save, which returns false and
 * writes nothing while a text is not a number.
 */
#include "framework/profile.h"
#include "machine/jobs/clamprules.h"
#include "machine/dialogs/spintext.h"
#include "machine/dialogs/viseorigin.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace vm;

namespace {

// The profile section every test here writes and reads.
const QString kSection = QStringLiteral("MACHINING");

// The Y text as the dialog shows it at opening.
QString keepY(ViseOrigin& o) { return ViseOrigin::CorrectionText(o.StoredYCorrection()); }

// Each profile file lives in a temporary directory that is removed with the fixture.
class ViseOriginTest : public ::testing::Test {
protected:
    void SetUp() override { m_profile = std::make_unique<Profile>(m_dir.filePath("profile.ini")); }
    QTemporaryDir m_dir;
    std::unique_ptr<Profile> m_profile;
};

} // namespace

TEST(ClampRules, FactoryOriginsAndLabelPlaces)
{
    struct Case {
        int model;
        FactoryOrigins origins;
        int label2;
    };
    // Models 0 to 3 have factory origins; -1 and 4 get all zeros and a label place of -1.
    const Case cases[] = {
        {0, {{65, 75, 86, 91, 96}, 0}, 50},
        {1, {{0, 10, 21, 26, 31}, 0}, 50},
        {2, {{0, 23, 26, 29, 34}, 0}, 90},
        {3, {{0, 23, 26, 29, 34}, 0}, 90},
        {-1, {{0, 0, 0, 0, 0}, 0}, -1},
        {4, {{0, 0, 0, 0, 0}, 0}, -1},
    };
    for (const Case& c : cases) {
        const FactoryOrigins f = FactoryOriginsOfModel(c.model);
        EXPECT_EQ(f.x, c.origins.x) << c.model;
        EXPECT_EQ(f.y, c.origins.y) << c.model;
        EXPECT_EQ(OriginLabelX(c.model, 2), c.label2) << c.model;
    }
    // Label places of model 2 indexed by stop - 1; stop 2 is checked in the table above, so its
    // entry here is not read.
    const int others[] = {10, 0, 105, 114, 122};
    for (int stop : {1, 3, 4, 5})
        EXPECT_EQ(OriginLabelX(2, stop), others[stop - 1]) << stop;
}

TEST(ClampRules, SpinTextsAreCutToTheirLeadingNumber)
{
    struct Case {
        const char* text;
        double step;
        const char* format;
        const char* result;
    };
    // Each result is the text's leading number plus the step, printed with the format and "mm":
    // "1.2.3mm" keeps 1.2, "abc" counts as 0, and 1.27 + 0.1 prints as 1.4 under "%.1f".
    const Case cases[] = {
        {"0.30mm", 0.05, "%.2f", "0.35mm"},
        {"0.30mm", -0.05, "%.2f", "0.25mm"},
        {"1.2.3mm", 0.05, "%.2f", "1.25mm"},
        {"abc", 0.05, "%.2f", "0.05mm"},
        {" 1.00mm", 0.05, "%.2f", "1.05mm"},
        {"1,25mm", -0.05, "%.2f", "1.20mm"}, // the decimal comma the operator meant
        {"0.05mm", -0.05, "%.2f", "0.00mm"},
        {"4.mm", 0.05, "%g", "4.05mm"},
        {"-0.10mm", 0.01, "%.2f", "-0.09mm"},
        {"1.27mm", 0.1, "%.1f", "1.4mm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepMillimetres(QString::fromLatin1(c.text), c.step, c.format), QString::fromLatin1(c.result))
            << c.text;
    // With 0.0 as the fourth argument, 0.05 - 0.1 comes out as "0.0mm" rather than a negative
    // text.
    EXPECT_EQ(StepMillimetres("0.05mm", -0.1, "%.1f", 0.0), "0.0mm");
}

TEST_F(ViseOriginTest, EdgeCases)
{
    using Stored = std::map<QString, QString>;
    using Expected = std::map<QString, QString>;
    struct Case {
        const char* what;
        // -2 writes no MODEL entry, so the default model applies, which the first case shows to be
        // 2.
        int model; // -2: not stored
        Stored stored;
        std::function<QString(ViseOrigin&)> act; // returns the Y text at OK
        Expected written;
    };
    const Case cases[] = {
        {"nothing stored, model 2 by default", -2, {}, keepY,
         {{"OrgX1", "0"}, {"OrgX2", "23"}, {"OrgX3", "26"}, {"OrgX4", "29"}, {"OrgX5", "34"}, {"OrgY", "0"}}},
        {"model 1: OrgX2 of 10 shows 0.00 and 0.3 more saves 10.3", 1, {{"OrgX2", "10"}},
         [](ViseOrigin& o) {
             // Model 1's factory OrgX2 is 10, so a stored 10 shows as 0.00mm and typing 0.3 saves
             // 10 + 0.3 = 10.3.
             EXPECT_EQ(o.ShowStop(2), "0.00mm");
             o.XTextChanged("0.3");
             return QStringLiteral("0.00mm");
         },
         {{"OrgX1", "0"}, {"OrgX2", "10.3"}, {"OrgX3", "21"}, {"OrgX4", "26"}, {"OrgX5", "31"}, {"OrgY", "0"}}},
        {"model 0: reset saves the factory values", 0,
         {{"OrgX1", "60"}, {"OrgX3", "80.5"}, {"OrgX5", "90"}, {"OrgY", "1.5"}},
         [](ViseOrigin& o) {
             o.Reset();
             return ViseOrigin::CorrectionText(0);
         },
         {{"OrgX1", "65"}, {"OrgX2", "75"}, {"OrgX3", "86"}, {"OrgX4", "91"}, {"OrgX5", "96"}, {"OrgY", "0"}}},
        {"a stop shown and left alone keeps its full value, as the others do", 2,
         {{"OrgX2", "23.456"}, {"OrgX3", "26.789"}},
         [](ViseOrigin& o) {
             // 23.456 - 23 shows rounded as 0.46mm, yet the untouched text does not replace the
             // stored 23.456.
             EXPECT_EQ(o.ShowStop(2), "0.46mm");
             return keepY(o);
         },
         {{"OrgX2", "23.456"}, {"OrgX3", "26.789"}, {"OrgX4", "29"}}},
        {"a text changed from what was shown is stored as typed", 2, {{"OrgX2", "23.456"}, {"OrgY", "0.123"}},
         [](ViseOrigin& o) {
             o.ShowStop(2);
             // The changed text gives 23 + 0.45 = 23.45, and the Y text "0.13mm" replaces the
             // stored 0.123.
             o.XTextChanged("0.45mm");
             return QStringLiteral("0.13mm");
         },
         {{"OrgX2", "23.45"}, {"OrgY", "0.13"}}},
        {"a model outside 0 to 3 shows the stored values as corrections", 7,
         {{"OrgX1", "5"}, {"OrgX4", "31.5"}, {"OrgY", "-0.5"}},
         [](ViseOrigin& o) {
             // Model 7 has zero factory origins, so a stored 31.5 shows unchanged as a correction.
             EXPECT_EQ(o.ShowStop(4), "31.50mm");
             EXPECT_EQ(o.StoredYCorrection(), -0.5);
             return keepY(o);
         },
         {{"OrgX1", "5"}, {"OrgX2", "0"}, {"OrgX4", "31.5"}, {"OrgY", "-0.5"}}},
        {"the X spin steps by 0.05 (right adds), the Y spin's up arrow subtracts", 2, {},
         [](ViseOrigin& o) {
             o.ShowStop(5);
             EXPECT_EQ(o.XSpin("0.00mm", +1), "0.05mm");
             EXPECT_EQ(o.XSpin("0.05mm", +1), "0.10mm");
             EXPECT_EQ(o.XSpin("0.10mm", -1), "0.05mm");
             // The Y spin runs the other way: up from 0.00 gives -0.05, down from 0.10 gives 0.15,
             // which becomes OrgY; stop 5 ends at 34 + 0.05 = 34.05.
             EXPECT_EQ(ViseOrigin::YSpin("0.00mm", +1), "-0.05mm");
             return ViseOrigin::YSpin("0.10mm", -1);
         },
         {{"OrgX4", "29"}, {"OrgX5", "34.05"}, {"OrgY", "0.15"}}},
        {"Y with a decimal comma", 3, {{"OrgY", "0.25mm"}},
         [](ViseOrigin& o) {
             EXPECT_EQ(o.StoredYCorrection(), 0.25);
             return QStringLiteral("-1,2mm");
         },
         {{"OrgY", "-1.2"}}},
        {"a comma stored by an earlier version is read as the point", 2, {{"OrgX3", "26,5mm"}},
         [](ViseOrigin& o) {
             // "26,5mm" reads as 26.5, minus factory 26 shows 0.50mm, and Save writes it back with
             // a point.
             EXPECT_EQ(o.ShowStop(3), "0.50mm");
             return keepY(o);
         },
         {{"OrgX3", "26.5"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh file per case keeps one case's writes out of the next.
        m_profile = std::make_unique<Profile>(m_dir.filePath(QStringLiteral("case%1.ini").arg(++n)));
        if (c.model != -2)
            m_profile->WriteInt(kSection, "MODEL", c.model);
        for (const auto& [k, v] : c.stored)
            m_profile->WriteString(kSection, k, v);
        ViseOrigin origin(*m_profile);
        // The dialog opens at stop 4 whatever is stored.
        EXPECT_EQ(origin.CurrentStop(), 4) << c.what;
        const QString y = c.act(origin);
        ASSERT_TRUE(origin.Save(*m_profile, y)) << c.what;
        for (const auto& [k, v] : c.written)
            EXPECT_EQ(m_profile->GetString(kSection, k, "missing"), v) << c.what << " " << k.toStdString();
    }
}

TEST_F(ViseOriginTest, OnlyNumbersAreStored)
{
    m_profile->WriteString(kSection, "OrgX2", "24");
    ViseOrigin origin(*m_profile);
    origin.ShowStop(2);
    origin.XTextChanged("abc");
    // "abc" leaves stop 2 with no correction; moving to stop 3 records it as the first refused
    // stop.
    EXPECT_FALSE(origin.Correction(2).has_value());
    origin.ShowStop(3);
    EXPECT_EQ(origin.FirstRefusedStop().stop, 2);
    EXPECT_EQ(origin.FirstRefusedStop().message, "Enter a number.");
    // Back at stop 2 the text is empty, not a made-up 0.
    EXPECT_EQ(origin.ShowStop(2), "");
    // The refused save leaves OrgX2 at 24 and writes no other key, OrgX1 included.
    EXPECT_FALSE(origin.Save(*m_profile, "0.00mm"));
    EXPECT_EQ(m_profile->GetString(kSection, "OrgX2", ""), "24");
    EXPECT_FALSE(m_profile->Contains(kSection, "OrgX1"));

    origin.XTextChanged("1.5mm");
    // A Y text of "mm" or one with trailing words is refused, and OrgY is still not written.
    EXPECT_FALSE(origin.Save(*m_profile, "mm"));
    EXPECT_FALSE(origin.Save(*m_profile, "-1.2mm and more"));
    EXPECT_FALSE(m_profile->Contains(kSection, "OrgY"));
    ASSERT_TRUE(origin.Save(*m_profile, "0mm"));
    // The default model 2 has factory OrgX2 23, so 23 + 1.5 is saved as 24.5.
    EXPECT_EQ(m_profile->GetString(kSection, "OrgX2", ""), "24.5");
}
