/*
 * Creates, names and copies key profiles. The constructor sets every cut width to 1.0 and fills
 * the depth label table. CreateKeyOfType picks the derived class for a type code and applies the
 * presets that are not in the constructors. GetTypeName turns the same ten codes into display
 * text. CopyFrom copies the stored record field by field, and derived classes extend it with their
 * own blocks.
 */
#include "keymodel/key.h"

#include "framework/messagetexts.h"
#include "keymodel/keybitdouble.h"
#include "keymodel/keybitsingle.h"
#include "keymodel/keydimple.h"
#include "keymodel/keyldv.h"
#include "keymodel/keylaserinside.h"
#include "keymodel/keylaseroutside.h"
#include "keymodel/keylaserroute.h"
#include "keymodel/keylasersingle.h"
#include "keymodel/keytibbe.h"
#include "keymodel/keytubular.h"

#include <new>

CKey::CKey()
{
    // Both sides' widths start at 1.0 for all kMaxCuts cuts, not at 0 as the position arrays do.
    m_dWidthA.fill(1.0);
    m_dWidthB.fill(1.0);
    // The whole array is zeroed first because the literal has 15 characters: the last five of the
    // kMaxDepths labels stay u'\0'.
    m_szDepthLabels.fill(u'\0');
    const char16_t labels[] = u"123456789ABCDEF";
    // The loop stops at the literal's terminator, and the literal is shorter than the array, so no
    // index passes its end.
    for (size_t i = 0; labels[i] != u'\0'; ++i)
        m_szDepthLabels[i] = labels[i];
}

CKey::~CKey() = default;

QString CKey::GetFileExtension() { return QStringLiteral("vif"); }

std::unique_ptr<CKey> CKey::CreateKeyOfType(int type)
{
    // With nothrow new, a failed allocation leaves key null and returns an empty unique_ptr, so
    // callers must test the result.
    CKey* key = nullptr;
    switch (type) {
    case TypeBitDouble: key = new (std::nothrow) CKeyBitDouble; break;
    case TypeBitSingle: key = new (std::nothrow) CKeyBitSingle; break;
    case TypeLaserInside: key = new (std::nothrow) CKeyLaserInside; break;
    // Only these two types get a preset here: stopper depth 1.0 for laser single and groove width
    // 3.2 for laser route. The null check keeps a failed allocation from being written through.
    case TypeLaserSingle:
        key = new (std::nothrow) CKeyLaserSingle;
        if (key)
            key->m_dStopperDepth = 1.0;
        break;
    case TypeLaserOutside: key = new (std::nothrow) CKeyLaserOutside; break;
    case TypeLaserRoute:
        key = new (std::nothrow) CKeyLaserRoute;
        if (key)
            key->m_dGrooveWidth = 3.2;
        break;
    case TypeDimple: key = new (std::nothrow) CKeyDimple; break;
    case TypeTibbe: key = new (std::nothrow) CKeyTibbe; break;
    case TypeTubular: key = new (std::nothrow) CKeyTubular; break;
    case TypeLDV: key = new (std::nothrow) CKeyLDV; break;
    // Any other code, negative ones included, gets a plain CKey whose m_nType keeps its default of
    // 0.
    default: key = new (std::nothrow) CKey; break;
    }
    return std::unique_ptr<CKey>(key);
}

// Most names come from the message table; TIBBE and LDV are fixed strings and are not looked up.
QString CKey::GetTypeName(int type)
{
    switch (type) {
    case TypeBitDouble: return vm::msg::Text(vm::msg::kTypeFlatDouble);
    case TypeBitSingle: return vm::msg::Text(vm::msg::kTypeFlatSingle);
    case TypeLaserInside: return vm::msg::Text(vm::msg::kTypeLaserInside);
    case TypeLaserSingle: return vm::msg::Text(vm::msg::kTypeLaserSingle);
    case TypeLaserOutside: return vm::msg::Text(vm::msg::kTypeLaserOutside);
    case TypeLaserRoute: return vm::msg::Text(vm::msg::kTypeLaserRoute);
    case TypeDimple: return vm::msg::Text(vm::msg::kTypeDimple);
    case TypeTibbe: return QStringLiteral("TIBBE");
    case TypeTubular: return vm::msg::Text(vm::msg::kTypeTubular);
    case TypeLDV: return QStringLiteral("LDV");
    default: return vm::msg::Text(vm::msg::kTypeUnknown);
    }
}

