#pragma once
// The material presets "mat.ini" beside the program: one section per
// material, its name shown in the material list, with the keys Pitch (the
// side step, such as "0.75") and Speed (the speed counted from 1).

#include <QString>
#include <QStringList>

namespace vm {

// "mat.ini" in the program folder, found without regard to case; "mat.ini"
// there when there is none yet.
QString GetMaterialIniPath();

// The material names of the file's text: each text between the next "[" and
// the next "]" (empty when the "]" comes first), until either is missing.
QStringList ScanMaterialNames(const QString& text);
// The same for the file; none when it is missing or unreadable.
QStringList ReadMaterialNames(const QString& path);

struct MaterialSetting {
    QString pitch;
    int speedIndex = 0;
};
// Pitch and Speed of a material with the given defaults; the speed index
// is Speed - 1, or -1 (nothing selected) when that is not an entry of a
// list of speedCount.
MaterialSetting ReadMaterialSetting(const QString& path, const QString& material, const QString& defaultPitch,
                                    const QString& defaultSpeed, int speedCount);

// The material list's first selection: the stored preset when it is one of
// the entries, else the first entry; with no entries the entry after the
// separator (manual pitch and speed).
int InitialMaterialSelection(int materialCount, int storedPreset);

// Before "mat.ini" goes to the editor: an empty file is made when there is
// none. What the operator is told comes from the dialogs.
enum class MaterialIniState { Writable, ReadOnly, CannotCreate };
MaterialIniState PrepareMaterialIniForEditing(const QString& path);

} // namespace vm
