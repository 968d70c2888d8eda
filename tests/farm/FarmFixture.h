/*
 * Builds ready-wired farm objects in the scene it is given and returns references to them, so a
 * test can adjust what it gets. The functions are independent of each other, and a scene builder
 * calls the ones it needs. They are inline so that several test sources can include the header.
 */
#pragma once
#include <string>

#include "core/StaticVariables.h"
#include "farm/Player.h"
#include "frontend/AudioScript.h"
#include "frontend/Counter.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"

namespace farmtest {

// Pieces of a small farm built in code: a sound box, a coin counter and a walker.
inline wf::GameObject& soundBox(wf::Scene& s) {
    auto& cam = s.createObject("Main Camera");
    cam.addComponent<AudioScript>();
    return cam;
}

inline Counter& coinCounter(wf::Scene& s) {
    auto& canvas = s.createObject("Canvas");
    canvas.addComponent<wf::Canvas>();
    auto& label = s.createObject("EarningText", &canvas.transform());
    label.addComponent<wf::RectTransform>();
    auto* text = label.addComponent<wf::Text>();
    auto* counter = label.addComponent<Counter>();
    // Nothing else in the fixture connects the counter to the label it writes to.
    counter->score = text;
    return *counter;
}

inline wf::GameObject& trigger(wf::Scene& s, const std::string& name, const std::string& tag,
                               wf::Vec3 at, wf::Transform* parent = nullptr) {
    auto& o = s.createObject(name, parent);
    o.setTag(tag);
    // Set after the object has been created under its parent.
    o.transform().setPosition(at);
    auto* c = o.addComponent<wf::SphereCollider>();
    c->setTrigger(true);
    return o;
}

}  // namespace farmtest
