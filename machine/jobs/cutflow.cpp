/*
 * Chooses how a key is cut from the machine model and the key type. K5 and K2 share one flow
 * whatever the key. K3, and K46 off the handheld, branch on the key type.
 */
#include "machine/jobs/cutflow.h"

#include "keymodel/key.h"
#include "machine/link/machinesettings.h"
#include "platform/edition.h"

namespace vm {

CutFlow CutFlowFor(int model, int keyType)
{
    if (model == ModelK5 || model == ModelK2)
        return CutFlow::ModelK2;
    // The handheld knows machine models 0 to 2 only.
    if (model != ModelK3 && (model != ModelK46 || IsHandheld()))
        return CutFlow::None;
    switch (keyType) {
    case CKey::TypeDimple: return CutFlow::Dimple;
    case CKey::TypeTibbe: return CutFlow::Tibbe;
    case CKey::TypeTubular: return CutFlow::Tubular;
    case CKey::TypeLDV: return CutFlow::Ldv;
    // Any type not listed, the two flat types included, takes the flat flow.
    default: return CutFlow::Flat;
    }
}

} // namespace vm
