#pragma once
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"

namespace wf {
class Text;
}

// The arrow over the player's head that points at the nearest thing to reach (objects carrying
// one of `tags`, shown in the scene), following whichever of `follow` is shown: the character on
// foot, else the car. `distance` shows how far it is.
class TargetArrow : public wf::Component {
public:
    std::vector<wf::Ref<wf::GameObject>> follow;
    std::vector<std::string> tags{"Particle", "Destination"};
    float height = 3;  // metres above what it follows
    wf::Ref<wf::Text> distance;

    void lateUpdate() override;
    // The nearest shown target to `from`, or null.
    wf::GameObject* nearest(wf::Vec3 from) const;

    static void describe(wf::TypeBuilder<TargetArrow>& t);
};
