// Which flow cuts a key on each machine model, in each edition.
#include "keymodel/key.h"
#include "machine/jobs/cutflow.h"
#include "machine/link/machinesettings.h"
#include "platform/edition.h"

#include <gtest/gtest.h>

using vm::CutFlow;

// Each row fixes an edition, a machine model and a key type. Models K5 and K2 map each type shown
// to the K2 flow, while K3 and K46 choose by type. K46 on the handheld, ModelNone and model 4 give
// None.
TEST(CutFlow, TheSmallMachinesCutEveryKeyTheirWayTheLargeOnesByKeyType)
{
    struct Case {
        vm::Edition edition;
        int model;
        int type;
        CutFlow flow;
    } const cases[] = {
        {vm::Edition::Desktop, vm::ModelK5, CKey::TypeDimple, CutFlow::ModelK2},
        {vm::Edition::Desktop, vm::ModelK2, CKey::TypeLDV, CutFlow::ModelK2},
        {vm::Edition::Handheld, vm::ModelK2, CKey::TypeBitDouble, CutFlow::ModelK2},
        {vm::Edition::Desktop, vm::ModelK3, CKey::TypeBitDouble, CutFlow::Flat},
        {vm::Edition::Desktop, vm::ModelK3, CKey::TypeLaserRoute, CutFlow::Flat},
        {vm::Edition::Desktop, vm::ModelK3, CKey::TypeDimple, CutFlow::Dimple},
        {vm::Edition::Desktop, vm::ModelK3, CKey::TypeTibbe, CutFlow::Tibbe},
        {vm::Edition::Desktop, vm::ModelK3, CKey::TypeTubular, CutFlow::Tubular},
        {vm::Edition::Desktop, vm::ModelK3, CKey::TypeLDV, CutFlow::Ldv},
        {vm::Edition::Handheld, vm::ModelK3, CKey::TypeTubular, CutFlow::Tubular},
        {vm::Edition::Desktop, vm::ModelK46, CKey::TypeLaserInside, CutFlow::Flat},
        {vm::Edition::SecondDesktop, vm::ModelK46, CKey::TypeTibbe, CutFlow::Tibbe},
        // The handheld knows models 0 to 2 only.
        {vm::Edition::Handheld, vm::ModelK46, CKey::TypeBitDouble, CutFlow::None},
        {vm::Edition::Desktop, vm::ModelNone, CKey::TypeBitDouble, CutFlow::None},
        {vm::Edition::Desktop, 4, CKey::TypeBitDouble, CutFlow::None},
    };
    for (const Case& c : cases) {
        // Sets the edition for this row only, so CutFlowFor sees the row's edition. The failure
        // message names model and type because the rows have no label.
        vm::EditionScope edition(c.edition);
        EXPECT_EQ(vm::CutFlowFor(c.model, c.type), c.flow) << "model " << c.model << ", type " << c.type;
    }
}
