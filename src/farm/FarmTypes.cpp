/*
 * Adds the farm's component types to the global type registry under fixed names and gives
 * RewardRule a way to ask about the car. The names are spelled like the classes, including the
 * lower-case autoMove and destroyAfter.
 */
#include "farm/FarmTypes.h"

#include "ads/RewardRule.h"
#include "farm/ChangeMaterial.h"
#include "farm/FarmFlyover.h"
#include "farm/FarmWalker.h"
#include "farm/HoldControl.h"
#include "farm/MainScript.h"
#include "farm/Player.h"
#include "farm/PlayerCar.h"
#include "farm/PowerUpRotation.h"
#include "farm/ShowHide.h"
#include "farm/Spin.h"
#include "farm/TargetArrow.h"
#include "farm/TouchStick.h"
#include "farm/WheelFace.h"
#include "farm/autoMove.h"
#include "farm/destroyAfter.h"
#include "platform/reflection/TypeRegistry.h"

void registerFarmTypes() {
    auto& r = wf::TypeRegistry::global();
    r.add<MainScript>("MainScript");
    r.add<Player>("Player");
    r.add<PlayerCar>("PlayerCar");
    r.add<PowerUpRotation>("PowerUpRotation");
    r.add<autoMove>("autoMove");
    r.add<destroyAfter>("destroyAfter");
    r.add<ChangeMaterial>("ChangeMaterial");
    r.add<ShowHide>("ShowHide");
    r.add<Spin>("Spin");
    r.add<WheelFace>("WheelFace");
    r.add<FarmWalker>("FarmWalker");
    r.add<TouchStick>("TouchStick");
    r.add<HoldControl>("HoldControl");
    r.add<TargetArrow>("TargetArrow");
    r.add<FarmFlyover>("FarmFlyover");
    // A rewarded video on the farm pays only until the car has been reached.
    RewardRule::setCarReachedProbe(
        [] { return PlayerCar::instance && PlayerCar::instance->iscarEnter; });
}
