#pragma once
#include "fight/PlatformerCharacter2D.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"

// Turns the on-screen stick and buttons into one Move of the fighter per physics step.
class Platformer2DUserControl : public wf::Component {
public:
    wf::Ref<wf::GameObject> particles1;  // dust shown while moving
    wf::Ref<wf::GameObject> particles2;
    bool m_Jump = false;

    void awake() override;
    void update() override;
    void fixedUpdate() override;

    PlatformerCharacter2D* character() const { return m_Character.get(); }

    static void describe(wf::TypeBuilder<Platformer2DUserControl>& t);

private:
    void showDust(bool shown);
    wf::Ref<PlatformerCharacter2D> m_Character;
};
