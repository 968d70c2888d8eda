/*
 * Adds the four shop screen components to the global type registry under their class names, so
 * they can be found by name.
 */
#include "shop/ShopTypes.h"

#include "platform/reflection/TypeRegistry.h"
#include "shop/Levels.h"
#include "shop/PlayerRoosterSelection.h"
#include "shop/VehicleSelection1.h"
#include "shop/levellockublock.h"

void registerShopTypes() {
    auto& r = wf::TypeRegistry::global();
    r.add<PlayerRoosterSelection>("PlayerRoosterSelection");
    r.add<VehicleSelection1>("VehicleSelection1");
    r.add<levellockublock>("levellockublock");
    r.add<Levels>("Levels");
}
