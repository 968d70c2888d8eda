/*
 * Samples the jump button on each frame, and the stick and crouch key on each physics step, then
 * passes all three to PlatformerCharacter2D::Move. m_Jump carries a press from update to
 * fixedUpdate, which clears it after the move.
 */
#include "fight/Platformer2DUserControl.h"

#include "fight/PlatformerCharacter2D.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"

void Platformer2DUserControl::describe(wf::TypeBuilder<Platformer2DUserControl>& t) {
    t.field("particles1", &Platformer2DUserControl::particles1)
        .field("particles2", &Platformer2DUserControl::particles2)
        .field("m_Jump", &Platformer2DUserControl::m_Jump);
}

void Platformer2DUserControl::awake() {
    m_Character = getComponent<PlatformerCharacter2D>();
    if (!m_Character)
        wf::Log::warning("Platformer2DUserControl: " + gameObject().name() +
                         " has no PlatformerCharacter2D");
}

void Platformer2DUserControl::update() {
    // Kept until the next physics step, so a press between two steps is not lost.
    if (!m_Jump) m_Jump = wf::Input::getButtonDown("Jump");
}

void Platformer2DUserControl::showDust(bool shown) {
    if (particles1) particles1->setActive(shown);
    if (particles2) particles2->setActive(shown);
}

void Platformer2DUserControl::fixedUpdate() {
    // A knocked-out fighter ignores the stick and keeps its facing until its health is above 0
    // again.
    if (!m_Character || m_Character->health() <= 0) return;
    bool crouch = wf::Input::getKey("left ctrl");
    float h = wf::Input::getAxis("Horizontal");
    // From 0 up to 0.1 the fighter keeps its facing and raises no dust, though Move still receives
    // the value.
    if (h >= 0.1f) {
        transform().setEulerAngles({0, 90, 0});
        showDust(true);
    } else if (h >= 0) {
        showDust(false);
    } else {
        transform().setEulerAngles({0, 270, 0});
        showDust(true);
    }
    m_Character->Move(h, crouch, m_Jump);
    m_Jump = false;
}
