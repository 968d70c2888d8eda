#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"

// The arena's season dressing: "e" brings winter, "q" brings spring back.
class Controller : public wf::Component {
public:
    wf::Ref<wf::GameObject> spring;
    wf::Ref<wf::GameObject> winter;
    bool seasonState = false;
    // The winter arena opens in winter; every other arena in spring.
    bool startInWinter = false;

    void start() override;
    void update() override;

    static void describe(wf::TypeBuilder<Controller>& t);
};
