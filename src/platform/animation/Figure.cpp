/*
 * Turns the animator's current state into a list of placed, coloured shapes, at most once a frame.
 * lateUpdate, parts and anchor all go through pose, which advances the clocks, asks target for the
 * wanted joint angles, eases into them after an abrupt state change, then walks the model's parts
 * from parent to child. A held pose takes precedence over both the animator and the flags. flash
 * and hold only set fields that the next pose reads.
 */
#include "platform/animation/Figure.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {

// Alpha stays that of the first colour, so a flash does not change how opaque a part is.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// Slow at both ends: 0.25 gives 0.0625 * 2.5 = 0.156, while 0.5 stays 0.5.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

void Figure::describe(TypeBuilder<Figure>& t) {
    t.field("model", &Figure::model)
        .field("material", &Figure::material)
        .field("states", &Figure::states)
        .field("flags", &Figure::flags)
        .field("blendSeconds", &Figure::blendSeconds)
        .field("flashColor", &Figure::flashColor)
        .field("flashSeconds", &Figure::flashSeconds)
        .field("label", &Figure::label)
        .field("labelOffset", &Figure::labelOffset)
        .field("labelColor", &Figure::labelColor)
        .field("labelSize", &Figure::labelSize)
        .field("shadowAt", &Figure::shadowAt)
        .field("shadowSize", &Figure::shadowSize)
        .field("lazyWithoutWindow", &Figure::lazyWithoutWindow);
}

void Figure::awake() {
    findAnimator();
}

// Starts at the figure's own transform and stops at the nearest Animator going up. Once one is
// found, later calls do nothing.
void Figure::findAnimator() {
    for (Transform* t = &transform(); t && !animator_; t = t->parent())
        animator_ = t->gameObject().getComponent<Animator>();
}

// Splits at the first '=', and skips entries without one. The stored counts are those of the
// source lists, not of the maps, or a skipped entry would cause a new parse every frame and reset
// the weights. flagWeights_ must match flagMap_ in length because target indexes both together.
void Figure::parseMappings() {
    auto parse = [](const std::vector<std::string>& in, std::vector<Mapping>& out) {
        out.clear();
        for (const std::string& s : in) {
            size_t eq = s.find('=');
            if (eq == std::string::npos) continue;
            out.push_back({s.substr(0, eq), s.substr(eq + 1)});
        }
    };
    parse(states, stateMap_);
    parse(flags, flagMap_);
    parsedStates_ = states.size();
    parsedFlags_ = flags.size();
    flagWeights_.assign(flagMap_.size(), 0.0f);
}

// The first matching entry wins, so order matters when a state is listed twice.
std::string Figure::poseNameOf(const AnimatorStateInfo& info) const {
    for (const Mapping& m : stateMap_)
        if (info.isName(m.from)) return m.to;
    return "idle";
}

// Reports what the animator's state maps to, even while hold shows another pose.
std::string Figure::poseForState() const {
    Figure& self = const_cast<Figure&>(*this);
    if (!animator_) self.findAnimator();
    if (!animator_) return "idle";
    if (parsedStates_ != states.size() || parsedFlags_ != flags.size()) self.parseMappings();
    return poseNameOf(animator_->currentStateInfo(0));
}

void Figure::flash() {
    flash_ = flashSeconds;
}

float Figure::flashAmount() const {
    return flashSeconds > 0 ? std::clamp(flash_ / flashSeconds, 0.0f, 1.0f) : 0.0f;
}

// Repeating the same name leaves heldTime_ running, so calling this every frame does not restart
// the pose.
void Figure::hold(const std::string& pose) {
    if (pose != held_) heldTime_ = 0;
    held_ = pose;
}

void Figure::lateUpdate() {
    if (lazyWithoutWindow && !read_ && gameObject().scene().engine().config().headless) return;
    pose();
}

FigureModel::Sample Figure::target(float dt) {
    const FigureModel& m = *model;
    if (!held_.empty()) {
        heldTime_ += dt;
        return m.sample(m.pose(held_), heldTime_);
    }
    if (!animator_) return m.sample(m.pose("idle"), clock_);
    AnimatorStateInfo now = animator_->currentStateInfo(0);
    FigureModel::Sample s = m.sample(m.pose(poseNameOf(now)), now.normalizedTime);
    if (animator_->isInTransition(0)) {
        AnimatorStateInfo next = animator_->nextStateInfo(0);
        s = FigureModel::Sample::blend(s, m.sample(m.pose(poseNameOf(next)), next.normalizedTime),
                                       animator_->transitionProgress(0));
    }
    // Weights move linearly and are smoothed only when used. With dt 0.03 and blendSeconds 0.12
    // the step is 0.25, so a flag takes four frames from 0 to 1. Each flag blends over the result
    // so far, so their order matters.
    for (size_t i = 0; i < flagMap_.size(); ++i) {
        bool on = animator_->hasParameter(flagMap_[i].from) && animator_->getBool(flagMap_[i].from);
        float step = blendSeconds > 0 ? dt / blendSeconds : 1.0f;
        flagWeights_[i] = std::clamp(flagWeights_[i] + (on ? step : -step), 0.0f, 1.0f);
        if (flagWeights_[i] > 0)
            s = FigureModel::Sample::blend(s, m.sample(m.pose(flagMap_[i].to), clock_),
                                           smooth(flagWeights_[i]));
    }
    return s;
}

