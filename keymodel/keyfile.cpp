// The ".vif" file: the key record as a flat little-endian stream that starts
// with its version number. Every version from 1 is read; the desktop writes
// 19, the handheld 17 (without the rotation and the picture).
#include "keymodel/keyfile.h"

#include "framework/messagetexts.h"
#include "keymodel/key.h"
#include "keymodel/keypassword.h"
#include "platform/edition.h"
#include "platform/filebytes.h"

#include <algorithm>

namespace {

constexpr int kDesktopVersion = 19;
constexpr int kHandheldVersion = 17;
// Versions 1 and 2 store every per-cut array with 12 entries, whatever the counts are.
constexpr int kLegacyArrayLength = 12;

// The two bit types take thickness plus 0.5 mm as their cutting depth: always in versions 1 and 2,
// and later only when the stored value is 0.
bool IsFlat(int type) { return type == CKey::TypeBitDouble || type == CKey::TypeBitSingle; }

// Versions 1 and 2: fixed arrays of 12, one width for every cut, no groove
// width and nothing after the cutting depth but version 2's fourth code.
void SerializeLegacy(CKey& k, CKeyArchive& ar)
{
    // Serialize calls this only when loading.
    ar.Int(k.m_nType);
    ar.Text(k.m_strName);
    ar.Text(k.m_strRemark);
    ar.Text(k.m_strNotice);
    ar.Text(k.m_strPassword);
    ar.Int(k.m_nSideMode);
    ar.Int(k.m_nAlignment);
    // A failed count leaves the archive failed, so LoadFromBytes discards the key.
    if (!ar.Count(k.m_nCutCount, 0, CKey::kMaxCuts))
        return;
    ar.Doubles(k.m_dPositionA.data(), kLegacyArrayLength);
    ar.Doubles(k.m_dPositionB.data(), kLegacyArrayLength);
    if (!ar.Count(k.m_nDepthCount, 0, CKey::kMaxDepths))
        return;
    ar.Doubles(k.m_dDepthA.data(), kLegacyArrayLength);
    ar.Doubles(k.m_dDepthB.data(), kLegacyArrayLength);
    ar.Int(k.m_nDoorCodeFrom);
    ar.Int(k.m_nDoorCodeTo);
    ar.Int(k.m_nIgnitionCodeFrom);
    ar.Int(k.m_nIgnitionCodeTo);
    ar.Int(k.m_nTrunkCodeFrom);
    ar.Int(k.m_nTrunkCodeTo);
    ar.Double(k.m_dBladeWidth);
    ar.Double(k.m_dThickness);
    // The slot that later versions use for the tip opening holds a single cut width here, and that
    // width is copied into the first 12 width entries of both sides.
    double width = 0.0;
    ar.Double(width);
    ar.Int(k.m_nReserved3);
    ar.Double(k.m_dLaserSingleValue);
    ar.Double(k.m_dBladeWidth2);
    ar.Int(k.m_nExtraShapeCount);
    ar.Doubles(k.m_dExtraShape);
    ar.Text(k.m_strFixedDepthMask);
    ar.Double(k.m_dCuttingDepth);
    if (ar.Version() == 2) {
        ar.Int(k.m_nFourthCodeFrom);
        ar.Int(k.m_nFourthCodeTo);
    }
    std::fill_n(k.m_dWidthA.begin(), kLegacyArrayLength, width);
    std::fill_n(k.m_dWidthB.begin(), kLegacyArrayLength, width);
    if (IsFlat(k.m_nType))
        k.m_dCuttingDepth = k.m_dThickness + 0.5;
    else if (k.m_dCuttingDepth == 0.0)
        k.m_dCuttingDepth = 1.0;
}

QString NameFromPath(const QString& path)
{
    // lastIndexOf gives -1 when there is no separator, so mid(0) keeps the whole path;
    // "keys/Plain.VIF" becomes "Plain".
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    QString name = path.mid(slash + 1);
    if (name.endsWith(QStringLiteral(".vif"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

} // namespace

int CKeyArchive::WriteVersion() { return vm::IsHandheld() ? kHandheldVersion : kDesktopVersion; }

// This equals the write version, so the handheld reads a version 19 file as 17: the rotation and
// the picture come last and are left unread.
int CKeyArchive::LastReadVersion() { return WriteVersion(); }

void CKeyArchive::Text(QString& v)
{
    if (m_writer)
        m_writer->WriteArchiveText(v);
    else
        v = m_reader->ReadArchiveText();
}

void CKeyArchive::Doubles(double* v, int count)
{
    if (m_writer) {
        for (int i = 0; i < count; ++i)
            m_writer->WriteF64(v[i]);
    } else {
        m_reader->ReadF64s(v, count);
    }
}

void CKeyArchive::Picture(QByteArray& v)
{
    if (m_writer) {
        m_writer->WriteI32(static_cast<int32_t>(v.size()));
        m_writer->WriteBytes(v);
        return;
    }
    // The value is cleared first, so a failed or zero count leaves it empty; a negative count
    // fails the archive.
    v = QByteArray();
    const int32_t size = m_reader->ReadI32();
    if (size < 0)
        m_reader->Fail();
    else if (size > 0)
        v = m_reader->ReadBytes(size);
}

bool CKeyArchive::Count(int32_t& v, int lo, int hi)
{
    // Writing never fails here, because Ok is true without a reader; when reading, the caller
    // stops as soon as this returns false.
    Int(v);
    if (m_reader && (v < lo || v > hi))
        m_reader->Fail();
    return Ok();
}

void CKey::Serialize(CKeyArchive& ar)
{
    // Storing writes WriteVersion; loading reads the file's number, and a number below 1 or a
    // short read fails the archive.
    int32_t fileVersion = ar.IsStoring() ? CKeyArchive::WriteVersion() : 0;
    ar.Int(fileVersion);
    if (!ar.Ok())
        return;
    if (fileVersion < 1) {
        ar.Fail();
        return;
    }
    // Storing never takes the legacy branch, since it writes version 17 or 19.
    const int v = std::min(fileVersion, CKeyArchive::LastReadVersion());
    ar.SetVersion(fileVersion, v);
    const bool loading = ar.IsLoading();
    if (loading && v <= 2) {
        SerializeLegacy(*this, ar);
        return;
    }

    ar.Int(m_nType);
    ar.Text(m_strName);
    ar.Text(m_strRemark);
    ar.Text(m_strNotice);
    ar.Text(m_strPassword);
    ar.Int(m_nSideMode);
    ar.Int(m_nAlignment);
    // n is the length of each per-cut array. It is written as kMaxCuts and read as the file gives
    // it, so a file with shorter arrays still lines up, and entries past n keep their values. The
    // depth and width arrays use n too.
    int32_t n = kMaxCuts;
    if (!ar.Count(n, 0, kMaxCuts) || !ar.Count(m_nCutCount, 0, kMaxCuts))
        return;
    ar.Doubles(m_dPositionA.data(), n);
    ar.Doubles(m_dPositionB.data(), n);
    if (!ar.Count(m_nDepthCount, 0, kMaxDepths))
        return;
    ar.Doubles(m_dDepthA.data(), n);
    ar.Doubles(m_dDepthB.data(), n);
    ar.Int(m_nDoorCodeFrom);
    ar.Int(m_nDoorCodeTo);
    ar.Int(m_nIgnitionCodeFrom);
    ar.Int(m_nIgnitionCodeTo);
    ar.Int(m_nTrunkCodeFrom);
    ar.Int(m_nTrunkCodeTo);
    ar.Int(m_nFourthCodeFrom);
    ar.Int(m_nFourthCodeTo);
    ar.Double(m_dBladeWidth);
    ar.Double(m_dThickness);
    // An unset thickness becomes a blade's. A tubular key's wall is thinner
    // than 1 mm and its job sends it as it stands: what its file holds is kept.
    const bool tubularWall = m_nType == TypeTubular && m_dThickness > 0.0;
    // With a thickness of 0.8 a blade key gets 3.0 and a tubular key keeps 0.8; a tubular key with
    // 0 still gets 3.0.
    if (loading && m_dThickness < 1.0 && !tubularWall)
        m_dThickness = 3.0;
    ar.Double(m_dTipOpening);
    ar.Int(m_nReserved3);
    ar.Double(m_dLaserSingleValue);
    ar.Double(m_dBladeWidth2);
    ar.Int(m_nExtraShapeCount);
    ar.Doubles(m_dExtraShape);
    ar.Text(m_strFixedDepthMask);
    ar.Double(m_dCuttingDepth);
    // Like every default here, this applies only when loading; storing writes the values as they
    // are.
    if (loading && m_dCuttingDepth == 0.0)
        m_dCuttingDepth = IsFlat(m_nType) ? m_dThickness + 0.5 : 1.0;
    if (v >= 4) {
        ar.Double(m_dGrooveWidth);
        if (loading && m_dGrooveWidth == 0.0)
            m_dGrooveWidth = 3.2;
    }
    if (v >= 5) {
        ar.Int(m_nReserved2);
        ar.Int(m_nReserved1);
    }
    if (v >= 6) {
        ar.Int(m_nReserved4);
        if (!ar.Count(m_nDimensionRows, 0, kDimensionValues))
            return;
        ar.Doubles(m_dDimensions);
        ar.Text(m_strPresetCode);
        ar.Doubles(m_dWidthA.data(), n);
        ar.Doubles(m_dWidthB.data(), n);
        ar.Text(m_strCodeList);
        ar.Text(m_strMemoPicture);
    }
    if (v >= 7) {
        ar.Double(m_dTipDistance);
        // An unset tip distance becomes 5 mm for alignment 0 and 2.5 mm otherwise, except that a
        // laser route key with another alignment keeps 0.
        if (loading && m_dTipDistance == 0.0) {
            if (m_nAlignment == 0)
                m_dTipDistance = 5.0;
            else if (m_nType != TypeLaserRoute)
                m_dTipDistance = 2.5;
        }
    }
    if (v >= 8)
        for (char16_t& label : m_szDepthLabels)
            ar.Char(label);
    if (v >= 9)
        ar.Double(m_dStopperDepth);
    if (v >= 10) {
        ar.Int(m_bExtraCut);
        ar.Double(m_dExtraCutDepth);
        ar.Double(m_dExtraCutLength);
    }
    if (v >= 11) {
        ar.Double(m_dThickness2);
        ar.Double(m_dThickness3);
    }
    if (v >= 12)
        ar.Int(m_bSystemFile);
    if (v >= 15)
        ar.Int(m_nStopperChoice);
    if (v >= 16)
        ar.Int(m_nClampChoice);
    if (v >= 17)
        ar.Double(m_dValetDepth);
    if (v >= 18)
        ar.Int(m_nRotation);
    if (v >= 19)
        ar.Picture(m_hPicture);
}

// The version and type are read first; the reader is then rewound and the new key's Serialize
// reads the whole record. m_bSystemFile is cleared because files before version 12 do not hold it.
// An empty pointer means short data, an unknown type or a failed read.
std::unique_ptr<CKey> CKey::LoadFromBytes(QByteArrayView bytes)
{
    // Every version keeps the type right after the version number, so the
    // class is known before the record is read, and it is read once.
    vm::ByteReader reader(bytes);
    reader.ReadI32();
    const int32_t type = reader.ReadI32();
    if (!reader.Ok())
        return {};
    std::unique_ptr<CKey> key = CreateKeyOfType(type);
    if (!key)
        return {};
    key->m_bSystemFile = 0;
    reader.Rewind();
    CKeyArchive ar(reader);
    key->Serialize(ar);
    if (!ar.Ok())
        return {};
    return key;
}

std::unique_ptr<CKey> CKey::LoadFromFile(const QString& path)
{
    // One buffer per thread for every file; a large one is not kept.
    thread_local QByteArray bytes;
    const vm::FileRead read = vm::ReadWholeFile(path, kMaxFileBytes, bytes);
    std::unique_ptr<CKey> key = read == vm::FileRead::Ok ? LoadFromBytes(bytes) : nullptr;
    if (bytes.capacity() > (qsizetype(1) << 20))
        bytes = QByteArray();
    // The name comes from the file name and replaces the one stored in the record.
    if (key)
        key->m_strName = NameFromPath(path);
    return key;
}

// A plain password is hashed in the key itself before writing, so the caller's key changes too. An
// empty result means the hashing failed, since a written record always starts with its version and
// is never empty.
QByteArray CKey::SaveToBytes(CKey& key)
{
    if (!key.m_strPassword.isEmpty() && !vm::IsHashedKeyPassword(key.m_strPassword)) {
        const QString hash = vm::HashKeyPassword(key.m_strPassword);
        if (hash.isEmpty())
            return {};
        key.m_strPassword = hash;
    }
    vm::ByteWriter writer(2048 + key.m_hPicture.size());
    CKeyArchive ar(writer);
    key.Serialize(ar);
    return writer.Take();
}

CKey* CKey::SaveToFile(const QString& path, CKey* key)
{
    return SaveToFile(path, key, nullptr);
}

// Returns the key on success, or null with the reason in *error when error is given.
CKey* CKey::SaveToFile(const QString& path, CKey* key, QString* error)
{
    const auto fail = [error](const QString& reason) -> CKey* {
        if (error)
            *error = reason;
        return nullptr;
    };
    if (!key)
        return fail(vm::msg::Text(vm::msg::kNoKey));
    const QByteArray bytes = SaveToBytes(*key);
    // Empty bytes come only from a failed password hash.
    if (bytes.isEmpty())
        return fail(vm::msg::Text(vm::msg::kPasswordNotHashed));
    // Written beside the file and renamed into place, so a failed save
    // leaves the old file whole.
    QString reason;
    if (!vm::ReplaceFileContents(path, bytes, &reason))
        return fail(reason);
    return key;
}
