/*
 * Runs the opponent's fight from both health bars, the distance to the target and the shared flag
 * StaticVariables::enemy1attack. onTriggerEnter() raises that flag and takes the damage when a
 * "Foot" collider lands; update() then works through it over two frames, first starting the
 * reaction, then pushing the body and clearing the flag. With no blow pending, update() strikes
 * when the target is near. Once the opponent's bar is empty it plays the death and schedules
 * Setstrings(), which records the win and loads the results scene. awake() has to come first, as
 * it caches the components and bars the rest relies on.
 */
#include "fight/EnemyNewAI.h"

#include <string>

#include "core/HealthBar.h"
#include "core/OpponentKeys.h"
#include "core/PrefKeys.h"
#include "core/StaticVariables.h"
#include "fight/DamageTable.h"
#include "fight/FighterFigure.h"
#include "fight/StrikeVolumes.h"
#include "frontend/AudioScript.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"

EnemyNewAI* EnemyNewAI::instance = nullptr;

void EnemyNewAI::describe(wf::TypeBuilder<EnemyNewAI>& t) {
    t.field("target", &EnemyNewAI::target)
        .field("m_jumpforce", &EnemyNewAI::m_jumpforce)
        .field("count", &EnemyNewAI::count)
        .field("hit", &EnemyNewAI::hit)
        .field("particles", &EnemyNewAI::particles)
        .op("stoppingdistance", &EnemyNewAI::stoppingdistance)
        .op("stoppingdistance1", &EnemyNewAI::stoppingdistance1)
        .op("Setstrings", &EnemyNewAI::Setstrings);
}

EnemyNewAI::~EnemyNewAI() {
    // Cleared only while it still points here, so destroying an older opponent does not drop a
    // newer one that has taken its place.
    if (instance == this) instance = nullptr;
}

void EnemyNewAI::awake() {
    instance = this;
    player = gameObject().scene().findWithTag("Player");
    anim_ = getComponent<wf::Animator>();
    body_ = getComponent<wf::Rigidbody>();
    audio_ = getComponent<wf::AudioSource>();
    bar_ = HealthBar::of(gameObject());
    if (player) playerBar_ = HealthBar::of(*player);
    const std::string who = "EnemyNewAI: " + gameObject().name();
    if (!player) wf::Log::warning(who + " finds no object tagged Player");
    if (!anim_) wf::Log::warning(who + " has no Animator");
    if (!body_) wf::Log::warning(who + " has no Rigidbody");
    if (!bar_) wf::Log::warning(who + " has no health bar");
}

void EnemyNewAI::start() {
    if (wf::GameObject* cam = gameObject().scene().find("Main Camera"))
        mAudioScript = cam->getComponent<AudioScript>();
    if (mAudioScript) mAudioScript->playMusic(-1);
    if (!target) target = gameObject().scene().findWithTag("Player");
    nav = getComponent<wf::NavMeshAgent>();
    if (!nav) wf::Log::warning("EnemyNewAI: " + gameObject().name() + " has no NavMeshAgent");
    // A blow that landed on the last fight's opponent after its knock-out must not carry over
    // into this one as a phantom hit.
    StaticVariables::enemy1attack = false;
}

float EnemyNewAI::health() const {
    // Without a bar the opponent counts as full, so update() goes on fighting and never reaches
    // the knock-out.
    return bar_ ? bar_->fillAmount() : 1.0f;
}

float EnemyNewAI::playerHealth() const {
    return playerBar_ ? playerBar_->fillAmount() : 1.0f;
}

void EnemyNewAI::setBool(std::string_view name, bool value) {
    if (anim_) anim_->setBool(name, value);
}

bool EnemyNewAI::getBool(std::string_view name) const {
    return anim_ && anim_->getBool(name);
}

void EnemyNewAI::navResume() {
    if (nav) nav->setStopped(false);
}

void EnemyNewAI::navStop() {
    if (nav) nav->setStopped(true);
}

// Returns to the idle stance with the agent free to move. It leaves enemy1attack alone, so a blow
// not yet reacted to stays pending.
void EnemyNewAI::standDown() {
    navResume();
    setBool("GetHit", false);
    setBool("Attack", false);
    setBool("Attack1", false);
    setBool("Attack2", false);
    setBool("Ground", true);
}

void EnemyNewAI::playRandomHit() {
    if (hit.empty()) return;
    hitclip = hit[static_cast<size_t>(wf::Random::range(0, static_cast<int>(hit.size())))];
    if (!audio_ || !hitclip) return;
    audio_->setClip(hitclip);
    audio_->play();
}

