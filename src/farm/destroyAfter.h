#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// Removes its own object once destroyTime seconds have passed.
class destroyAfter : public wf::Component {
public:
    float destroyTime = 5;
    float timer = 0;

    void update() override;

    static void describe(wf::TypeBuilder<destroyAfter>& t);
};
