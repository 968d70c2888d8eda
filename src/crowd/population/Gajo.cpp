#include "crowd/population/Gajo.h"

#include <algorithm>

#include "crowd/population/WalkerAI.h"
#include "platform/objects/GameObject.h"

namespace Crowd {
namespace {
std::vector<Gajo*>& registry() {
    static std::vector<Gajo*> list;
    return list;
}
}  // namespace

Gajo::Gajo() {
    registry().push_back(this);
}

Gajo::~Gajo() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Gajo*>& Gajo::all() {
    return registry();
}

void Gajo::initializeGajo() {
    if (!anim) anim = std::make_unique<BodyAnimator>();
    WalkerAI* w = gameObject().addComponent<WalkerAI>();
    walker = w;
    w->myawake();
    gameObject().setLayer(kLayerGajos);
}

}  // namespace Crowd
