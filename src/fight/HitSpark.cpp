#include "fight/HitSpark.h"

#include "platform/objects/Scene.h"

void HitSpark::describe(wf::TypeBuilder<HitSpark>& t) {
    t.field("lifetime", &HitSpark::lifetime).op("expire", &HitSpark::expire);
}

void HitSpark::start() {
    invoke("expire", lifetime);
}

void HitSpark::expire() {
    gameObject().scene().destroy(gameObject());
}
