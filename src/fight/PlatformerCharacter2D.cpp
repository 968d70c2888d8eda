/*
 * Moves the player's fighter, starts its jumps and strikes, and takes the blows that land on it. A
 * button method raises an animator bool, and fixedUpdate lowers it once the matching state is
 * playing. Health has no variable of its own: it is the fill of the health bar, which
 * onTriggerEnter reduces and which stops fixedUpdate at 0. The components are fetched once in
 * awake, and the code runs on without those that are missing.
 */
#include "fight/PlatformerCharacter2D.h"

#include <cmath>
#include <string>

#include "core/HealthBar.h"
#include "core/StaticVariables.h"
#include "fight/DamageTable.h"
#include "fight/FighterFigure.h"
#include "fight/StrikeVolumes.h"
#include "platform/base/Log.h"
#include "platform/objects/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeRegistry.h"

namespace {

// The strike states whose bool the physics step clears once they play.
constexpr const char* kStrikeStates[] = {"Attack", "Attack1", "Attack2", "Attack3", "Attack4"};

}  // namespace

void PlatformerCharacter2D::describe(wf::TypeBuilder<PlatformerCharacter2D>& t) {
    t.field("m_MaxSpeed", &PlatformerCharacter2D::m_MaxSpeed)
        .field("m_CrouchSpeed", &PlatformerCharacter2D::m_CrouchSpeed)
        .field("m_AirControl", &PlatformerCharacter2D::m_AirControl)
        .field("m_Grounded", &PlatformerCharacter2D::m_Grounded)
        .field("m_FacingRight", &PlatformerCharacter2D::m_FacingRight)
        .field("jumpp", &PlatformerCharacter2D::jumpp)
        .field("attackk", &PlatformerCharacter2D::attackk)
        .field("count", &PlatformerCharacter2D::count)
        .field("hit", &PlatformerCharacter2D::hit)
        .field("particles", &PlatformerCharacter2D::particles)
        .op("jump", &PlatformerCharacter2D::jump)
        .op("Attack", &PlatformerCharacter2D::Attack)
        .op("Attack1", &PlatformerCharacter2D::Attack1)
        .op("Attack2", &PlatformerCharacter2D::Attack2)
        .op("Flip", &PlatformerCharacter2D::Flip)
        .op("WatchVideoAdd", &PlatformerCharacter2D::WatchVideoAdd)
        .op("SpendMoney", &PlatformerCharacter2D::SpendMoney);
}

void PlatformerCharacter2D::awake() {
    m_Anim = getComponent<wf::Animator>();
    m_Rigidbody2D = getComponent<wf::Rigidbody>();
    audioSource = getComponent<wf::AudioSource>();
    bar_ = HealthBar::of(gameObject());
    if (!m_Anim)
        wf::Log::warning("PlatformerCharacter2D: " + gameObject().name() + " has no Animator");
    if (!m_Rigidbody2D)
        wf::Log::warning("PlatformerCharacter2D: " + gameObject().name() + " has no Rigidbody");
    if (!bar_)
        wf::Log::warning("PlatformerCharacter2D: " + gameObject().name() + " has no health bar");
}

// A fighter without a bar counts as having full health, so it can still act and is not treated as
// knocked out.
float PlatformerCharacter2D::health() const {
    return bar_ ? bar_->fillAmount() : 1.0f;
}

void PlatformerCharacter2D::setBool(const char* name, bool value) {
    if (m_Anim) m_Anim->setBool(name, value);
}

void PlatformerCharacter2D::Move(float move, bool crouch, bool /*jump: the jump button's job*/) {
    // A released crouch key still counts for this one step (standing up takes a step), but
    // no longer: the stored flag follows the key, so one tap cannot slow the fighter for good.
    bool held = m_Anim && m_Anim->getBool("Crouch");
    bool crouching = crouch || held;
    setBool("Crouch", crouch);

    if (m_Grounded || m_AirControl) {
        if (crouching) move *= m_CrouchSpeed;
        // The animator gets the size of the move without its sign, so running left animates like
        // running right. With m_CrouchSpeed 0.5 and m_MaxSpeed 10, a crouched full push gives
        // "Speed" 0.5 and a velocity of 5.
        if (m_Anim) m_Anim->setFloat("Speed", std::fabs(move));
        if (m_Rigidbody2D) {
            float vy = m_Rigidbody2D->velocity().y;
            // The vertical speed is read back and passed on unchanged; writing 0 here would cancel
            // a fall on each step.
            m_Rigidbody2D->setVelocity({move * m_MaxSpeed, vy, 0});
        }
        // A move of exactly 0 matches neither case, so a fighter at rest keeps its facing.
        if ((move > 0 && !m_FacingRight) || (move < 0 && m_FacingRight)) Flip();
    }
}

