#include "machine/jobs/cutdatacommand.h"

#include "keymodel/depthlabels.h"
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "keymodel/keytubular.h"
#include "platform/cnumber.h"

#include <algorithm>

namespace vm {
namespace {

// Counts as far as the fixed arrays reach: a count that came from somewhere
// other than the file reader must not walk off them.
int CutsInUse(const CKey& key) { return std::clamp(key.m_nCutCount, 0, CKey::kMaxCuts); }
int DepthsInUse(const CKey& key) { return std::clamp(key.m_nDepthCount, 0, CKey::kMaxDepths); }

// A key without cuts has neither a first nor a last cut: both count as 0.
double FirstPosition(const CKey& key, const CKey::Cuts& positions)
{
    return CutsInUse(key) > 0 ? positions[0] : 0.0;
}

double LastPosition(const CKey& key, const CKey::Cuts& positions)
{
    const int c = CutsInUse(key);
    return c > 0 ? positions[static_cast<size_t>(c - 1)] : 0.0;
}

// Millimetres as the machine takes them: hundredths, truncated toward zero.
int Hundredths(double mm) { return SaturateToInt(mm * 100.0); }

QString FlatCommand(const CKey& key, int mode, bool omitBitting)
{
    const int c = CutsInUse(key);
    const int k = DepthsInUse(key);
    QString out = QStringLiteral("!SB");
    auto addInt = [&](int v) { out += CFormat("%d,", v); };
    auto addMm = [&](double mm) { addInt(Hundredths(mm)); };
    auto addG = [&](double v) { out += CFormat("%g,", v); };
    auto addEach = [&](const CKey::Cuts& values, auto add) {
        for (int i = 0; i < c; ++i)
            add(values[static_cast<size_t>(i)]);
    };

    addInt(key.m_nType);
    addInt(key.m_nAlignment);
    addInt(key.m_nSideMode);
    addMm(key.m_dBladeWidth);
    addMm(key.m_dThickness);
    addMm(key.m_nType == CKey::TypeLaserRoute ? key.m_dThickness3 : key.m_dLaserSingleValue);

    const bool shoulder = key.m_nAlignment == 0;
    if (key.m_nType == CKey::TypeLaserOutside) {
        const double p = shoulder
            ? std::max(LastPosition(key, key.m_dPositionA), LastPosition(key, key.m_dPositionB))
            : std::max(FirstPosition(key, key.m_dPositionA), FirstPosition(key, key.m_dPositionB));
        addMm(p + key.m_dTipDistance);
    } else if (key.m_nType == CKey::TypeLaserRoute && !shoulder && key.m_dTipDistance > 2.5
               && (key.m_nSideMode == 0 || key.m_nSideMode == 1 || key.m_nSideMode == 3)) {
        const bool useB = key.m_nSideMode == 1
            || (key.m_nSideMode == 3 && LastPosition(key, key.m_dPositionB) > LastPosition(key, key.m_dPositionA));
        addMm(FirstPosition(key, useB ? key.m_dPositionB : key.m_dPositionA) + key.m_dTipDistance);
    } else {
        out += QStringLiteral("0,");
    }

    addMm(key.m_dCuttingDepth);
    addInt(c);
    // A side mode outside 0..3 is written as side A, like mode 0, so the
    // fields still match the cut count.
    const auto mmEach = [&](double v) { addMm(v); };
    switch (key.m_nSideMode) {
    case 1:
        addEach(key.m_dPositionB, mmEach);
        addEach(key.m_dWidthB, mmEach);
        break;
    case 3:
        addEach(key.m_dPositionA, mmEach);
        addEach(key.m_dPositionB, mmEach);
        addEach(key.m_dWidthA, mmEach);
        addEach(key.m_dWidthB, mmEach);
        break;
    default:
        addEach(key.m_dPositionA, mmEach);
        addEach(key.m_dWidthA, mmEach);
        break;
    }

    addInt(k);
    for (int i = 0; i < k; ++i)
        addMm(key.m_dDepthA[static_cast<size_t>(i)]);
    addInt(mode);

    const auto bitting = [&](double v) { addG(omitBitting ? 0.0 : v); };
    switch (key.m_nSideMode) {
    case 1:
        addEach(key.m_dBittingB, bitting);
        break;
    case 3:
        addEach(key.m_dBittingA, bitting);
        addEach(key.m_dBittingB, bitting);
        break;
    default:
        addEach(key.m_dBittingA, bitting);
        break;
    }

    addMm(key.m_dTipOpening);
    addMm(key.m_nType == CKey::TypeLaserRoute ? key.m_dGrooveWidth : 0.0);
    for (int i = 0; i < k; ++i) {
        const char16_t label = key.m_szDepthLabels[static_cast<size_t>(i)];
        // A zero byte would end the transmission: an unlabelled depth goes
        // out as its number. So does a label that would break the command;
        // the callers refuse such a key before they get here.
        if (label == u'\0' || !IsMachineSafeLabel(label))
            addInt(i + 1);
        else
            out += QString(QChar{label}) + u',';
    }
    // A file's valet number that no key could have (beyond the depths a key
    // can hold, or no number) is no valet.
    const bool valet = key.m_nType == CKey::TypeBitDouble && key.m_dValetDepth >= 0
                    && key.m_dValetDepth <= CKey::kMaxDepths;
    addG(valet ? key.m_dValetDepth : 0.0);

    out[out.lastIndexOf(u',')] = u';';
    return out;
}

QString DimpleCommand(const CKeyDimple& key, int mode, bool omitBitting)
{
    QString out = QStringLiteral("!SB");
    auto addInt = [&](int v) { out += CFormat("%d,", v); };
    auto addMm = [&](double mm) { addInt(Hundredths(mm)); };

    addInt(key.m_nType);
    addInt(10);
    addInt(key.m_nAlignment);
    addInt(key.Rows());
    addMm(key.m_dBladeWidth);
    addMm(key.m_dThickness);
    for (int i = 0; i < 3; ++i)
        addInt(0);
    for (int r = 0; r < key.Rows(); ++r) {
        const auto row = static_cast<size_t>(r);
        addMm(key.m_dRowY[row]);
        addInt(key.Dimples(r));
        for (int j = 0; j < key.Dimples(r); ++j) {
            const auto dimple = static_cast<size_t>(j);
            addMm(key.m_dDimplePos[row][dimple]);
            addMm(key.m_dDimpleDiameter[row][dimple]);
            addMm(key.m_dDimpleLength[row][dimple]);
        }
        addInt(key.RowDepths(r));
        for (int d = 0; d < key.RowDepths(r); ++d) {
            const auto depth = static_cast<size_t>(d);
            addMm(key.m_dRowDepth[row][depth]);
            const char16_t label = key.m_szRowLabels[row][depth];
            addInt(label != u'\0' ? label : u'0' + d);
        }
    }
    addInt(mode);
    if (!omitBitting) {
        for (int r = 0; r < key.Rows(); ++r)
            for (int j = 0; j < key.Dimples(r); ++j)
                out += CFormat("%g,", key.m_dDimpleBitting[static_cast<size_t>(r)][static_cast<size_t>(j)]);
    }
    out[out.size() - 1] = u';';
    return out;
}

// The caller's mode is not part of the tubular form.
QString TubularCommand(const CKeyTubular& key, bool omitBitting)
{
    QString out = QStringLiteral("!SB");
    auto addInt = [&](int v) { out += CFormat("%d,", v); };
    // Hundredths of a millimetre and tenths of a degree, truncated.
    auto addTimes = [&](double v, double factor) { addInt(SaturateToInt(v * factor)); };

    addInt(key.m_nType);
    addInt(10);
    addTimes(key.m_dBladeWidth, 100);
    addTimes(key.m_dThickness, 100);
    addTimes(key.m_dCuttingDepth, 100);
    addInt(key.Pins());
    for (int i = 0; i < key.Pins(); ++i)
        addTimes(key.m_dPositionA[static_cast<size_t>(i)], 10);
    addInt(key.Depths());
    for (int i = 0; i < key.Depths(); ++i) {
        addTimes(key.m_dDepthA[static_cast<size_t>(i)], 100);
        const char16_t label = key.m_szDepthLabels[static_cast<size_t>(i)];
        addInt(label != u'\0' ? label : u'0' + i);
    }
    if (!omitBitting) {
        for (int i = 0; i < key.Pins(); ++i)
            out += CFormat("%g,", key.m_dBittingA[static_cast<size_t>(i)]);
    }
    out[out.size() - 1] = u';';
    return out;
}

} // namespace

QString BuildCutDataCommand(const CKey& key, int mode, bool omitBitting)
{
    // By the key's class, not its type number: a key of one class with
    // another's number keeps the form of its class.
    if (const auto* dimple = dynamic_cast<const CKeyDimple*>(&key))
        return DimpleCommand(*dimple, mode, omitBitting);
    if (const auto* tubular = dynamic_cast<const CKeyTubular*>(&key))
        return TubularCommand(*tubular, omitBitting);
    return FlatCommand(key, mode, omitBitting);
}

} // namespace vm
