#include "machine/jobs/clamprules.h"

#include "keymodel/key.h"
#include "machine/link/machinesettings.h"

namespace vm {

namespace {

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
            return tip ? 310 : 309;
        if (keyType == CKey::TypeTubular)
            return 318;
        if (clamp == ClampReverse)
            return tip ? 307 : 281;
        if (stop < 0 || stop >= kStopCount)
            return 0;
        static constexpr int top[kStopCount] = {274, 270, 271, 272, 273};
        static constexpr int bottom[kStopCount] = {265, 266, 267, 268, 269};
        if (clamp == ClampTop)
            return top[stop];
        if (clamp == ClampBottom)
            return bottom[stop];
        return 0;
    }
    switch (stop) {
    case 0: return clamp != ClampTop ? 283 : 149;
    case 1: return 150;
    case 2: return 151;
    case 3: return 152;
    case 4: return 210;
    default: return 0;
    }
}

int ViseChangeClampPicture(int model, int keyType, int clamp, int stop)
{
    if (LargeMachineRules(model, true)) {
        if (keyType == CKey::TypeDimple || keyType == CKey::TypeTubular || stop < 0 || stop >= kStopCount)
            return 0;
        return clamp == ClampTop ? 209 : clamp == ClampBottom ? 205 : 0;
    }
    // The smaller machines' stop 4 stands for their bottom clamp.
    if (stop == 4 || (stop == 0 && clamp != ClampTop))
        return 205;
    return stop >= 0 && stop < 4 ? 209 : 0;
}

int ViseChangeSentence(int stop, bool decoding)
{
    if (stop >= 0 && stop <= 3)
        return decoding ? 210 : 184;
    if (stop == 4)
        return decoding ? 211 : 183;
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
