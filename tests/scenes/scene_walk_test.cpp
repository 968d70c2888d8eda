#include <gtest/gtest.h>

#include <string>
#include <vector>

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

std::vector<wf::Button*> buttonsOf(wf::test::SceneHarness& h) {
    std::vector<wf::Button*> out;
    for (const auto& o : h.engine().scene().objects())
        if (auto* b = o->getComponent<wf::Button>()) out.push_back(b);
    return out;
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

        // Each button pressed in a running scene, and the buttons of pause panels once more in
        // a frozen one: whatever scene they reach must run.
        struct Press {
            int button;
            bool frozen;
        };
        std::vector<Press> presses;
        resetProcessValues();
        ASSERT_TRUE(h.load(scene));
        auto all = buttonsOf(h);
        for (int i = 0; i < static_cast<int>(all.size()); ++i) {
            presses.push_back({i, false});
            if (pathOf(all[static_cast<size_t>(i)]->gameObject()).find("Pause") !=
                std::string::npos)
                presses.push_back({i, true});
        }
        for (const Press& p : presses) {
            resetProcessValues();
            h.log().clear();
            ASSERT_TRUE(h.load(scene));
            auto buttons = buttonsOf(h);
            ASSERT_LT(p.button, static_cast<int>(buttons.size()));
            wf::Button* button = buttons[static_cast<size_t>(p.button)];
            std::string path = pathOf(button->gameObject()) + (p.frozen ? " (frozen)" : "");
            for (wf::Transform* t = &button->transform(); t; t = t->parent())
                t->gameObject().setActive(true);
            button->setInteractable(true);
            if (p.frozen) wf::Time::setTimeScale(0);
            button->press();
            h.frames(3);
            EXPECT_FALSE(asksForAMissingScene(h.log())) << path;
            if (h.sceneName() != scene) {
                EXPECT_EQ(wf::Time::timeScale(), 1.0f)
                    << path << " left the game frozen in " << h.sceneName();
            }
        }
    }
    resetProcessValues();
}

}  // namespace
