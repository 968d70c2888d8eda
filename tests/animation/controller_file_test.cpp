/*
 * Checks how controller, override and clip files are read: good ones load, and bad ones are
 * refused with a message giving the JSON path and what was expected there. ControllerFile passes
 * text straight to AnimatorController::fromJson and reads the returned error. ControllerFiles
 * writes files to a temporary directory and loads them through an Engine's resources, where the
 * message is found in the log. The scene test follows a controller path from scene JSON to an
 * Animator that plays it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipOverrides.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/SceneLoader.h"
#include "support/LogMatchers.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;
using wf::test::HasLine;

using namespace wf;

namespace {

// Two states and one transition whose parts the cases below spoil one at a time.
std::string controllerWith(const std::string& transition, const std::string& extraState = "",
                           const std::string& defaultState = "Idle") {
    // Pieces are joined as plain text. The transition goes inside Idle's array as a whole object,
    // and extraState follows Walk directly, so it must begin with a comma. Such a state gets index
    // 2, after Idle (0) and Walk (1), which is the index the expected paths use.
    return R"({"parameters": [{"name": "walk", "type": "bool"}, {"name": "speed", "type": "float"}],
      "layers": [{"name": "Base Layer", "defaultState": ")" +
           defaultState + R"(", "states": [
        {"name": "Idle", "transitions": [)" +
           transition + R"(]},
        {"name": "Walk", "loop": true})" +
           extraState + "]}]}";
}

TEST(ControllerFile, BadControllersNameThePathAndWhatWasExpected) {
    // Used where the fault lies elsewhere, so that the transition itself gives no error of its
    // own.
    const std::string good =
        R"({"to": "Walk", "conditions": [{"parameter": "walk", "mode": "true"}]})";
    struct Case {
        std::string json;
        std::string error;
    };
    // Each case has one fault, and its path uses zero-based indices, so "speed" is /parameters/1.
    // The misspelt key "exitime" must be refused, not ignored. The default 4294967297 is 2^32 + 1,
    // which would become 1 if cut to 32 bits, so the range has to be checked before narrowing.
    const Case cases[] = {
        {controllerWith(R"({"to": "Walk", "conditions": [{"parameter": "jump", "mode": "true"}]})"),
         "/layers/0/states/0/transitions/0/conditions/0/parameter: a parameter of this "
         "controller, not 'jump'"},
        {controllerWith(R"({"to": "Run", "conditions": [{"parameter": "walk", "mode": "true"}]})"),
         "/layers/0/states/0/transitions/0/to: a state of layer 'Base Layer', not 'Run'"},
        {controllerWith(
             R"({"to": "Walk", "conditions": [{"parameter": "walk", "mode": "greater"}]})"),
         "/layers/0/states/0/transitions/0/conditions/0/mode: a mode for parameter 'walk' (true, "
         "false), not 'greater'"},
        {controllerWith(
             R"({"to": "Walk", "conditions": [{"parameter": "speed", "mode": "equals"}]})"),
         "/layers/0/states/0/transitions/0/conditions/0/mode: a mode for parameter 'speed' "
         "(greater, less), not 'equals'"},
        {controllerWith(R"({"to": "Walk", "exitime": 1})"),
         "/layers/0/states/0/transitions/0/exitime: one of the keys to, conditions, exitTime, "
         "duration, fixedDuration, offset"},
        {controllerWith(R"({"to": "Walk"})"),
         "/layers/0/states/0/transitions/0: a transition with conditions or an exit time"},
        {controllerWith(good, R"(, {"name": "Hit", "behaviours": ["NoSuchBehaviour"]})"),
         "/layers/0/states/2/behaviours/0: the name of a registered state behaviour, not "
         "\"NoSuchBehaviour\""},
        {controllerWith(good, R"(, {"name": "Hit", "length": 0})"),
         "/layers/0/states/2/length: a length above 0"},
        {std::regex_replace(controllerWith(good), std::regex(R"("type": "float")"),
                            R"("type": "int", "default": 4294967297)"),
         "/parameters/1/default: an integer from -2147483648 to 2147483647"},
        {controllerWith(good, "", "Missing"),
         "/layers/0/defaultState: a state of layer 'Base Layer', not 'Missing'"},
    };
    std::string error;
    // The unspoiled controller must load first; otherwise the failures below could come from the
    // shared template.
    ASSERT_TRUE(AnimatorController::fromJson(Json::parse(controllerWith(good)), "C", error))
        << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Cleared so that a message left by the previous case cannot pass for this one.
        error.clear();
        EXPECT_FALSE(AnimatorController::fromJson(Json::parse(c.json), "C", error));
        EXPECT_EQ(error, c.error);
    }
}

// Puts the files on disk in the constructor, before a test creates its Engine from config(). The
// directory is a fixture member, so it outlives the engines that are local to the tests.
class ControllerFiles : public ::testing::Test {
protected:
    ControllerFiles() {
        dir.write("Resources/Animators/Good.controller.json",
                  controllerWith(
                      R"({"to": "Walk", "conditions": [{"parameter": "walk", "mode": "true"}]})"));
        // Well-formed JSON, but Run is not a state here, so the file fails on its content.
        dir.write("Resources/Animators/Bad.controller.json",
                  controllerWith(
                      R"({"to": "Run", "conditions": [{"parameter": "walk", "mode": "true"}]})"));
        // The key under "clips" is the clip to replace. Walk names no clip of its own in the
        // controller, so its clip goes by the state's name.
        dir.write(
            "Resources/Animators/Sneaky.override.json",
            R"({"controller": "Animators/Good", "clips": {"Walk": {"clip": "Sneak", "length": 3}}})");
        dir.write("Resources/Animators/Wrong.override.json",
                  R"({"controller": "Animators/Good", "clips": {"Run": {"length": 3}}})");
        registerAnimationTypes();
    }
    Engine::Config config() const {
        Engine::Config c;
        // Resource names are relative to Resources in this directory and leave out the suffix,
        // which follows from the type: Animators/Bad as an AnimatorController is
        // Resources/Animators/Bad.controller.json.
        c.assetsDir = dir.path();
        return c;
    }
    test::TempDir dir;
};

TEST_F(ControllerFiles, ABadFileDoesNotLoadAndTheLogNamesFileAndPath) {
    Engine engine(config());
    LogCapture log;
    EXPECT_FALSE(engine.resources().load<AnimatorController>("Animators/Bad"));
    // Matches part of a line, so the test does not depend on what the log puts before the file
    // name.
    EXPECT_THAT(log,
                HasLine(HasSubstr("Bad.controller.json: /layers/0/states/0/transitions/0/to: a "
                                  "state of layer 'Base Layer', not 'Run'")))
        << (log.texts().empty() ? "" : log.texts().front());

    // The controller it refers to is good; the override is refused because that controller plays
    // no clip called Run.
    EXPECT_FALSE(engine.resources().load<ClipOverrides>("Animators/Wrong"));
    EXPECT_THAT(log, HasLine(HasSubstr("Wrong.override.json: /clips/Run: the name of a clip the "
                                       "controller plays, not 'Run'")));

    auto o = engine.resources().load<ClipOverrides>("Animators/Sneaky");
    ASSERT_TRUE(o);
    // Loading the override also loads the controller it names by path.
    ASSERT_TRUE(o->controller);
    ASSERT_NE(o->find("Walk"), nullptr);
    EXPECT_EQ(o->find("Walk")->name, "Sneak");
    EXPECT_FLOAT_EQ(o->find("Walk")->length, 3);
}

TEST_F(ControllerFiles, FilesThatAreNotJsonSaySo) {
    // Three files share the name Torn, so each load below must pick its own by type, and the log
    // must show the matching suffix.
    dir.write("Resources/Animators/Torn.controller.json", R"({"layers": [)");
    dir.write("Resources/Animators/Torn.override.json", "not json");
    dir.write("Resources/Animators/Torn.anim.json", "{");
    Engine engine(config());
    LogCapture log;
    EXPECT_FALSE(engine.resources().load<AnimatorController>("Animators/Torn"));
    EXPECT_THAT(log, HasLine(HasSubstr("Torn.controller.json: is not valid JSON")));
    EXPECT_FALSE(engine.resources().load<ClipOverrides>("Animators/Torn"));
    EXPECT_THAT(log, HasLine(HasSubstr("Torn.override.json: is not valid JSON")));
    EXPECT_FALSE(engine.resources().load<AnimationClip>("Animators/Torn"));
    EXPECT_THAT(log, HasLine(HasSubstr("Torn.anim.json: is not valid JSON")));
}

TEST_F(ControllerFiles, SceneFilesGiveAnimatorsTheirControllerByPath) {
    Engine engine(config());
    // Needed here because this test runs frames and expects the Animator to advance; the tests
    // above only load files.
    installAnimation(engine);
    auto scene = [](const char* controller) {
        return Json::parse(std::string(R"({"objects": [{"name": "Cat", "components": [
            {"type": "Animator", "controller": ")") +
                           controller + R"(", "applyRootMotion": true, "speed": 0.5}]}]})");
    };
    LogCapture log;
    {
        Scene bad(engine, "Bad", -1);
        // build() returns an error that is empty on success. For a bad controller it points to the
        // field in the scene file that names it, not to the place inside the controller.
        auto error =
            SceneLoader::build(bad, scene("Animators/Bad"), "bad.json", &engine.resources());
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("/objects/0/components/0/controller"), std::string::npos) << *error;
    }

    // The callback fills the scene when loadNow() asks for it. It captures locals by reference,
    // which works because the load happens within this test.
    engine.scenes().registerScene("Good", [&](Scene& s) {
        auto error =
            SceneLoader::build(s, scene("Animators/Good"), "good.json", &engine.resources());
        EXPECT_FALSE(error) << *error;
    });
    ASSERT_TRUE(engine.scenes().loadNow("Good"));
    auto* a = engine.scene().find("Cat")->getComponent<Animator>();
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->controller());
    EXPECT_TRUE(a->applyRootMotion());
    EXPECT_FLOAT_EQ(a->speed(), 0.5f);
    a->setBool("walk", true);
    // One frame is enough to reach Walk, as the transition has no duration.
    engine.frame();
    EXPECT_TRUE(a->currentStateInfo(0).isName("Base Layer.Walk"));
}

}  // namespace
