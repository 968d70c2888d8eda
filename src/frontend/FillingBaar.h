#pragma once
#include <memory>
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/time/Routine.h"

namespace wf {
class AsyncSceneLoad;
class Image;
}  // namespace wf

// A loading bar that follows the background load of the scene after its own: by the build
// index of its scene, 0 loads "MainMenu", 1 "CharacterSelection", 2 "LevelSelection" and
// 3 "Gameplay"; any other index loads nothing and the bar stays empty.
class FillingBaar : public wf::Component {
public:
    wf::Ref<wf::Image> LoadingBar;
    std::shared_ptr<wf::AsyncSceneLoad> async;  // empty until the load starts

    static constexpr float kWaitSeconds = 0.1f;
    static constexpr float kHeld = 0.9f;  // a held load's progress

    void start() override;
    void update() override;

    // The scene a FillingBaar at that build index loads; "" when none.
    static std::string nextSceneFor(int buildIndex);

    static void describe(wf::TypeBuilder<FillingBaar>& t);

private:
    wf::Routine beginLoad();
};
