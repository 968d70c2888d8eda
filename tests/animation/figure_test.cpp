#include "platform/animation/Figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/FigureAnchor.h"
#include "platform/animation/FigureModel.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

using namespace wf;

namespace {

// A body with one arm hanging from the shoulder; "reach" swings it forward over the pass and
// "wave" loops it up and back down.
const char* kModel = R"({
  "parts": [
    {"name": "body", "shape": "box", "size": [1, 1, 1], "paint": "fur"},
    {"name": "arm", "parent": "body", "joint": [0.5, 0.5, 0], "shape": "capsule",
     "size": [0.2, 1, 0.2], "offset": [0, -0.5, 0], "paint": "accent"},
    {"name": "band", "parent": "body", "shape": "box", "size": [1.1, 0.1, 1.1], "only": "stripes"}
  ],
  "anchors": {"hand": {"part": "arm", "offset": [0, -1, 0]}},
  "poses": {
    "idle": {"keys": [{"t": 0}]},
    "reach": {"keys": [{"t": 0}, {"t": 1, "lift": [0, 0, 1], "joints": {"arm": [-90, 0, 0]}}]},
    "wave": {"loop": true, "keys": [{"t": 0}, {"t": 0.5, "joints": {"arm": [-180, 0, 0]}}]}
  }})";

std::shared_ptr<FigureModel> model() {
    std::string error;
    auto m = FigureModel::parse(Json::parse(kModel), "Fixture", error);
    EXPECT_TRUE(m) << error;
    return m;
}

TEST(FigureModel, MistakesAreNamedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"parts": []})", "/parts: a figure needs at least one part"},
        {R"({"parts": [{"name": "a", "parent": "b"}]})",
         "/parts/0/parent: expected the name of a part listed before it"},
        {R"({"parts": [{"name": "a", "shape": "cone"}]})",
         "/parts/0/shape: expected box, capsule, sphere, cylinder or plane"},
        {R"({"parts": [{"name": "a"}, {"name": "a"}]})", "/parts/1/name: a second part named a"},
        {R"({"parts": [{"name": "a", "paint": "gold"}]})",
         "/parts/0/paint: expected fur, accent, eyes, light, dark, nose or [r, g, b]"},
        {R"({"parts": [{"name": "a"}], "poses": {"p": {"keys": [{"t": 0, "joints": {"b": [1, 0, 0]}}]}}})",
         "/poses/p/keys/0/joints/b: no such part"},
        {R"({"parts": [{"name": "a"}], "poses": {"p": {"keys": [{"t": 0.5}, {"t": 0.2}]}}})",
         "/poses/p/keys/1/t: expected a time from 0 to 1, not before the key above"},
        {R"({"parts": [{"name": "a"}], "anchors": {"x": {"part": "z"}}})",
         "/anchors/x/part: expected the name of a part"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(FigureModel::parse(Json::parse(c.text), "Bad", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(FigureModel, PosesHoldTheirEndsOrWrapRound) {
    auto m = model();
    ASSERT_TRUE(m);
    int arm = m->partIndex("arm");
    struct Case {
        const char* pose;
        float t;
        float armX;
    };
    const Case cases[] = {
        {"reach", 0, 0},      {"reach", 0.5f, -45}, {"reach", 1, -90},
        {"reach", 3, -90},    {"wave", 0.5f, -180}, {"wave", 1.5f, -180},
        {"wave", 0.75f, -90}, {"wave", 1, 0},       {"missing", 0.5f, 0},
    };
    for (const Case& c : cases) {
        auto s = m->sample(m->pose(c.pose), c.t);
        EXPECT_NEAR(s.angles[static_cast<size_t>(arm)].x, c.armX, 1e-3f) << c.pose << " at " << c.t;
    }
    auto half = FigureModel::Sample::blend(m->sample(m->pose("idle"), 0),
                                           m->sample(m->pose("reach"), 1), 0.5f);
    EXPECT_NEAR(half.angles[static_cast<size_t>(arm)].x, -45, 1e-3f);
    EXPECT_NEAR(half.lift.z, 0.5f, 1e-4f);
}

class FigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAnimationTypes();
        installAnimation(engine);
        std::string error;
        controller = AnimatorController::fromJson(Json::parse(R"({
          "parameters": [{"name": "Go", "type": "bool"}, {"name": "Low", "type": "bool"},
                         {"name": "Fade", "type": "bool"}],
          "layers": [{"name": "Base Layer", "states": [
            {"name": "Idle", "transitions": [
              {"to": "Strike", "conditions": [{"parameter": "Go", "mode": "true"}]},
              {"to": "Strike", "duration": 1, "conditions": [{"parameter": "Fade", "mode": "true"}]}]},
            {"name": "Strike", "length": 1}]}]})"),
                                                  "Fixture", error);
        ASSERT_TRUE(controller) << error;
        GameObject& cat = engine.scene().createObject("Cat");
        anim = cat.addComponent<Animator>();
        anim->setController(controller);
        GameObject& body = engine.scene().createObject("Body", &cat.transform());
        figure = body.addComponent<Figure>();
        figure->model = model();
        figure->states = {"Strike=reach"};
        figure->flags = {"Low=wave"};
        figure->blendSeconds = 0;
        hand = engine.scene().createObject("Glove", &body.transform()).addComponent<FigureAnchor>();
        hand->anchor = "hand";
        engine.frame();
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine.frame();
    }
    // Where the arm's shape is drawn, in the body's space.
    Vec3 arm() { return figure->parts()[1].position; }

    Engine engine;
    std::shared_ptr<AnimatorController> controller;
    Animator* anim = nullptr;
    Figure* figure = nullptr;
    FigureAnchor* hand = nullptr;
};

