#pragma once
#include <string>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"

namespace wf {

class GameObject;
template <class T>
class TypeBuilder;

// The driving camera: stays `distance` metres behind the car's heading and `height` above it,
// swinging round after the car with damping, and looks at the car.
class CarFollowCamera : public Component {
public:
    void lateUpdate() override;
    // Jumps behind the car at once.
    void snap();

    static void describe(TypeBuilder<CarFollowCamera>& t);

    Ref<GameObject> target;  // the car; found by targetTag when empty
    std::string targetTag;
    float distance = 7;         // metres behind
    float height = 3;           // metres above the car's origin
    float heightDamping = 2;    // per second; 0 snaps
    float rotationDamping = 3;  // per second; 0 snaps
    float lookHeight = 1;       // metres above the car's origin to look at

private:
    void follow(float yawT, float heightT);
};

}  // namespace wf
