#include "machine/jobs/clamprules.h"

#include "keymodel/key.h"
#include "machine/link/machinesettings.h"

namespace vm {

namespace {

// Picture and string numbers of the builds' resources: the clamping dialog
// shows what the rules below choose by number.
namespace picture {
// The larger machines: a dimple key in the bottom clamp, a tubular key, the
// reverse clamp, and the top and bottom clamps by stop (shoulder, tip 1-4).
constexpr int kDimpleShoulder = 309;
constexpr int kDimpleTip = 310;
constexpr int kTubular = 318;
constexpr int kReverseShoulder = 281;
constexpr int kReverseTip = 307;
constexpr int kTopByStop[kStopCount] = {274, 270, 271, 272, 273};
constexpr int kBottomByStop[kStopCount] = {265, 266, 267, 268, 269};
// The smaller machines: the shoulder stop in the top clamp or the others,
// tip stops 1 to 3 in the top clamp, stop 4 in the bottom clamp.
constexpr int kSmallTopShoulder = 149;
constexpr int kSmallOtherShoulder = 283;
constexpr int kSmallTip1 = 150;
constexpr int kSmallTip2 = 151;
constexpr int kSmallTip3 = 152;
constexpr int kSmallBottomTip4 = 210;
// The handheld's picture of the clamp that holds the key, end on.
constexpr int kTopClampEnd = 209;
constexpr int kBottomClampEnd = 205;
} // namespace picture

namespace sentence {
// "Clamp the key as shown" and "... in the bottom clamp", for a cut and for
// a decoding.
constexpr int kAsShown = 184;
constexpr int kBottomClamp = 183;
constexpr int kDecodeAsShown = 210;
constexpr int kDecodeBottomClamp = 211;
} // namespace sentence

bool LargeMachineRules(int model, bool handheld)
{
    return model == ModelK3 || (model == ModelK46 && !handheld);
}

} // namespace

int ViseChangePicture(int model, int keyType, int alignment, int clamp, int stop, bool handheld)
{
    const bool tip = alignment == 1;
    if (LargeMachineRules(model, handheld)) {
        if (keyType == CKey::TypeDimple)
            return tip ? picture::kDimpleTip : picture::kDimpleShoulder;
        if (keyType == CKey::TypeTubular)
            return picture::kTubular;
        if (clamp == ClampReverse)
            return tip ? picture::kReverseTip : picture::kReverseShoulder;
        if (stop < 0 || stop >= kStopCount)
            return 0;
        if (clamp == ClampTop)
            return picture::kTopByStop[stop];
        if (clamp == ClampBottom)
            return picture::kBottomByStop[stop];
        return 0;
    }
    switch (stop) {
    case 0: return clamp != ClampTop ? picture::kSmallOtherShoulder : picture::kSmallTopShoulder;
    case 1: return picture::kSmallTip1;
    case 2: return picture::kSmallTip2;
    case 3: return picture::kSmallTip3;
    case 4: return picture::kSmallBottomTip4;
    default: return 0;
    }
}

int ViseChangeClampPicture(int model, int keyType, int clamp, int stop)
{
    if (LargeMachineRules(model, true)) {
        if (keyType == CKey::TypeDimple || keyType == CKey::TypeTubular || stop < 0 || stop >= kStopCount)
            return 0;
        return clamp == ClampTop ? picture::kTopClampEnd : clamp == ClampBottom ? picture::kBottomClampEnd : 0;
    }
    // The smaller machines' stop 4 stands for their bottom clamp.
    if (stop == 4 || (stop == 0 && clamp != ClampTop))
        return picture::kBottomClampEnd;
    return stop >= 0 && stop < 4 ? picture::kTopClampEnd : 0;
}

int ViseChangeSentence(int stop, bool decoding)
{
    if (stop >= 0 && stop <= 3)
        return decoding ? sentence::kDecodeAsShown : sentence::kAsShown;
    if (stop == 4)
        return decoding ? sentence::kDecodeBottomClamp : sentence::kBottomClamp;
    return 0;
}

FactoryOrigins FactoryOriginsOfModel(int model)
{
    switch (model) {
    case ModelK5: return {{65, 75, 86, 91, 96}, 0};
    case ModelK2: return {{0, 10, 21, 26, 31}, 0};
    case ModelK3:
    case ModelK46: return {{0, 23, 26, 29, 34}, 0};
    default: return {};
    }
}

int OriginLabelX(int model, int stop)
{
    if (model < ModelK5 || model > ModelK46)
        return -1;
    switch (stop) {
    case 1: return 10;
    case 2: return model <= ModelK2 ? 50 : 90;
    case 3: return 105;
    case 4: return 114;
    case 5: return 122;
    default: return -1;
    }
}

} // namespace vm
