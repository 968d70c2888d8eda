#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// A hit effect copy that removes itself: the fighters spawn one per blow and never clean up.
class HitSpark : public wf::Component {
public:
    float lifetime = 0.5f;  // game seconds
    float growth = 0;       // scale gained over the lifetime: the burst opens out

    void update() override;
    void start() override;
    void expire();

    static void describe(wf::TypeBuilder<HitSpark>& t);

private:
    float age_ = 0;
};
