/*
 * Keeps one constant table of the machine settings: each profile section and key, whether it holds
 * a whole number or text, and the default each reading site passes, some only in the desktop or
 * the handheld build. A reader looks its key up by name, takes the first default that matches its
 * site and the running build, and reads the profile with it; a site with no default there trips
 * the assertion in RequiredDefault. Lengths are read as millimetres after a decimal comma between
 * digits becomes a point. JobLengthsRefusal checks a job's stored lengths against their ranges,
 * and writes go straight to the profile.
 */
#include "machine/link/machinesettings.h"

#include "framework/profile.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <QtGlobal>

namespace vm {
namespace {

using enum ReadSite;
using enum SettingType;

// The same key has a different default at each site. An unset port reads as an empty text at most
// sites, with a trailing colon at the port question, the key database and the old model job, and
// without one at the two reply readers. Sites not listed, TransmitThread among them, have no port
// default.
constexpr SiteDefault kPort[] = {
    {CutCommand, ""},     {DimpleTubularJob, ""}, {TibbeJob, ""},       {LdvWizard, ""},
    {DecodeCommand, ""},  {SaveToMachine, ""},    {KeyPreview, ""},     {Launcher, ""},
    {PortQuestion, "COM8:"}, {KeyDatabase, "COM8:"}, // the port menu's check marks
    {OldModelJob, "COM6:"},
    {DecodeReader, "COM1"}, {ParameterLink, "COM1"},
};
constexpr SiteDefault kPortChecked[] = {{CutCommand, "0"}};
constexpr SiteDefault kPortType[] = {{TransmitThread, "1"}, {Launcher, "1"}};
constexpr SiteDefault kModel[] = {
    {TransmitThread, "2"}, {CutCommand, "2"}, {ClampDialogs, "2"}, {Launcher, "2"}, {KeyDatabase, "2"},
    {OldModelJob, "1"},
};

// Clamp stop positions 1 to 5; the clamp dialog shows the model's factory
// origin when none is stored.
constexpr SiteDefault kOrgX1[] = {{CutCommand, "0"}, {TibbeJob, "0"}, {LdvWizard, "0"}, {OldModelJob, ""},
                                  {ClampDialogs, nullptr}};
// For every stop position a nullptr at ClampDialogs makes SettingDefault return none, so that
// dialog must supply the factory origin itself. Reading the key through ReadSettingText with that
// site trips RequiredDefault's assertion. OldModelJob's empty text is a default, not none.
constexpr SiteDefault kOrgX2[] = {{CutCommand, "23."}, {TibbeJob, "23."}, {LdvWizard, "23."}, {OldModelJob, ""},
                                  {ClampDialogs, nullptr}};
constexpr SiteDefault kOrgX3[] = {{CutCommand, "26."}, {TibbeJob, "26."}, {LdvWizard, "26."}, {OldModelJob, ""},
                                  {ClampDialogs, nullptr}};
constexpr SiteDefault kOrgX4[] = {{CutCommand, "29."},     {TibbeJob, "29."},      {LdvWizard, "29."},
                                  {OldModelJob, ""},       {ClampDialogs, nullptr}, {FlatCutOptions, "29."},
                                  {DecodeCommand, "29."}};
constexpr SiteDefault kOrgX5[] = {{CutCommand, "34."}, {TibbeJob, "34."}, {LdvWizard, "34."}, {OldModelJob, ""},
                                  {ClampDialogs, nullptr}};
constexpr SiteDefault kOrgX6[] = {{CutCommand, "39."}, {DimpleTubularJob, "39."}};
constexpr SiteDefault kOrgX7[] = {{CutCommand, "12."}, {DimpleTubularJob, "12."}};
constexpr SiteDefault kOrgY[] = {{CutCommand, "0"}, {DimpleTubularJob, "0"}, {TibbeJob, "0"}, {LdvWizard, "0"},
                                 {OldModelJob, ""},  {ClampDialogs, "0mm"}};
constexpr SiteDefault kV1YOrg[] = {{CutCommand, "4."}, {ClampDialogs, "4."}};
// An unset calibration reads as -0.10 at the old model job and the clamp dialogs but as 0.0 at the
// cut command and the dimple job.
constexpr SiteDefault kDepthCalibration[] = {{OldModelJob, "-0.10"}, {ClampDialogs, "-0.10"},
                                             {CutCommand, "0.0"}, {DimpleTubularJob, "0.0"}};

constexpr SiteDefault kZPitch[] = {{FlatCutOptions, "1"}};
constexpr SiteDefault kSpeed[] = {{FlatCutOptions, "2"}, {OtherCutOptions, "2"}};
constexpr SiteDefault kKeyAutoSense[] = {{FlatCutOptions, "1"}};
constexpr SiteDefault kPitchMm[] = {{FlatCutOptions, "0.75 mm"}, {CurrentKey, "0.75 mm"}};
// The two sites' defaults differ in value and form; through MillimetresOf they read as 2.0 and
// 1.5.
constexpr SiteDefault kEndMill[] = {{FlatCutOptions, "2.0mm"}, {CurrentKey, "1.5"}};
constexpr SiteDefault kPreset[] = {{FlatCutOptions, "0"}};
constexpr SiteDefault kDepthPitch[] = {{FlatCutOptions, "0"}};
constexpr SiteDefault kBottomVise[] = {{FlatCutOptions, "0"}};
constexpr SiteDefault kCutLength[] = {{KeyPreview, "0"}, {CurrentKey, "0"}};
constexpr SiteDefault kTibbeCutter[] = {{TibbeJob, "2.0mm"}};
constexpr SiteDefault kTibbeSpeed[] = {{TibbeJob, "0"}};
constexpr SiteDefault kTibbeClamp[] = {{TibbeJob, "12.2mm"}};
constexpr SiteDefault kLdvClamp[] = {{LdvWizard, "12.2mm"}};

constexpr SiteDefault kDimpleAutoSense[] = {{OtherCutOptions, "0"}};
constexpr SiteDefault kDimpleEndMill[] = {{OtherCutOptions, "1.4mm"}};
constexpr SiteDefault kOtherSpeed[] = {{OtherCutOptions, "2"}};
constexpr SiteDefault kOtherPitch[] = {{OtherCutOptions, "0.75 mm"}};
constexpr SiteDefault kOtherPreset[] = {{OtherCutOptions, "0"}};
// Two entries for one site differ only by build. InThisBuild skips the one for the other program,
// so the desktop reads 1 and the handheld 0. The Tibbe arrays below carry one build each, so in
// the other build that site has no default.
constexpr SiteDefault kLdvAutoSense[] = {{OtherCutOptions, "1", Builds::Desktop},
                                         {OtherCutOptions, "0", Builds::Handheld}};
constexpr SiteDefault kLdvEndMill[] = {{OtherCutOptions, "2.0mm"}};
constexpr SiteDefault kTibbeAutoSense[] = {{OtherCutOptions, "1", Builds::Desktop}};
constexpr SiteDefault kTibbeKeyAutoSense[] = {{OtherCutOptions, "0", Builds::Handheld}};
constexpr SiteDefault kSenseKeyAgain[] = {{LdvWizard, "1", Builds::Desktop}, {LdvWizard, "0", Builds::Handheld}};

constexpr SiteDefault kFavoriteSet[] = {{KeyDatabase, "0"}};
// One array serves four favourite maker keys in the table, so all four default to 1 at the same
// four sites.
constexpr SiteDefault kFavoriteMaker[] = {
    {FavoriteMakers, "1"}, {KeyDatabase, "1"}, {SdCardUpgrade, "1"}, {HandheldInstall, "1"}};
constexpr SiteDefault kHalfInc[] = {{KeyPreview, "0"}};
constexpr SiteDefault kEncryptedSD[] = {{MachineSetup, "0"}, {MachinePrograms, "0"}};
// Both entries are handheld only, so on the desktop these sites have no sound default at all.
constexpr SiteDefault kSoundOn[] = {{VoicePrompts, "1", Builds::Handheld}, {MachineSetup, "1", Builds::Handheld}};

// This order is what MachineSettingsTable hands out. FindMachineSetting returns the first entry
// whose section and key match, so a repeated key further down would never be found. Shared arrays
// such as kOtherSpeed give several keys the same defaults.
constexpr MachineSetting kTable[] = {
    {setting::Port, Text, kPort},
    {setting::PortChecked, Int, kPortChecked},
    {setting::PortType, Int, kPortType},
    {setting::Model, Int, kModel},
    {setting::OrgX1, Text, kOrgX1},
    {setting::OrgX2, Text, kOrgX2},
    {setting::OrgX3, Text, kOrgX3},
    {setting::OrgX4, Text, kOrgX4},
    {setting::OrgX5, Text, kOrgX5},
    {setting::OrgX6, Text, kOrgX6},
    {setting::OrgX7, Text, kOrgX7},
    {setting::OrgY, Text, kOrgY},
    {setting::V1YOrg, Text, kV1YOrg},
    {setting::DepthCalibration, Text, kDepthCalibration},
    {setting::ZPitch, Int, kZPitch},
    {setting::Speed, Int, kSpeed},
    {setting::KeyAutoSense, Int, kKeyAutoSense},
    {setting::PitchMm, Text, kPitchMm},
    {setting::EndMillDiameter, Text, kEndMill},
    {setting::Preset, Int, kPreset},
    {setting::DepthPitch, Int, kDepthPitch},
    {setting::BottomViseSelected, Int, kBottomVise},
    {setting::CutLength, Int, kCutLength},
    {setting::TibbeCutter, Text, kTibbeCutter},
    {setting::TibbeSpeed, Int, kTibbeSpeed},
    {setting::TibbeClampHeight, Text, kTibbeClamp},
    {setting::LdvClampHeight, Text, kLdvClamp},
    {setting::DimpleKeyAutoSense, Int, kDimpleAutoSense},
    {setting::DimpleEndMillDiameter, Text, kDimpleEndMill},
    {setting::DimpleSpeed, Int, kOtherSpeed},
    {setting::DimplePitchMm, Text, kOtherPitch},
    {setting::DimplePreset, Int, kOtherPreset},
    {setting::LdvKeyAutoSense, Int, kLdvAutoSense},
    {setting::LdvEndMillDiameter, Text, kLdvEndMill},
    {setting::LdvSpeed, Int, kOtherSpeed},
    {setting::LdvPitchMm, Text, kOtherPitch},
    {setting::LdvPreset, Int, kOtherPreset},
    {setting::TibbeAutoSense, Int, kTibbeAutoSense},
    {setting::TibbeKeyAutoSense, Int, kTibbeKeyAutoSense},
    {setting::SenseKeyAgain, Int, kSenseKeyAgain},
    {setting::FavoriteSet, Int, kFavoriteSet},
    {setting::FavoriteSilca, Int, kFavoriteMaker},
    {setting::FavoriteIlco, Int, kFavoriteMaker},
    {setting::FavoriteJma, Int, kFavoriteMaker},
    {setting::FavoriteKeyLine, Int, kFavoriteMaker},
    {setting::HalfInc, Int, kHalfInc},
    {setting::EncryptedSD, Int, kEncryptedSD},
    {setting::SoundOn, Int, kSoundOn},
};

bool SameName(const char* a, const char* b)
{
    // Both names go through Latin-1 and a case-insensitive compare, so "GENERAL" of SOUND_ON and
    // "General" of HalfInc name one section.
    return QString::fromLatin1(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

bool InThisBuild(Builds builds)
{
    // Every enumerator has a case. The trailing false is reached only for a value outside the
    // enum, which then belongs to no build.
    switch (builds) {
    case Builds::All: return true;
    case Builds::Desktop: return !IsHandheld();
    case Builds::Handheld: return IsHandheld();
    }
    return false;
}

QString Section(SettingKey key) { return QString::fromLatin1(key.section); }
QString Key(SettingKey key) { return QString::fromLatin1(key.key); }

QString RequiredDefault(SettingKey key, ReadSite site)
{
    const std::optional<QString> d = SettingDefault(key, site);
    // Where Q_ASSERT_X is compiled out, a missing default comes back as an empty text, which the
    // reader hands on to the profile as its default.
    Q_ASSERT_X(d, "ReadSetting", "the site does not read this key with a default of the table");
    return d.value_or(QString());
}

} // namespace

// A span over the static table, valid for the whole run.
std::span<const MachineSetting> MachineSettingsTable() { return kTable; }

const MachineSetting* FindMachineSetting(SettingKey key)
{
    // Sections and keys compare without regard to case, as the profile does.
    for (const MachineSetting& s : kTable)
        if (SameName(s.key.section, key.section) && SameName(s.key.key, key.key))
            return &s;
    return nullptr;
}

std::optional<QString> SettingDefault(SettingKey key, ReadSite site)
{
    const MachineSetting* s = FindMachineSetting(key);
    if (!s)
        return std::nullopt;
    // Only the first entry for the site that belongs to this build decides. A nullptr value there
    // returns none at once, without looking at later entries.
    for (const SiteDefault& d : s->defaults)
        if (d.site == site && InThisBuild(d.builds))
            return d.value ? std::optional<QString>(QString::fromUtf8(d.value)) : std::nullopt;
    return std::nullopt;
}

int ReadSettingInt(SettingKey key, ReadSite site)
{
    // The site's default text becomes the number here: the Launcher's model default "2" is passed
    // to GetInt as 2.
    return Profile::App().GetInt(Section(key), Key(key), CAtoi(RequiredDefault(key, site)));
}

QString ReadSettingText(SettingKey key, ReadSite site)
{
    return Profile::App().GetString(Section(key), Key(key), RequiredDefault(key, site));
}

double ReadSettingMm(SettingKey key, ReadSite site) { return MillimetresOf(ReadSettingText(key, site)); }

QString JobLengthsRefusal(std::span<const JobLength> lengths, ReadSite site)
{
    for (const JobLength& l : lengths) {
        const QString text = ReadSettingText(l.key, site);
        // A stored empty text is skipped only when the site's own default is empty too.
        // value_or("?") makes a site with no default count as non-empty, so an empty text there is
        // still checked.
        if (text.isEmpty() && SettingDefault(l.key, site).value_or(QStringLiteral("?")).isEmpty())
            continue;
        // The loop returns at the first refusal, so the order of lengths decides which key the
        // operator is told of.
        if (QString refusal = SettingLengthRefusal(QLatin1String(l.key.key), text, MillimetresOf(text), l.range);
            !refusal.isEmpty())
            return refusal;
    }
    return {};
}

double MillimetresOf(const QString& text) { return CAtof(WithDecimalPoint(text)); }

QString WithDecimalPoint(const QString& text)
{
    // A decimal comma typed into an earlier version is the point it meant.
    QString t = text;
    // Starting at 1 and stopping before the last character keeps both neighbours in range, so a
    // comma at either end is left alone. Only the first comma between digits changes: "1,5,2"
    // becomes "1.5,2".
    for (qsizetype i = 1; i + 1 < t.size(); ++i)
        if (t[i] == u',' && t[i - 1].isDigit() && t[i + 1].isDigit()) {
            t[i] = u'.';
            break;
        }
    return t;
}

// Neither write consults the table, so the key's listed type is not checked against the overload
// used.
void WriteSetting(SettingKey key, int value) { Profile::App().WriteInt(Section(key), Key(key), value); }

void WriteSetting(SettingKey key, const QString& value)
{
    Profile::App().WriteString(Section(key), Key(key), value);
}

} // namespace vm
