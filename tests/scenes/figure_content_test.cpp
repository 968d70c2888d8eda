// The figures of the shipped scenes name real things: a mistyped state or pose in a Figure's
// `states` or `flags` would not fail anywhere, the cat would only stand in its idle pose.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Figure.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/SceneDump.h"
#include "support/SceneHarness.h"

namespace {

// Builds the name path from the root down by putting each parent's name in front, so a Fill under
// Bar under Canvas gives "Canvas/Bar/Fill". The test uses it only to say in a failure message
// which object is wrong.
std::string pathOf(const wf::GameObject& o) {
    std::string path = o.name();
    for (wf::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

TEST(ShippedFigures, NameStatesParametersAndPosesThatExist) {
    wf::test::SceneHarness h;
    std::ifstream index(h.engine().config().assetsDir / "scenes" / "index.json");
    auto scenes = nlohmann::json::parse(index)["scenes"];
    // Counts the figures met across the listed scenes, so that a run which finds none fails at the
    // end instead of passing with nothing checked.
    int figures = 0;
    for (const auto& name : scenes) {
        const std::string scene = name.get<std::string>();
        ASSERT_TRUE(h.load(scene)) << scene;
        for (const auto& o : h.engine().scene().objects()) {
            for (const wf::Figure* f : o->getComponents<wf::Figure>()) {
                ++figures;
                std::string where = scene + ": " + pathOf(*o);
                // The checks below call through the model, so a figure without one ends the whole
                // test here.
                ASSERT_TRUE(f->model) << where;
                wf::Animator* anim = nullptr;
                // The search starts at the figure's own object and climbs, so the nearest Animator
                // wins and one on the figure itself comes first.
                for (wf::Transform* t = &o->transform(); t && !anim; t = t->parent())
                    anim = t->gameObject().getComponent<wf::Animator>();
                // The controller the scene gives it (one asleep has not taken it up yet).
                std::shared_ptr<wf::AnimatorController> controller;
                // With no Animator, or a controller field that is not a string, the controller
                // stays null. That fails only if the figure has an entry to check.
                if (anim) {
                    auto field = wf::SceneDump::component(*anim)["fields"]["controller"];
                    if (field.is_string())
                        controller = h.engine().resources().load<wf::AnimatorController>(
                            field.get<std::string>());
                }
                // A failed ASSERT inside this lambda returns from the lambda alone, so the
                // remaining entries and figures are still checked.
                auto check = [&](const std::string& entry, bool isState) {
                    size_t eq = entry.find('=');
                    ASSERT_NE(eq, std::string::npos) << where << ": " << entry;
                    // Splits at the first '=': "Run=sprint" gives from "Run" and to "sprint", and
                    // any later '=' stays in the pose name.
                    std::string from = entry.substr(0, eq), to = entry.substr(eq + 1);
                    EXPECT_TRUE(f->model->pose(to)) << where << ": no pose " << to;
                    ASSERT_TRUE(controller) << where << ": no animator for " << entry;
                    int hash = wf::Animator::stringToHash(from);
                    // States are looked up in layer 0 only, so a name found just in another layer
                    // fails here.
                    if (isState)
                        EXPECT_GE(controller->stateIndex(0, hash), 0)
                            << where << ": no state " << from;
                    else
                        EXPECT_GE(controller->parameterIndex(hash), 0)
                            << where << ": no parameter " << from;
                };
                for (const std::string& s : f->states) check(s, true);
                for (const std::string& s : f->flags) check(s, false);
            }
        }
    }
    EXPECT_GT(figures, 0);
}

}  // namespace