void EnemyNewAI::update() {
    // While the player is down (the continue offer may be open) nobody fights.
    if (playerHealth() <= 0) {
        // Tested before the opponent's own bar, so with both bars empty no win is scheduled from
        // here. A win scheduled earlier is not cancelled.
        standDown();
        return;
    }
    if (health() > 0) {
        float dt = wf::Time::deltaTime();
        // Stands ahead of the distance test that sets GetHit, so one blow cannot start and finish
        // in the same frame: the first frame sets GetHit below, the next finds it here with the
        // flag still up.
        if (getBool("GetHit") && StaticVariables::enemy1attack) {
            // Second frame of a blow: the push that throws the opponent clear.
            if (body_) body_->addForce({m_jumpforce, m_jumpforce * 0.5f * dt, 0});
            playRandomHit();
            StaticVariables::enemy1attack = false;
            setBool("GetHit", false);
            navResume();
        }
        // Without a target there is no chasing or striking, but the knock-out further down still
        // works.
        if (!target) return;
        wf::Vec3 to = target->transform().position();
        if (nav && nav->isOnNavMesh()) nav->setDestination(to);
        float d = wf::Vec3::distance(to, transform().position());
        // At distance 2.2 a pending blow starts the reaction, otherwise a strike follows. At 2.4
        // the opponent only strikes, and stands down if a blow is pending. Beyond 2.5 it always
        // stands down.
        if (d <= kStrikeRange) {
            if (StaticVariables::enemy1attack) {
                // First frame of a blow: knocked back, one of three reactions.
                if (body_) body_->addForce({10, 1, 0});
                setBool("GetHit", true);
                int r = wf::Random::range(1, 4);
                wf::Log::info(std::to_string(r));
                if (anim_) anim_->setInteger("GetHitInt", r);
                navStop();
                setBool("Ground", false);
            } else {
                setBool("GetHit", false);
                stoppingdistance();
            }
        } else if (d <= kReachRange && !StaticVariables::enemy1attack) {
            setBool("GetHit", false);
            stoppingdistance1();
        } else {
            standDown();
        }
        return;
    }
    setBool("Ground", false);
    setBool("Death", true);
    setBool("Attack", false);
    setBool("Attack1", false);
    setBool("Attack2", false);
    navStop();
    // update() keeps coming here after the knock-out, so the flag limits the cheer and the delayed
    // call to one each.
    if (!knockedOut_) {
        knockedOut_ = true;
        if (player) FighterFigure::cheer(*player);
        invoke("Setstrings", kWinDelay);
    }
}

void EnemyNewAI::stoppingdistance() {
    strike(true);
}

void EnemyNewAI::stoppingdistance1() {
    strike(false);
}

// Each call moves the cycle on by one: from count 0, three calls pick Attack1, Attack and Attack2,
// and the third sets count back to 0.
void EnemyNewAI::strike(bool logged) {
    ++count;
    if (logged) wf::Log::info("Counter  " + std::to_string(count));
    if (nav && nav->stoppingDistance() > kStrikeRange) return;
    std::string_view strikeBool;
    switch (count) {
        case 1:
            strikeBool = "Attack1";
            break;
        case 2:
            strikeBool = "Attack";
            break;
        case 3:
            strikeBool = "Attack2";
            break;
        default:
            return;
    }
    StrikeVolumes::setEnabled(gameObject().scene(), "lefthand", true);
    StrikeVolumes::setEnabled(gameObject().scene(), "righthand", true);
    // One pass raises the chosen bool and lowers the other two, so two attacks are not requested
    // together.
    for (std::string_view b : {"Attack", "Attack1", "Attack2"}) setBool(b, b == strikeBool);
    setBool("Ground", false);
    if (count == 3) count = 0;
}

void EnemyNewAI::onTriggerEnter(wf::Collider& other) {
    if (!other.compareTag("Foot")) return;
    // Damage, flash, sound and effect happen at the moment of contact; the knock-back waits for
    // update(), which learns of the blow through this flag.
    StaticVariables::enemy1attack = true;
    FighterFigure::struck(gameObject());
    playRandomHit();
    if (!particles.empty()) {
        auto& effect = particles[static_cast<size_t>(
            wf::Random::range(0, static_cast<int>(particles.size())))];
        // The effect appears at the child with index 1, or at the opponent's own position when
        // there is none.
        wf::Transform* spot = transform().child(1);
        if (effect)
            gameObject().scene().instantiate(
                *effect, spot ? spot->position() : transform().position(), wf::Quat::identity());
    }
    // An empty bar takes no more damage. The amount depends on the level: 1/10 of a full bar at
    // level 3, 1/130 at level 17.
    if (bar_ && bar_->fillAmount() > 0)
        HealthBar::damage(*bar_, DamageTable::toOpponent(StaticVariables::LevelCounter));
}

void EnemyNewAI::onTriggerExit(wf::Collider& other) {
    if (!other.compareTag("Foot")) return;
    wf::Log::info("playerfoot");
    StrikeVolumes::setEnabled(gameObject().scene(), "head1", false);
    StrikeVolumes::setEnabled(gameObject().scene(), "handright", false);
    StrikeVolumes::setEnabled(gameObject().scene(), "handleft", false);
}

void EnemyNewAI::Setstrings() {
    gameObject().scene().engine().scenes().loadScene("GameOver");
    // GameOverScript::outcome() tests this key for 1; without it the results screen would give no
    // reward and advance no level.
    wf::Prefs::setInt(PrefKeys::kLevelSuccess, 1);
    OpponentKeys::defeatPendingOpponent();
}
