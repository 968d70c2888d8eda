#pragma once
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace wf {
class Animator;
}

namespace Crowd {

class GajoCitizen;

// Turns an interacting citizen to face its partner: animated steps while they face away, a
// slow turn once nearly face to face, and a snap when far off.
class LookAt : public wf::Component {
public:
    wf::Ref<wf::GameObject> head;  // the body's child "Head"
    wf::Ref<wf::Animator> anim;
    wf::Ref<GajoCitizen> gajo;
    int layerIndex = 0;
    float speed = 0.0f;
    float step = 0.0f;
    float angulo = 0.0f;
    wf::Vec3 targetDir{};
    bool isRotating = false;
    float dotOrientacoes = 0.0f;

    void determinesOrientation();
    void rotateBodyToPartner();
    void snapToInteractor(float dotOrientacoes);

    void start() override;
    void onAnimatorMove() override;

    static void describe(wf::TypeBuilder<LookAt>& t);

private:
    GajoCitizen* partner() const;
};

}  // namespace Crowd
