#pragma once
#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/Resources.h"
#include "platform/ui/Image.h"

// Small pieces of a fighter, as the shipped scenes build them.
namespace fixture {

// child 0 / child 0 / child 0: the bar the fighters read as health.
inline wf::Image* addHealthBar(wf::Scene& s, wf::GameObject& fighter) {
    auto& holder = s.createObject("HealthBar", &fighter.transform());
    auto& frame = s.createObject("Frame", &holder.transform());
    return s.createObject("Fill", &frame.transform()).addComponent<wf::Image>();
}

// A fighter body that moves only sideways (no gravity, no floor needed).
inline wf::GameObject& addFighter(wf::Scene& s, const std::string& name, const char* controller) {
    auto& o = s.createObject(name);
    addHealthBar(s, o);
    s.createObject("HitPoint", &o.transform()).transform().setLocalPosition({0, 1.3f, 0});
    auto* rb = o.addComponent<wf::Rigidbody>();
    rb->setUseGravity(false);
    rb->setConstraints(wf::RigidbodyConstraints::FreezeRotation |
                       wf::RigidbodyConstraints::FreezePositionY |
                       wf::RigidbodyConstraints::FreezePositionZ);
    o.addComponent<wf::CapsuleCollider>();
    o.addComponent<wf::Animator>()->setController(
        s.engine().resources().load<wf::AnimatorController>(controller));
    o.addComponent<wf::AudioSource>()->playOnAwake = false;
    return o;
}

// A strike volume, disabled until a strike enables it.
inline wf::CapsuleCollider* addVolume(wf::Scene& s, wf::GameObject& owner, const char* name,
                                      const char* tag) {
    auto& v = s.createObject(name, &owner.transform());
    v.setTag(tag);
    auto* c = v.addComponent<wf::CapsuleCollider>();
    c->setTrigger(true);
    c->setEnabled(false);
    return c;
}

}  // namespace fixture
