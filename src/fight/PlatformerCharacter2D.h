#pragma once
#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/Resources.h"
#include "platform/ui/Image.h"

// The player's fighter: sideways movement, facing, the jump and the three strikes with their
// two-press combo, and the blows it takes from the opponent.
class PlatformerCharacter2D : public wf::Component {
public:
    float m_MaxSpeed = 10;
    float m_CrouchSpeed = 0.36f;
    bool m_AirControl = false;
    bool m_Grounded = false;
    bool m_FacingRight = true;
    bool jumpp = false;
    bool attackk = false;
    int count = 0;  // shared by Attack1 and Attack2: every second press is a finisher
    std::vector<std::shared_ptr<wf::AudioClip>> hit;
    std::shared_ptr<wf::AudioClip> hitclip;
    std::vector<std::shared_ptr<wf::Template>> particles;

    void awake() override;
    void fixedUpdate() override;
    void onTriggerEnter(wf::Collider& other) override;
    void onTriggerExit(wf::Collider& other) override;

    // One physics step of movement: move in -1..1; jumping is the jump button's, not this.
    void Move(float move, bool crouch, bool jump);
    void Flip();
    void jump();
    void Attack();
    void Attack1();
    void Attack2();
    void WatchVideoAdd();
    void SpendMoney();

    // Above 0 while the fighter can still act; reads full when the bar is missing.
    float health() const;

    wf::Animator* animator() const { return m_Anim.get(); }

    static void describe(wf::TypeBuilder<PlatformerCharacter2D>& t);

private:
    void playHitSound();
    void enableVolume(const char* name);
    void setBool(const char* name, bool value);
    void comboStep(const char* opener, const char* finisher);

    wf::Ref<wf::Animator> m_Anim;
    wf::Ref<wf::Rigidbody> m_Rigidbody2D;
    wf::Ref<wf::AudioSource> audioSource;
    wf::Ref<wf::Image> bar_;
};