void CKey::CopyFrom(const CKey& source)
{
    // A key copied onto itself keeps everything as it is.
    if (&source == this)
        return;
    // Fields go in the header's record order. A field added to the record must be added here too,
    // or copies silently lose it. m_dBittingA and m_dBittingB are not copied, so the target keeps
    // the operator's bitting.
    m_strName = source.m_strName;
    m_strRemark = source.m_strRemark;
    m_strNotice = source.m_strNotice;
    m_strPassword = source.m_strPassword;
    m_nReserved1 = source.m_nReserved1;
    m_nReserved2 = source.m_nReserved2;
    m_nType = source.m_nType;
    m_nAlignment = source.m_nAlignment;
    m_nSideMode = source.m_nSideMode;
    m_nCutCount = source.m_nCutCount;
    m_dPositionA = source.m_dPositionA;
    m_dPositionB = source.m_dPositionB;
    m_dWidthA = source.m_dWidthA;
    m_dWidthB = source.m_dWidthB;
    m_nDepthCount = source.m_nDepthCount;
    m_dDepthA = source.m_dDepthA;
    m_dDepthB = source.m_dDepthB;
    m_szDepthLabels = source.m_szDepthLabels;
    m_nReserved3 = source.m_nReserved3;
    m_dBladeWidth = source.m_dBladeWidth;
    m_dBladeWidth2 = source.m_dBladeWidth2;
    m_dThickness = source.m_dThickness;
    m_dCuttingDepth = source.m_dCuttingDepth;
    m_dGrooveWidth = source.m_dGrooveWidth;
    m_dTipOpening = source.m_dTipOpening;
    m_dLaserSingleValue = source.m_dLaserSingleValue;
    m_dStopperDepth = source.m_dStopperDepth;
    m_dTipDistance = source.m_dTipDistance;
    m_bExtraCut = source.m_bExtraCut;
    m_dExtraCutDepth = source.m_dExtraCutDepth;
    m_dExtraCutLength = source.m_dExtraCutLength;
    m_dThickness2 = source.m_dThickness2;
    m_dThickness3 = source.m_dThickness3;
    m_nDoorCodeFrom = source.m_nDoorCodeFrom;
    m_nDoorCodeTo = source.m_nDoorCodeTo;
    m_nIgnitionCodeFrom = source.m_nIgnitionCodeFrom;
    m_nIgnitionCodeTo = source.m_nIgnitionCodeTo;
    m_nTrunkCodeFrom = source.m_nTrunkCodeFrom;
    m_nTrunkCodeTo = source.m_nTrunkCodeTo;
    m_nFourthCodeFrom = source.m_nFourthCodeFrom;
    m_nFourthCodeTo = source.m_nFourthCodeTo;
    m_nExtraShapeCount = source.m_nExtraShapeCount;
    m_dExtraShape = source.m_dExtraShape;
    m_nReserved4 = source.m_nReserved4;
    m_nDimensionRows = source.m_nDimensionRows;
    m_dDimensions = source.m_dDimensions;
    m_strFixedDepthMask = source.m_strFixedDepthMask;
    m_strPresetCode = source.m_strPresetCode;
    m_strCodeList = source.m_strCodeList;
    m_strMemoPicture = source.m_strMemoPicture;
    m_bSystemFile = source.m_bSystemFile;
    m_nStopperChoice = source.m_nStopperChoice;
    m_nClampChoice = source.m_nClampChoice;
    m_nRotation = source.m_nRotation;
    m_dValetDepth = source.m_dValetDepth;
    // A block of its own, not a shared reference to the source's bytes.
    m_hPicture = QByteArray(source.m_hPicture.constData(), source.m_hPicture.size());
}
