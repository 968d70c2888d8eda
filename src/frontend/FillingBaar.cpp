/*
 * Starts a background load of the following scene after a short wait, then copies its progress to
 * the bar on each update. The load is held back from activating until the bar reaches kHeld. Until
 * async is set, update() has nothing to do.
 */
#include "frontend/FillingBaar.h"

#include <array>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"

void FillingBaar::describe(wf::TypeBuilder<FillingBaar>& t) {
    t.field("LoadingBar", &FillingBaar::LoadingBar);
}

std::string FillingBaar::nextSceneFor(int buildIndex) {
    static const std::array<const char*, 4> kNext{"MainMenu", "CharacterSelection",
                                                  "LevelSelection", "Gameplay"};
    // An index outside 0 to 3 gives an empty name, on which beginLoad stops without loading.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(kNext.size())) return {};
    return kNext[static_cast<size_t>(buildIndex)];
}

void FillingBaar::start() {
    startRoutine(beginLoad());
}

wf::Routine FillingBaar::beginLoad() {
    co_await wf::waitSeconds(kWaitSeconds);
    std::string next = nextSceneFor(gameObject().scene().buildIndex());
    if (next.empty()) co_return;
    async = gameObject().scene().engine().scenes().loadSceneAsync(next);
    // Keeps the finished load from switching scenes before update() has shown its progress.
    if (async) async->allowSceneActivation = false;
}

void FillingBaar::update() {
    if (!async || !LoadingBar) return;
    LoadingBar->setFillAmount(async->progress());
    // Compares the bar's own value, so the scene is released only once the bar displays 0.9.
    if (LoadingBar->fillAmount() == kHeld) async->allowSceneActivation = true;
}
