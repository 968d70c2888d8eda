/*
 * Computes world poses from local ones by recursing up the parent chain, and keeps the parent and
 * child links in step. Only local values are stored, so moving a parent moves its descendants
 * without touching them, and each world read costs a walk to the root. Pose and parent changes
 * bump a process-wide counter through moved().
 */
#include "platform/objects/Transform.h"

#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

namespace wf {

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    moved();
}

Quat Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quat world) {
    localRotation_ =
        parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
    moved();
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 d = worldTarget - position();
    // A target at the transform's own position gives no direction, so the rotation is left alone.
    if (d.sqrMagnitude() > 0) setRotation(Quat::lookRotation(d, up));
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * Vec3::scale(lossyScale(), local);
}

// Undoes transformPoint() in reverse order: offset, rotation, then scale. With position x = 10,
// scale 2 and no rotation, local x = 1 maps to 12, and back (12 - 10) / 2 = 1. An axis with scale
// 0 yields 0 instead of a division by zero.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 p = rotation().inverse() * (world - position());
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(p.x, s.x), safeDiv(p.y, s.y), safeDiv(p.z, s.z)};
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    moved();
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A transform cannot become its own descendant.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;
    // The world pose must be read before detaching, since the stored local values mean something
    // else under a new parent.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    detachFromParent();
    // An object lives in the scene of its parent, so it goes (and survives) with it.
    if (parent && &parent->owner_.scene() != &owner_.scene())
        owner_.scene().transferTree(owner_, parent->owner_.scene());
    parent_ = parent;
    moved();
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        setPosition(pos);
        setRotation(rot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        // World scale 2 under a parent of scale 4 becomes local scale 0.5.
        localScale_ = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
    }
    owner_.parentChanged();
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// An empty path returns this transform. Each level takes the first child with the name and does
// not go back to try a sibling of the same name.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts positions after this child is removed. For A, B, C, moving A to 2 leaves B, C
// and inserts at the end, giving B, C, A; an index of 99 is clamped to the same place.
void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

}  // namespace wf
