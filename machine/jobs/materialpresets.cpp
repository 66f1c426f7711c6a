#include "machine/jobs/materialpresets.h"

#include "framework/outsidefile.h"
#include "framework/privateprofile.h"
#include "machine/jobs/readinistring.h"
#include "platform/edition.h"
#include "platform/ansicodec.h"
#include "platform/cnumber.h"
#include "platform/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vm {
namespace {

const QString kFileName = QStringLiteral("mat.ini");

// The system's profile reader hands back at most this many characters.
constexpr qsizetype kMaxValue = 259;

// The file's text the way the profile reader decodes it, so that the names
// found here are the names it finds.
QString DecodeIni(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        const QByteArray body = bytes.mid(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return AnsiCodec::Decode(bytes);
}

} // namespace

QString GetMaterialIniPath() { return ProgramFile(kFileName); }

QStringList ScanMaterialNames(const QString& text)
{
    // Each search goes on from where it stopped: an opening bracket found
    // beyond a closing one is still the next one after it.
    QStringList names;
    qsizetype open = text.indexOf(u'[');
    qsizetype close = text.indexOf(u']');
    while (open >= 0 && close >= 0) {
        names.append(close > open ? text.mid(open + 1, close - open - 1) : QString());
        const qsizetype from = close + 1;
        if (open < from)
            open = text.indexOf(u'[', from);
        close = text.indexOf(u']', from);
    }
    return names;
}

QStringList ReadMaterialNames(const QString& path)
{
    QByteArray bytes;
    if (ReadOutsideFile(path, kSettingsFileCap, bytes) != FileRead::Ok)
        return {};
    return ScanMaterialNames(DecodeIni(bytes));
}

MaterialSetting ReadMaterialSetting(const QString& path, const QString& material, const QString& defaultPitch,
                                    const QString& defaultSpeed, int speedCount)
{
    MaterialSetting s;
    QString speed;
    if (IsHandheld()) {
        // The handheld reads the file with its own reader.
        ReadIniString(material, QStringLiteral("Pitch"), defaultPitch, s.pitch, kMaxValue + 1, path);
        ReadIniString(material, QStringLiteral("Speed"), defaultSpeed, speed, kMaxValue + 1, path);
    } else {
        const PrivateProfileFile ini(path);
        s.pitch = ini.GetString(material, QStringLiteral("Pitch"), defaultPitch).left(kMaxValue);
        speed = ini.GetString(material, QStringLiteral("Speed"), defaultSpeed).left(kMaxValue);
    }
    // "0", a number past the list or no number at all selects no speed.
    const long long index = static_cast<long long>(CAtoi(speed)) - 1;
    s.speedIndex = index >= 0 && index < speedCount ? static_cast<int>(index) : -1;
    return s;
}

int InitialMaterialSelection(int materialCount, int storedPreset)
{
    if (materialCount <= 0)
        return 1;
    return storedPreset >= 0 && storedPreset < materialCount ? storedPreset : 0;
}

MaterialIniState PrepareMaterialIniForEditing(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return MaterialIniState::CannotCreate;
        return MaterialIniState::Writable;
    }
    return QFileInfo(path).isWritable() ? MaterialIniState::Writable : MaterialIniState::ReadOnly;
}

} // namespace vm