TEST_F(FigureTest, FollowsTheAnimatorsStateAndCarriesAnchors) {
    EXPECT_NEAR(arm().y, 0, 1e-4f);  // idle: hanging from the shoulder
    EXPECT_NEAR(arm().z, 0, 1e-4f);
    EXPECT_NEAR(hand->transform().localPosition().y, -0.5f, 1e-4f);
    anim->setBool("Go", true);
    run(0.5f);
    anim->setBool("Go", false);
    // Halfway through the strike the arm is at 45 degrees and the body has come 0.5 forward.
    EXPECT_NEAR(arm().z, 0.5f + 0.5f * std::sin(0.25f * 3.14159265f), 0.06f);  // a frame either way
    run(0.6f);
    EXPECT_NEAR(arm().z, 1.5f, 0.01f);  // held at the pose's end, stretched straight out
    EXPECT_NEAR(hand->transform().localPosition().z, 2, 0.01f);
    EXPECT_NEAR(hand->transform().localPosition().y, 0.5f, 0.01f);
}

TEST_F(FigureTest, BlendsAnimatorCrossFadesFlagsAndItsOwnEase) {
    anim->setBool("Fade", true);
    run(0.5f);
    ASSERT_TRUE(anim->isInTransition(0));
    // Halfway into a one-second fade toward a strike that is itself halfway: 0.5 x 0.5 forward.
    EXPECT_NEAR(figure->parts()[0].position.z, 0.25f, 0.03f);

    // A flag bends the figure toward its pose however the state machine stands.
    FigureTest::SetUp();
    anim->setBool("Low", true);
    run(0.25f);
    EXPECT_GT(arm().y, 0.4f);  // the wave has the arm up

    // With an ease, an instant state change moves the limbs over blendSeconds, not at once.
    FigureTest::SetUp();
    figure->blendSeconds = 0.5f;
    figure->hold("reach");
    run(1.0f / 60);
    float early = figure->parts()[0].position.z;
    run(1);
    EXPECT_LT(early, 0.05f);
    EXPECT_NEAR(figure->parts()[0].position.z, 1, 0.01f);
}

TEST_F(FigureTest, PaintsFromItsMaterialAndFlashes) {
    auto skin = std::make_shared<Material>();
    skin->color = {0.2f, 0.4f, 0.6f, 1};
    skin->accent = Color{0.9f, 0.1f, 0.1f, 1};
    figure->material = skin;
    run(1.0f / 60);
    ASSERT_EQ(figure->parts().size(), 2u);  // no band on a plain coat
    EXPECT_EQ(figure->parts()[0].color, skin->color);
    EXPECT_EQ(figure->parts()[1].color, *skin->accent);
    skin->pattern = "stripes";
    run(1.0f / 60);
    EXPECT_EQ(figure->parts().size(), 3u);

    figure->flashSeconds = 0.5f;
    figure->flash();
    run(1.0f / 60);
    EXPECT_GT(figure->parts()[0].color.r, 0.8f);  // close to the white flash
    run(0.6f);
    EXPECT_EQ(figure->parts()[0].color, skin->color);
}

}  // namespace

TEST_F(FigureTest, FindsAnAnimatorAddedAfterItWokeAndPosesWhenFirstAsked) {
    // A town citizen: the figure comes with the template, the animator with the agent's set-up;
    // without a window it is posed only once asked, and then as the animator has it now.
    GameObject& walker = engine.scene().createObject("Walker");
    GameObject& body = engine.scene().createObject("Body", &walker.transform());
    auto* late = body.addComponent<Figure>();
    late->model = model();
    late->states = {"Strike=reach"};
    late->blendSeconds = 0;
    late->lazyWithoutWindow = true;
    engine.frame();
    auto* a = walker.addComponent<Animator>();
    a->setController(controller);
    a->setBool("Go", true);
    run(1.1f);
    EXPECT_EQ(late->poseForState(), "reach");
    EXPECT_NEAR(late->parts()[1].position.z, 1.5f, 0.01f);
}
