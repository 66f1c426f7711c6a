#pragma once
// The machine side's settings in the program's profile: one table of every
// section and key with the default each reading place passes. Nothing is
// cached; every read goes to the profile, so a value written by one dialog is
// seen by the next reader at once.

#include "machine/link/machinelength.h"

#include <QString>
#include <optional>
#include <span>

namespace vm {

// MACHINING/MODEL; -1 makes the launcher and the cut command open the setup.
enum MachineModel : int {
    ModelNone = -1,
    ModelK5 = 0,  // "Quintar-K5"
    ModelK2 = 1,  // "Quintar-K2"
    ModelK3 = 2,  // "Quintar-K3"
    ModelK46 = 3, // "Quintar-K4/K6"
};

// MACHINING/PORT_TYPE.
enum PortType : int { PortBluetooth = 0, PortSerialOrUsb = 1 };

// The places that read the settings, each with its own defaults.
enum class ReadSite {
    TransmitThread,
    CutCommand,        // dispatch of the cut command and the flat and laser job
    PortQuestion,      // the cut command's question that confirms the port
    OldModelJob,       // the cut job of machine models 0 and 1
    DimpleTubularJob,
    TibbeJob,
    LdvWizard,
    DecodeCommand,
    DecodeReader,
    ParameterLink,     // machine parameter reader and writer
    SaveToMachine,
    FlatCutOptions,    // cut options of flat and laser keys
    OtherCutOptions,   // cut options of dimple, LDV and Tibbe keys
    ClampDialogs,      // clamp origin and depth calibration dialogs
    KeyPreview,        // key preview and depth fine adjustment
    MachineSetup,
    FavoriteMakers,    // the favourite blank maker dialog
    Launcher,
    KeyDatabase,       // the key database browser, its menus and key tree
    CurrentKey,        // current key and bitting entry
    MachinePrograms,   // machine programs on an SD card or in a folder
    SdCardUpgrade,
    HandheldInstall,
    VoicePrompts,      // handheld
};

// Which programs a default belongs to.
enum class Builds { All, Desktop, Handheld };

struct SettingKey {
    const char* section;
    const char* key;
};

struct SiteDefault {
    ReadSite site;
    // The default as text (decimal for whole-number keys); nullptr when the
    // reader computes it (the clamp dialog's factory origins of the model).
    const char* value;
    Builds builds = Builds::All;
};

enum class SettingType { Int, Text };

struct MachineSetting {
    SettingKey key;
    SettingType type;
    std::span<const SiteDefault> defaults;
};

namespace setting {
inline constexpr SettingKey Port{"MACHINING", "PORT"};
inline constexpr SettingKey PortChecked{"MACHINING", "PORT_CHECKED"};
inline constexpr SettingKey PortType{"MACHINING", "PORT_TYPE"};
inline constexpr SettingKey Model{"MACHINING", "MODEL"};
inline constexpr SettingKey OrgX1{"MACHINING", "OrgX1"};
inline constexpr SettingKey OrgX2{"MACHINING", "OrgX2"};
inline constexpr SettingKey OrgX3{"MACHINING", "OrgX3"};
inline constexpr SettingKey OrgX4{"MACHINING", "OrgX4"};
inline constexpr SettingKey OrgX5{"MACHINING", "OrgX5"};
inline constexpr SettingKey OrgX6{"MACHINING", "OrgX6"};
inline constexpr SettingKey OrgX7{"MACHINING", "OrgX7"};
inline constexpr SettingKey OrgY{"MACHINING", "OrgY"};
inline constexpr SettingKey V1YOrg{"MACHINING", "V1_Y_Org"};
inline constexpr SettingKey DepthCalibration{"MACHINING", "DEPTH_CALIBRATION"};
inline constexpr SettingKey ZPitch{"MACHINING", "Z_PITCH"};
inline constexpr SettingKey Speed{"MACHINING", "SPEED"};
inline constexpr SettingKey KeyAutoSense{"MACHINING", "KeyAutoSense"};
inline constexpr SettingKey PitchMm{"MACHINING", "PITCH_MM"};
inline constexpr SettingKey EndMillDiameter{"MACHINING", "EndMillDiameter"};
inline constexpr SettingKey Preset{"MACHINING", "Preset"};
inline constexpr SettingKey DepthPitch{"MACHINING", "DEPTH_PITCH"};
inline constexpr SettingKey BottomViseSelected{"MACHINING", "BottomViseSelected"};
inline constexpr SettingKey CutLength{"MACHINING", "CutLength"};
inline constexpr SettingKey TibbeCutter{"MACHINING", "TIBBE_Cutter"};
inline constexpr SettingKey TibbeSpeed{"MACHINING", "TIBBE_Speed"};
inline constexpr SettingKey TibbeClampHeight{"MACHINING", "TIBBE_ClampHeight"};
inline constexpr SettingKey LdvClampHeight{"MACHINING", "LDV_ClampHeight"};
inline constexpr SettingKey DimpleKeyAutoSense{"DIMPLE_MACHINING", "KeyAutoSense"};
inline constexpr SettingKey DimpleEndMillDiameter{"DIMPLE_MACHINING", "EndMillDiameter"};
inline constexpr SettingKey DimpleSpeed{"DIMPLE_MACHINING", "SPEED"};
inline constexpr SettingKey DimplePitchMm{"DIMPLE_MACHINING", "PITCH_MM"};
inline constexpr SettingKey DimplePreset{"DIMPLE_MACHINING", "Preset"};
inline constexpr SettingKey LdvKeyAutoSense{"LDV_MACHINING", "KeyAutoSense"};
inline constexpr SettingKey LdvEndMillDiameter{"LDV_MACHINING", "EndMillDiameter"};
inline constexpr SettingKey LdvSpeed{"LDV_MACHINING", "SPEED"};
inline constexpr SettingKey LdvPitchMm{"LDV_MACHINING", "PITCH_MM"};
inline constexpr SettingKey LdvPreset{"LDV_MACHINING", "Preset"};
inline constexpr SettingKey TibbeAutoSense{"TransmitTibbeDlg", "AutoSense"};
inline constexpr SettingKey TibbeKeyAutoSense{"TIBBE_MACHINING", "KeyAutoSense"}; // handheld
inline constexpr SettingKey SenseKeyAgain{"LDVKeyCutPage2", "SenseKeyAgain"};
inline constexpr SettingKey FavoriteSet{"FavoriteBlankMaker", "Set"};
inline constexpr SettingKey FavoriteSilca{"FavoriteBlankMaker", "Silca"};
inline constexpr SettingKey FavoriteIlco{"FavoriteBlankMaker", "Ilco"};
inline constexpr SettingKey FavoriteJma{"FavoriteBlankMaker", "JMA"};
inline constexpr SettingKey FavoriteKeyLine{"FavoriteBlankMaker", "KeyLine"};
inline constexpr SettingKey HalfInc{"General", "HalfInc"};
inline constexpr SettingKey EncryptedSD{"General", "EncryptedSD"};
inline constexpr SettingKey SoundOn{"GENERAL", "SOUND_ON"}; // handheld
} // namespace setting

// The whole table, in its order.
std::span<const MachineSetting> MachineSettingsTable();
const MachineSetting* FindMachineSetting(SettingKey key);

// The default a site passes in the running program; none when the site does
// not read the key there or computes its default itself.
std::optional<QString> SettingDefault(SettingKey key, ReadSite site);

// Reads through the program's profile with the site's default. Asking a
// site that does not read the key is a programming fault.
int ReadSettingInt(SettingKey key, ReadSite site);
QString ReadSettingText(SettingKey key, ReadSite site);
// A length in millimetres: the leading number of the text in the C locale
// ("2.0mm", "0.75 mm", "-0.10" and "29." read as their numbers), a comma
// between digits read as the decimal point ("2,5mm" is 2.5).
double ReadSettingMm(SettingKey key, ReadSite site);
double MillimetresOf(const QString& text);
// The text with its first comma between two digits made the decimal point,
// as an earlier version may have stored it ("2,5mm" becomes "2.5mm").
QString WithDecimalPoint(const QString& text);

// A length of the profile that a job takes, and what it can be.
struct JobLength {
    SettingKey key;
    LengthRange range;
};
// What the operator is told of the first of these, read as the job reads it,
// that lies outside its range (checked as the operator's typed length is);
// empty when none does. An empty text where the site's default is empty is
// no length: the job then takes its own.
QString JobLengthsRefusal(std::span<const JobLength> lengths, ReadSite site);

void WriteSetting(SettingKey key, int value);
void WriteSetting(SettingKey key, const QString& value);

} // namespace vm
