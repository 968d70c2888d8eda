/*
 * Adds the fight scene's components to the global type registry and its animation behaviour to a
 * separate one, each under a string equal to its class name.
 */
#include "fight/FightTypes.h"

#include "fight/CameraFollow.h"
#include "fight/Controller.h"
#include "fight/ControlsLegend.h"
#include "fight/EnemyNewAI.h"
#include "fight/GamePlayFighting.h"
#include "fight/HitReactionEnd.h"
#include "fight/HitSpark.h"
#include "fight/KnockOutMoment.h"
#include "fight/Platformer2DUserControl.h"
#include "fight/PlatformerCharacter2D.h"
#include "fight/StrikeReach.h"
#include "fight/StrikeSound.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/reflection/TypeRegistry.h"

void registerFightTypes() {
    auto& r = wf::TypeRegistry::global();
    r.add<GamePlayFighting>("GamePlayFighting");
    r.add<CameraFollow>("CameraFollow");
    r.add<Controller>("Controller");
    r.add<ControlsLegend>("ControlsLegend");
    r.add<PlatformerCharacter2D>("PlatformerCharacter2D");
    r.add<Platformer2DUserControl>("Platformer2DUserControl");
    r.add<EnemyNewAI>("EnemyNewAI");
    r.add<HitSpark>("HitSpark");
    r.add<KnockOutMoment>("KnockOutMoment");
    r.add<StrikeReach>("StrikeReach");
    r.add<StrikeSound>("StrikeSound");
    // Behaviours are kept by StateBehaviour rather than by the registry above, and the name is
    // looked up first so that a repeated call does not register it twice.
    if (!wf::StateBehaviour::isRegistered("HitReactionEnd"))
        wf::StateBehaviour::registerType<HitReactionEnd>("HitReactionEnd");
}
