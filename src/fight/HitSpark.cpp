/*
 * Scales a spawned effect up from 0.6 and destroys its object through a delayed call, made by the
 * name registered in describe.
 */
#include "fight/HitSpark.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

void HitSpark::describe(wf::TypeBuilder<HitSpark>& t) {
    t.field("lifetime", &HitSpark::lifetime)
        .field("growth", &HitSpark::growth)
        .op("expire", &HitSpark::expire);
}

void HitSpark::start() {
    invoke("expire", lifetime);
}

void HitSpark::update() {
    age_ += wf::Time::deltaTime();
    // With lifetime 0.5 and growth 0.4, age 0.25 gives 0.8; a lifetime of 0 means full growth at
    // once.
    float s = 0.6f + growth * (lifetime > 0 ? std::min(age_ / lifetime, 1.0f) : 1.0f);
    transform().setLocalScale({s, s, s});
}

void HitSpark::expire() {
    gameObject().scene().destroy(gameObject());
}
