// What refuses a key before a job is built from it, on the sample AV21 (a
// flat double key, blade 8 mm, four depths labelled 1 to 4).
#include "keymodel/key.h"
#include "machine/jobs/keyrefusal.h"
#include "tools/sample-keys/samplekeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Walks the sample key list for the entry named AV21, stamps the name onto its key (refusal
// messages quote it) and moves the key out, so the caller owns it; returns null when no such
// sample exists, which the loop's ASSERT_NE reports.
std::unique_ptr<CKey> RefusalSample()
{
    for (vm::samples::SampleKey& s : vm::samples::SampleKeys())
        if (s.name == QLatin1String("AV21")) {
            s.key->m_strName = QStringLiteral("AV21");
            return std::move(s.key);
        }
    return nullptr;
}

// Expected refusals, two sentences joined by CRLF; a case whose expected text is empty expects no
// refusal.
const QString kNoWidth = QStringLiteral(
    "The key AV21 holds a number no key can have: key width 0 mm.\r\n"
    "Correct it in the key editor; nothing is cut or sent with this key.");
const QString kNegativeWidth = QStringLiteral(
    "The key AV21 holds a number no key can have: key width -4 mm.\r\n"
    "Correct it in the key editor; nothing is cut or sent with this key.");
const QString kSemicolon = QStringLiteral(
    "The key AV21 has the depth label \";\" (U+003B), which the machine's commands cannot carry.\r\n"
    "Nothing is sent or written for this key. Give the depth a letter or a digit in the key editor (step 3).");

} // namespace

TEST(KeyRefusal, NumbersFirstThenLabelsAndAProgramTakesAKeyStillBeingDescribed)
{
    // cut is the refusal for the default use, program the one for KeyUse::Program. A width of 0
    // stops a cut but not a program, while -4 stops both. With both faults the default use reports
    // the width first, and a program, indifferent to the zero width, reports the label.
    struct Case {
        const char* name;
        std::function<void(CKey&)> change;
        QString cut;
        QString program;
    } const cases[] = {
        {"as made", [](CKey&) {}, {}, {}},
        {"width not entered yet", [](CKey& k) { k.m_dBladeWidth = 0.0; }, kNoWidth, {}},
        {"a width no key has", [](CKey& k) { k.m_dBladeWidth = -4.0; }, kNegativeWidth, kNegativeWidth},
        {"a label the command cannot carry", [](CKey& k) { k.m_szDepthLabels[1] = u';'; }, kSemicolon, kSemicolon},
        {"both: the numbers speak first, a program hears the label",
         [](CKey& k) {
             k.m_dBladeWidth = 0.0;
             k.m_szDepthLabels[1] = u';';
         },
         kNoWidth, kSemicolon},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CKey> key = RefusalSample();
        ASSERT_NE(key, nullptr);
        c.change(*key);
        EXPECT_EQ(vm::KeyJobRefusal(*key), c.cut) << c.name;
        EXPECT_EQ(vm::KeyJobRefusal(*key, vm::KeyUse::Program), c.program) << c.name;
        // The label check alone refuses exactly the two cases whose program refusal is kSemicolon.
        EXPECT_EQ(vm::KeyLabelRefusal(*key).isEmpty(), c.program != kSemicolon) << c.name;
    }
}
