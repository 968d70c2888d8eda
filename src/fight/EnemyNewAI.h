#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/Resources.h"
#include "platform/ui/Image.h"

class AudioScript;

// The computer opponent: chases the player's fighter, strikes in a three-step cycle when close,
// is knocked back by the player's blows, and after its bar runs out hands the win over.
class EnemyNewAI : public wf::Component {
public:
    static constexpr float kStrikeRange = 2.3f;  // strikes (and reacts to blows) inside this
    static constexpr float kReachRange = 2.5f;   // keeps striking inside this unless just struck
    static constexpr float kWinDelay = 5.0f;     // seconds from the knock-out to the results

    // The opponent created last.
    static EnemyNewAI* instance;

    wf::Ref<wf::GameObject> target;
    wf::Ref<wf::GameObject> player;
    float m_jumpforce = 0;
    int count = 0;
    std::vector<std::shared_ptr<wf::AudioClip>> hit;
    std::shared_ptr<wf::AudioClip> hitclip;
    std::vector<std::shared_ptr<wf::Template>> particles;
    wf::Ref<wf::NavMeshAgent> nav;
    wf::Ref<AudioScript> mAudioScript;

    ~EnemyNewAI() override;
    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(wf::Collider& other) override;
    void onTriggerExit(wf::Collider& other) override;

    void stoppingdistance();
    void stoppingdistance1();
    void Setstrings();

    float health() const;
    float playerHealth() const;
    wf::Animator* animator() const { return anim_.get(); }

    static void describe(wf::TypeBuilder<EnemyNewAI>& t);

private:
    void strike(bool logged);
    void standDown();
    void playRandomHit();
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void navResume();
    void navStop();

    wf::Ref<wf::Animator> anim_;
    wf::Ref<wf::Rigidbody> body_;
    wf::Ref<wf::AudioSource> audio_;
    wf::Ref<wf::Image> bar_;
    wf::Ref<wf::Image> playerBar_;
    bool knockedOut_ = false;
};
