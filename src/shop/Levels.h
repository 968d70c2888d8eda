#pragma once
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace wf {
class GameObject;
}

// The mission scene's vehicle chooser: shows the vehicle chosen in the garage ("v") and hides
// the others. The mission knows three vehicles while the garage sells six; the fourth to sixth
// drive the mission's first to third body again.
class Levels : public wf::Component {
public:
    std::vector<wf::Ref<wf::GameObject>> players;  // the mission's vehicles
    wf::Ref<wf::GameObject> player;                // the one shown

    void awake() override;

    void CheckPlayer();

    // Which of the mission's vehicles stands for a stored garage index.
    static int missionVehicleFor(int storedIndex, int missionVehicles);

    static void describe(wf::TypeBuilder<Levels>& t);
};