// Mirrors by negating the local x scale, which mirrors the child objects as well; a second call
// restores the first state.
void PlatformerCharacter2D::Flip() {
    m_FacingRight = !m_FacingRight;
    wf::Vec3 s = transform().localScale();
    s.x = -s.x;
    transform().setLocalScale(s);
}

// Shared by the fighter's own jumps and strikes and by the blows it takes. Only the first clip in
// the list is used, and an empty list means silence.
void PlatformerCharacter2D::playHitSound() {
    if (hit.empty() || !hit[0]) return;
    hitclip = hit[0];
    if (!audioSource) return;
    audioSource->setClip(hitclip);
    audioSource->play();
}

void PlatformerCharacter2D::enableVolume(const char* name) {
    StrikeVolumes::setEnabled(gameObject().scene(), name, true);
}

void PlatformerCharacter2D::jump() {
    // No force: the jump is carried by its animation.
    playHitSound();
    jumpp = true;
    m_Grounded = false;
    setBool("Ground", false);
    setBool("jump", true);
}

void PlatformerCharacter2D::Attack() {
    playHitSound();
    enableVolume("handright");
    attackk = true;
    m_Grounded = false;
    setBool("Ground", false);
    setBool("Attack3", true);
}

// The count is shared by both combo buttons, so the second press picks the finisher of whichever
// button was pressed last: Attack1 then Attack2 plays "Attack1" and then "Attack4". No time limit
// applies; an opener waits for its finisher until the next press.
void PlatformerCharacter2D::comboStep(const char* opener, const char* finisher) {
    ++count;
    attackk = true;
    m_Grounded = false;
    if (count == 1) {
        setBool("Ground", false);
        setBool(opener, true);
        wf::Log::info("count =" + std::to_string(count));
    } else if (count == 2) {
        setBool("Ground", false);
        setBool(finisher, true);
        wf::Log::info("count =" + std::to_string(count));
        count = 0;
    }
}

void PlatformerCharacter2D::Attack1() {
    playHitSound();
    enableVolume("handleft");
    comboStep("Attack1", "Attack");
}

void PlatformerCharacter2D::Attack2() {
    playHitSound();
    enableVolume("head1");
    comboStep("Attack2", "Attack4");
}

void PlatformerCharacter2D::WatchVideoAdd() {
    m_Grounded = true;
}

void PlatformerCharacter2D::SpendMoney() {
    m_Grounded = true;
}

void PlatformerCharacter2D::fixedUpdate() {
    if (health() <= 0) return;  // knocked out: the continue offer decides what happens next
    wf::AnimatorStateInfo state = m_Anim ? m_Anim->currentStateInfo(0) : wf::AnimatorStateInfo{};
    // The bool is lowered only once the state is playing, not at the press, so the animator has
    // had time to react to it; left up, it could start the jump again.
    if (state.isName("Jumping")) {
        jumpp = false;
        setBool("jump", false);
        m_Grounded = true;
        setBool("Ground", true);
    }
    for (const char* strike : kStrikeStates) {
        if (state.isName(strike)) {
            attackk = false;
            setBool(strike, false);
        }
        m_Grounded = true;
        setBool("Ground", true);
    }
    setBool("Ground", m_Grounded);
    if (m_Anim && m_Rigidbody2D) m_Anim->setFloat("vSpeed", m_Rigidbody2D->velocity().y);
}

// Only colliders tagged "EnemyFoot" hurt. The reaction, the spark and the sound follow on each
// such contact, while damage also needs a bar that is not yet empty.
void PlatformerCharacter2D::onTriggerEnter(wf::Collider& other) {
    if (!other.compareTag("EnemyFoot")) return;
    wf::Log::info("enemyfoot");
    wf::Log::info("Enemyfoot");
    setBool("GetHit", true);
    FighterFigure::struck(gameObject());
    if (!particles.empty() && particles[0]) {
        // The spark appears at child 1, so reordering the fighter's children moves it; without
        // that child it appears at the fighter's own position.
        wf::Transform* spot = transform().child(1);
        wf::Vec3 at = spot ? spot->position() : transform().position();
        gameObject().scene().instantiate(*particles[0], at, wf::Quat::identity());
    }
    playHitSound();
    // The damage depends on the current level, through DamageTable.
    if (bar_ && bar_->fillAmount() > 0)
        HealthBar::damage(*bar_, DamageTable::toPlayer(StaticVariables::LevelCounter));
}

// Once the foot leaves, both volumes stay off until something enables them again. Their names are
// not those the fighter's own strikes enable, "handright" and "handleft", so the two pairs must
// not be merged.
void PlatformerCharacter2D::onTriggerExit(wf::Collider& other) {
    if (!other.compareTag("EnemyFoot")) return;
    StrikeVolumes::setEnabled(gameObject().scene(), "lefthand", false);
    StrikeVolumes::setEnabled(gameObject().scene(), "righthand", false);
}
