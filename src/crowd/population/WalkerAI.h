#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace wf {
class Animator;
}

namespace Crowd {

class GajoCitizen;
class Navigation;
class Gait;

// Where an agent is going: its destination, its goal points (the anchors) and its cemetery.
class WalkerAI : public wf::Component {
public:
    wf::Ref<GajoCitizen> _owner;  // set only for citizens
    wf::Ref<Navigation> _navigation;
    wf::Ref<Gait> _gait;
    wf::Ref<wf::Animator> _animator;
    wf::Vec3 _target{};
    wf::Vec3 cemiterio{};
    wf::Vec3 preferedPosition{};
    std::vector<wf::Vec3> goalPoints;
    int currentGoalPoint = 0;

    GajoCitizen* Owner() const { return _owner.get(); }
    Navigation* getNavigation() const { return _navigation.get(); }
    Gait* getGait() const { return _gait.get(); }
    wf::Animator* Animacao() const { return _animator.get(); }

    // The navigation agent's destination; writing is ignored while the agent is missing or off.
    wf::Vec3 target() const;
    void setTarget(wf::Vec3 p);

    void myawake();
    void init(GajoCitizen* g);
    void initializeGoalPoints();
    void getNextGoalPoint();
    void checkIfIsInSamePlaceForTooLong() {}
    void die();

    static void describe(wf::TypeBuilder<WalkerAI>& t);
};

}  // namespace Crowd
