#pragma once
#include <memory>
#include <string>

#include "crowd/population/Profession.h"
#include "platform/animation/AnimationClip.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/JsonFwd.h"
#include "platform/reflection/Resources.h"

namespace Crowd {

// One worker definition as the scene gives it: who, how many, where they work and deliver.
struct Worker {
    Profession::ProfessionType type = Profession::ProfessionType::One_State;
    int count = 0;
    std::shared_ptr<wf::Template> actor;
    wf::Ref<wf::GameObject> baseAnchor;
    float radiusAttraction = 0.0f;
    std::shared_ptr<wf::AnimationClip> animationProduction;
    wf::Ref<wf::GameObject> deliveryLocation;
    float freedomDelivery = 0.0f;
    std::shared_ptr<wf::AnimationClip> animationTransaction;

private:
    [[maybe_unused]] bool isWalkingAgent = false;  // not used at run time
};

}  // namespace Crowd

// Read from a scene as an object of those fields (any left out keep their defaults).
template <>
struct wf::FieldCodec<Crowd::Worker> {
    static bool read(Crowd::Worker& v, const Json& j, LoadContext& ctx, std::string& err);
    static Json write(const Crowd::Worker& v);
};
