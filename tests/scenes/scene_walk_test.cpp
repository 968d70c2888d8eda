#include <gtest/gtest.h>

#include <string>

#include "core/StaticVariables.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/objects/SceneManager.h"
#include "platform/ui/Button.h"
#include "support/SceneHarness.h"

namespace {

void resetProcessValues() {
    StaticVariables::LevelCounter = 1;
    StaticVariables::islevellocked = false;
    StaticVariables::selectedRooster = 0;
    StaticVariables::enemy1attack = false;
    wf::Time::setTimeScale(1);  // needs an engine
}

bool asksForAMissingScene(const wf::LogCapture& log) {
    return log.containsPart("cannot be loaded: there is no such scene");
}

std::string pathOf(const wf::GameObject& o) {
    std::string path = o.name();
    for (wf::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// Every button of every built scene, each pressed on a freshly loaded scene (hidden ones shown
// first, as the game shows them), and every scene left alone long enough for its routines and
// delayed calls: none of them may ask for a scene that is not built.
TEST(SceneWalk, NoButtonOrRoutineOfAnyBuiltSceneAsksForASceneThatIsNotBuilt) {
    wf::test::SceneHarness h;
    resetProcessValues();
    wf::adsdk::PlacementAdNetwork::instance().reset();
    const int scenes = h.engine().scenes().sceneCount();
    ASSERT_GT(scenes, 0);
    for (int index = 0; index < scenes; ++index) {
        std::string scene = h.engine().scenes().nameAt(index);
        SCOPED_TRACE(scene);
        ASSERT_TRUE(h.load(scene));
        h.seconds(6);
        EXPECT_FALSE(asksForAMissingScene(h.log())) << "left alone";

        resetProcessValues();
        ASSERT_TRUE(h.load(scene));
        int buttons = 0;
        for (const auto& o : h.engine().scene().objects())
            if (o->getComponent<wf::Button>()) ++buttons;
        for (int b = 0; b < buttons; ++b) {
            resetProcessValues();
            h.log().clear();
            ASSERT_TRUE(h.load(scene));
            int seen = 0;
            wf::Button* button = nullptr;
            for (const auto& o : h.engine().scene().objects())
                if (auto* found = o->getComponent<wf::Button>(); found && seen++ == b)
                    button = found;
            ASSERT_NE(button, nullptr);
            std::string path = pathOf(button->gameObject());
            for (wf::Transform* t = &button->transform(); t; t = t->parent())
                t->gameObject().setActive(true);
            button->setInteractable(true);
            button->press();
            h.frames(2);
            EXPECT_FALSE(asksForAMissingScene(h.log())) << path;
        }
    }
    resetProcessValues();
}

}  // namespace
