#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/FigureModel.h"
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/Resources.h"

namespace wf {

class Animator;

// A posed model: draws a FigureModel painted from one material, in the pose that the nearest
// Animator above it (or on its own object) is playing. `states` maps animator states to poses
// ("Attack3=punch"); a state not listed plays "idle". Cross-fades of the animator blend the two
// poses; a state change without one still eases over `blendSeconds`, so no limb jumps. `flags`
// bend toward a pose while a bool parameter holds ("Crouch=crouch").
//
// Posed in the late update, after the animation step, and at most once a frame; the window draws
// parts(). Game code may flash it (a hit) or hold a pose of its own (a win) over the animator.
class Figure : public Component {
public:
    static void describe(TypeBuilder<Figure>& t);

    struct DrawnPart {
        ShapeKind kind;
        Vec3 size;
        Vec3 position;  // in the object's space (before its scale)
        Quat rotation;
        Color color;
    };

    // The parts as posed this frame, flash included; empty without a model.
    const std::vector<DrawnPart>& parts();
    // An anchor's place in the object's space; false when the model has no such anchor.
    bool anchor(std::string_view name, Vec3& position, Quat& rotation);
    // Lights the figure up in flashColor, fading over flashSeconds of game time.
    void flash();
    float flashAmount() const;
    // Plays this pose (looping as the model says) in place of the animator's; empty lets go.
    void hold(const std::string& pose);
    const std::string& heldPose() const { return held_; }
    // The pose name the animator's state asks for now.
    std::string poseForState() const;

    void awake() override;
    void lateUpdate() override;

    std::shared_ptr<FigureModel> model;
    std::shared_ptr<Material> material;  // skins swap it
    std::vector<std::string> states;
    std::vector<std::string> flags;
    float blendSeconds = 0.12f;
    Color flashColor{1, 1, 1, 1};
    float flashSeconds = 0.25f;
    std::string label;  // floating text, as on a Shape
    Vec3 labelOffset{0, 1.2f, 0};
    Color labelColor{1, 1, 1, 1};
    float labelSize = 0.5f;
    // The soft shadow the window lays under the figure at the better quality levels: where the
    // feet meet the ground (object space) and the shadow's size.
    Vec3 shadowAt{0, -0.9f, 0};
    Vec3 shadowSize{1.3f, 0.04f, 0.9f};
    // Without a window, pose only once something asks for the parts or an anchor (a town's
    // crowd is simulated far more often than it is looked at). Posing then goes on every frame.
    bool lazyWithoutWindow = false;

private:
    struct Mapping {
        std::string from, to;
    };
    void pose();
    void findAnimator();
    void parseMappings();
    std::string poseNameOf(const AnimatorStateInfo& info) const;
    FigureModel::Sample target(float dt);
    Color paint(const FigureModel::Part& part) const;

    Animator* animator_ = nullptr;
    std::vector<Mapping> stateMap_, flagMap_;
    size_t parsedStates_ = 0, parsedFlags_ = 0;
    std::vector<float> flagWeights_;
    long long posedFrame_ = -1;
    bool read_ = false;  // parts or an anchor were asked for
    int lastState_ = 0;
    FigureModel::Sample from_, last_;
    float eased_ = 1;  // 0..1 of the ease from `from_`
    float flash_ = 0;  // seconds left
    std::string held_;
    float heldTime_ = 0;
    float clock_ = 0;  // game seconds, for flag poses
    std::vector<DrawnPart> drawn_;
    std::vector<Vec3> jointPos_;
    std::vector<Quat> jointRot_;
};

}  // namespace wf
