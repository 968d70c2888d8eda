#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"

namespace wf {
class Shape;
}

// Puts a texture drawn at random from a list on a plane (the farm's sky board). Each texture
// names a picture (Resources/<name>.picture.json) that the window paints on the board.
class ChangeMaterial : public wf::Component {
public:
    wf::Ref<wf::GameObject> plane;
    std::vector<std::string> texture;
    wf::Ref<wf::Shape> planrender;  // the plane's renderer, found when the scene starts
    int rendertextindex = 0;

    void start() override;
    void changeTexture();

    static void describe(wf::TypeBuilder<ChangeMaterial>& t);
};
