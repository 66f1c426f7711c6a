#include "keymodel/keynumbers.h"

#include "framework/messagetexts.h"
#include "keymodel/key.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vm {

namespace {

// Two positions closer than this are one place.
constexpr double kSamePlace = 1e-6;

QString Mm(double v) { return QString::number(v); }

QString CutName(int side, int i) { return QStringLiteral("%1%2").arg(QChar(side)).arg(i + 1); }

QString Refused(const CKey& key, const QString& field)
{
    return msg::Text(msg::kImpossibleKeyNumber).arg(key.m_strName, field);
}

// The sides whose cut tables the key's path and job read.
std::vector<int> SidesInUse(const CKey& key)
{
    const int mode = key.m_nSideMode;
    switch (key.m_nType) {
    case CKey::TypeBitDouble: return mode == 0 ? std::vector<int>{'A'} : std::vector<int>{'A', 'B'};
    case CKey::TypeLaserInside:
    case CKey::TypeLaserOutside: return {'A', 'B'};
    case CKey::TypeBitSingle:
    case CKey::TypeLaserSingle:
        if (mode == 0)
            return {'A'};
        return mode == 1 ? std::vector<int>{'B'} : std::vector<int>{};
    case CKey::TypeLaserRoute:
        if (mode == 3)
            return {'A', 'B'};
        if (mode == 0)
            return {'A'};
        return mode == 1 ? std::vector<int>{'B'} : std::vector<int>{};
    case CKey::TypeTibbe:
    case CKey::TypeTubular:
    case CKey::TypeLDV: return {'A'};
    default: return {};
    }
}

// Types whose depths lie across the blade, from an edge: within its width.
bool DepthsAcrossBlade(int type) { return type >= CKey::TypeBitDouble && type <= CKey::TypeLaserRoute; }

// Types whose cuts lie along the blade in the order of their positions,
// from the head towards the tip.
bool CutsInOrder(int type) { return type >= CKey::TypeBitDouble && type <= CKey::TypeLaserRoute; }

// Types with a cut table of positions and widths along the blade.
bool CutsAlongBlade(int type) { return CutsInOrder(type) || type == CKey::TypeTibbe || type == CKey::TypeLDV; }

QString DepthFault(const CKey& key, int side, int depths)
{
    const auto& table = side == 'A' ? key.m_dDepthA : key.m_dDepthB;
    for (int i = 0; i < depths; ++i) {
        const double d = table[static_cast<size_t>(i)];
        const bool outside = DepthsAcrossBlade(key.m_nType) && d > key.m_dBladeWidth;
        if (!std::isfinite(d) || d < 0.0 || outside)
            return msg::Text(msg::kKeyFieldDepth).arg(i + 1).arg(QChar(side)).arg(Mm(d));
    }
    return {};
}

QString CutFault(const CKey& key, int side, int cuts)
{
    const auto& pos = side == 'A' ? key.m_dPositionA : key.m_dPositionB;
    const auto& width = side == 'A' ? key.m_dWidthA : key.m_dWidthB;
    for (int i = 0; i < cuts; ++i) {
        const auto at = static_cast<size_t>(i);
        if (!std::isfinite(width[at]) || width[at] < 0.0)
            return msg::Text(msg::kKeyFieldCutWidth).arg(CutName(side, i), Mm(width[at]));
        if (!std::isfinite(pos[at]) || pos[at] < 0.0)
            return msg::Text(msg::kKeyFieldCutPosition).arg(CutName(side, i), Mm(pos[at]));
    }
    // From the shoulder the positions grow towards the tip; from the tip
    // they shrink.
    const double towardsTip = key.m_nAlignment == 1 ? -1.0 : 1.0;
    for (int i = 0; i < cuts; ++i)
        for (int j = i + 1; j < cuts; ++j) {
            const double a = pos[static_cast<size_t>(i)], b = pos[static_cast<size_t>(j)];
            if (std::abs(a - b) < kSamePlace)
                return msg::Text(msg::kKeyFieldSamePlace).arg(CutName(side, i), CutName(side, j), Mm(a));
            if (j == i + 1 && CutsInOrder(key.m_nType) && (b - a) * towardsTip < 0.0)
                return msg::Text(msg::kKeyFieldCutOrder).arg(CutName(side, j), Mm(b), CutName(side, i), Mm(a));
        }
    return {};
}

} // namespace

bool CutPositionsEntered(const CKey& key)
{
    const int cuts = key.m_nCutCount;
    const std::vector<int> sides = SidesInUse(key);
    if (!CutsAlongBlade(key.m_nType) || cuts <= 0 || cuts > CKey::kMaxCuts || sides.empty())
        return true;
    // Positions never entered are all the tables' own 0.
    for (int side : sides)
        for (int i = 0; i < cuts; ++i)
            if ((side == 'A' ? key.m_dPositionA : key.m_dPositionB)[static_cast<size_t>(i)] != 0.0)
                return true;
    return false;
}

QString PositionsNotEnteredText(const CKey& key) { return msg::Text(msg::kPositionsNotEntered).arg(key.m_strName); }

QString ImpossibleKeyNumbers(const CKey& key, bool* unfinished)
{
    if (unfinished)
        *unfinished = false;
    const int type = key.m_nType;
    if (type < CKey::TypeBitDouble || type > CKey::TypeLDV)
        return Refused(key, msg::Text(msg::kKeyFieldType).arg(type));
    // A Tibbe key draws and cuts with a width of its own when it has none.
    const double w = key.m_dBladeWidth;
    if (!std::isfinite(w) || (type != CKey::TypeTibbe && w <= 0.0)) {
        if (unfinished)
            *unfinished = w == 0.0;
        return Refused(key, msg::Text(msg::kKeyFieldBladeWidth).arg(Mm(w)));
    }
    if (type == CKey::TypeDimple)
        return {};
    // The file's reader keeps the counts within the tables; a key made in
    // memory is read no further than they go.
    const int cuts = std::clamp(key.m_nCutCount, 0, CKey::kMaxCuts);
    const int depths = std::clamp(key.m_nDepthCount, 0, CKey::kMaxDepths);
    if (cuts > 0 && depths == 0)
        return Refused(key, msg::Text(msg::kKeyFieldNoDepths).arg(cuts));
    const std::vector<int> sides = SidesInUse(key);
    for (int side : sides)
        if (const QString fault = DepthFault(key, side, depths); !fault.isEmpty())
            return Refused(key, fault);
    if (!CutsAlongBlade(type) || cuts == 0)
        return {};
    if (!CutPositionsEntered(key)) {
        if (unfinished)
            *unfinished = true;
        return PositionsNotEnteredText(key);
    }
    for (int side : sides)
        if (const QString fault = CutFault(key, side, cuts); !fault.isEmpty())
            return Refused(key, fault);
    return {};
}

} // namespace vm
