#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace wf {

class GameObject;

// Position, rotation and scale of an object, relative to its parent; children in order.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // World space.
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    // Product of the scales up the tree (ignores rotation shear).
    Vec3 lossyScale() const;

    // Relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        moved();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = Quat::euler(degrees);
        moved();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved();
    }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(Vec3 eulerDegrees) {
        localRotation_ = (localRotation_ * Quat::euler(eulerDegrees)).normalized();
        moved();
    }
    void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // Reparents; with keepWorldPose the world position, rotation and scale stay as they were.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null when the index is out of range.
    Transform* child(int index) const;
    // First direct child with that name; a path "a/b/c" walks down several levels.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    const std::vector<Transform*>& children() const { return children_; }
    bool isChildOf(const Transform& other) const;

    // Counts the changes of any transform's pose or parent in the process (it never goes
    // back): world positions read when it had some value are all still right while it has.
    static std::uint64_t poseChanges() { return poseChanges_; }

private:
    friend class GameObject;
    friend class Scene;
    void detachFromParent();
    static void moved() { ++poseChanges_; }

    static inline std::uint64_t poseChanges_ = 0;

    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace wf