void Figure::pose() {
    long long frame = Time::frameCount();
    // Keeps a second call in the same frame from adding dt to the clocks again.
    if (frame == posedFrame_) return;
    bool first = posedFrame_ < 0;
    posedFrame_ = frame;
    drawn_.clear();
    if (!model) return;
    if (parsedStates_ != states.size() || parsedFlags_ != flags.size()) parseMappings();
    // A body whose owner adds the animator after the figure woke (a template's agent that
    // makes its own) is found on the first pose after that.
    if (!animator_) findAnimator();
    float dt = first ? 0.0f : Time::deltaTime();
    clock_ += dt;
    flash_ = std::max(0.0f, flash_ - dt);

    // An instant state change eases from wherever the limbs were.
    int state = held_.empty() && animator_ ? animator_->currentStateInfo(0).shortNameHash : 0;
    // Hashing the held name makes taking or changing a hold look like a state change, so it eases
    // too.
    if (!held_.empty()) state = Animator::stringToHash(held_);
    FigureModel::Sample want = target(dt);
    // Starts from the pose last shown, even a partly eased one, so an interrupted ease does not
    // jump. During a cross-fade no new ease starts, since target already blends the two poses.
    if (!first && state != lastState_ && !(animator_ && animator_->isInTransition(0))) {
        from_ = last_;
        eased_ = 0;
    }
    lastState_ = state;
    if (eased_ < 1) {
        eased_ = blendSeconds > 0 ? std::min(1.0f, eased_ + dt / blendSeconds) : 1.0f;
        want = FigureModel::Sample::blend(from_, want, smooth(eased_));
    }
    last_ = want;

    const FigureModel& m = *model;
    const std::string pattern = material ? material->pattern : "plain";
    float glow = flashAmount();
    jointPos_.resize(m.parts.size());
    jointRot_.resize(m.parts.size());
    for (size_t i = 0; i < m.parts.size(); ++i) {
        const FigureModel::Part& p = m.parts[i];
        Vec3 angles = i < want.angles.size() ? want.angles[i] : Vec3{};
        // A parent must come before its children in parts, because its joint is read here already
        // computed. The lift is added to root parts only and reaches the others through their
        // parents.
        if (p.parent < 0) {
            jointPos_[i] = p.joint + want.lift;
            jointRot_[i] = Quat::euler(p.rest) * Quat::euler(angles);
        } else {
            auto parent = static_cast<size_t>(p.parent);
            jointPos_[i] = jointPos_[parent] + jointRot_[parent] * p.joint;
            jointRot_[i] = jointRot_[parent] * Quat::euler(p.rest) * Quat::euler(angles);
        }
        // Skipped only after its joint is set, because child parts and anchors may still depend on
        // that joint.
        if (!p.only.empty() && p.only != pattern) continue;
        Color c = paint(p);
        if (glow > 0) c = mix(c, flashColor, glow * 0.85f);
        drawn_.push_back({p.shape, p.size, jointPos_[i] + jointRot_[i] * p.offset,
                          jointRot_[i] * Quat::euler(p.rotation), c});
    }
}

const std::vector<Figure::DrawnPart>& Figure::parts() {
    read_ = true;
    pose();
    return drawn_;
}

bool Figure::anchor(std::string_view name, Vec3& position, Quat& rotation) {
    read_ = true;
    pose();
    if (!model) return false;
    auto it = model->anchors.find(name);
    if (it == model->anchors.end()) return false;
    auto i = static_cast<size_t>(it->second.part);
    // A negative part index becomes a huge size_t, so this test rejects it too, leaving the
    // outputs untouched.
    if (i >= jointPos_.size()) return false;
    position = jointPos_[i] + jointRot_[i] * it->second.offset;
    rotation = jointRot_[i] * Quat::euler(it->second.rotation);
    return true;
}

// Missing material colours fall back to shades of the fur: an accent is 45% of the way to black,
// so the default red of 0.85 becomes about 0.47.
Color Figure::paint(const FigureModel::Part& p) const {
    Color fur = material ? material->color : Color{0.85f, 0.7f, 0.5f, 1};
    switch (p.paint) {
        case FigureModel::Paint::Fur:
            return fur;
        case FigureModel::Paint::Accent:
            return material && material->accent ? *material->accent
                                                : mix(fur, Color::black(), 0.45f);
        case FigureModel::Paint::Eyes:
            return material && material->eyes ? *material->eyes : Color{0.55f, 0.8f, 0.3f, 1};
        case FigureModel::Paint::Light:
            return mix(fur, Color::white(), 0.65f);
        case FigureModel::Paint::Dark:
            return {0.1f, 0.08f, 0.08f, 1};
        case FigureModel::Paint::Nose:
            return {0.9f, 0.5f, 0.55f, 1};
        case FigureModel::Paint::Fixed:
            return p.color;
    }
    return fur;
}

}  // namespace wf
