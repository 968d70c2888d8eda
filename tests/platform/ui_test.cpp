/*
 * Tests the UI components on live scenes: rectangle layout, image fill, button presses, the pulse
 * animation, and also camera choice and shape colours. Some tests build objects in code and set
 * fields directly; others pass JSON to SceneLoader::build and check either the loaded components
 * or the exact error text. Both ways need the type registry, which UiFixture fills before each
 * test. UiTestTarget records the operations that buttons call on it, so a test can compare their
 * order and arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Camera.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/SceneLoader.h"
#include "platform/setup/PlatformTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIAnimation.h"
#include "support/LogMatchers.h"

using wf::test::HasLine;

namespace wf {
namespace {

// What buttons call in these tests.
struct UiTestTarget : Component {
    // The names given here are the ones a button binding uses to find the operation, both in code
    // and in scene files.
    static void describe(TypeBuilder<UiTestTarget>& t) {
        t.op("First", &UiTestTarget::first).op("Say", &UiTestTarget::say);
    }
    void first() { calls.push_back("First"); }
    // Keeps the argument in the record, so a test sees that the binding passed it on.
    void say(std::string s) { calls.push_back("Say " + s); }
    std::vector<std::string> calls;
};

struct UiFixture : ::testing::Test {
    Engine engine;
    // Bound to the engine above, which must therefore be declared first: members are initialised
    // in the order of their declaration.
    Scene& scene = engine.scene();
    void SetUp() override {
        registerPlatformTypes();
        // Without this the scene files below could not name the type in their components.
        TypeRegistry::global().add<UiTestTarget>("UiTestTarget");
    }
};

// Spells out a rectangle for the failure messages.
std::string str(const UiRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           ", " + std::to_string(r.height) + ")";
}

TEST_F(UiFixture, RectanglesFollowAnchorsPivotPositionAndSize) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect expected;
    };
    // The origin is the bottom left, y points up and the parent measures 1280 by 720. The size is
    // the span between the anchors plus sizeDelta, and the pivot is the point of the rectangle
    // that sits on the anchor position. For the bottom bar the width is 1280 - 40 = 1240 and x is
    // 640 - 1240 / 2 = 20. With the pivot at the top left, y is 360 - 50 = 310.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {590, 310, 100, 100}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {10, 20, 200, 50}},
        {"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {1170, 670, 100, 40}},
        {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -20},
         {10, 10, 1260, 700}},
        {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {-40, 30}, {20, 5, 1240, 30}},
        {"off-centre pivot",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {0, 0},
         {100, 50},
         {640, 310, 100, 50}},
    };
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    for (const Case& c : cases) {
        auto* r = scene.createObject(c.what, &canvas.transform()).addComponent<RectTransform>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.size;
        // The rectangle is read right after the fields are set, with no frame in between, so it
        // has to follow them at once.
        EXPECT_EQ(r->rect(), c.expected) << c.what << ": got " << str(r->rect());
    }
    EXPECT_EQ(canvas.getComponent<RectTransform>()->rect(), (UiRect{0, 0, 1280, 720}))
        << "the canvas' own element covers the reference area whatever its fields";
}

TEST_F(UiFixture, NestedRectanglesLayOutInsideTheirParentAndScaleAboutPivots) {
    GameObject& canvas = scene.createObject("Canvas");
    // A reference size other than 1280 by 720, to show that the layout follows this field.
    canvas.addComponent<Canvas>()->referenceResolution = {1920, 1080};
    GameObject& panel = scene.createObject("Panel", &canvas.transform());
    auto* p = panel.addComponent<RectTransform>();
    p->sizeDelta = {400, 200};
    GameObject& corner = scene.createObject("Corner", &panel.transform());
    auto* c = corner.addComponent<RectTransform>();
    // Anchors and pivot all at the top left, so the element hangs inside that corner of its
    // parent.
    c->anchorMin = c->anchorMax = c->pivot = {0, 1};
    c->sizeDelta = {50, 50};
    GameObject& fill = scene.createObject("Fill", &panel.transform());
    auto* f = fill.addComponent<RectTransform>();
    f->anchorMin = {0, 0};
    f->anchorMax = {1, 1};
    f->sizeDelta = {0, 0};

    // The panel is centred on (960, 540), which gives 960 - 200 = 760 and 540 - 100 = 440. Its top
    // edge is at 640, so the corner element of height 50 starts at 590.
    EXPECT_EQ(p->rect(), (UiRect{760, 440, 400, 200})) << str(p->rect());
    EXPECT_EQ(c->rect(), (UiRect{760, 590, 50, 50})) << str(c->rect());
    EXPECT_EQ(f->rect(), p->rect());

    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(c->rect(), (UiRect{760, 590, 50, 50})) << "layout ignores scale";
    // Halved about the panel's centre, 400 by 200 becomes 200 by 100 starting at (860, 490). The
    // child shrinks with it: its top left stays on the panel's drawn corner at (860, 590), so at
    // 25 high it starts at 565.
    EXPECT_EQ(p->drawnRect(), (UiRect{860, 490, 200, 100})) << str(p->drawnRect());
    EXPECT_EQ(c->drawnRect(), (UiRect{860, 565, 25, 25})) << str(c->drawnRect());
}

TEST_F(UiFixture, FillAmountStaysWithinZeroAndOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN needs its own case because every ordered comparison with it is false, so a clamp made of
    // plain comparisons can let it through. Here it must become 0.
    const std::pair<float, float> cases[] = {
        {-0.5f, 0}, {0.3f, 0.3f}, {1.7f, 1}, {nan, 0}, {inf, 1}};
    auto* image = scene.createObject("Bar").addComponent<Image>();
    for (auto [set, expected] : cases) {
        image->setFillAmount(set);
        EXPECT_FLOAT_EQ(image->fillAmount(), expected) << set;
    }
    // A call by operation name must keep the same range as the direct setter.
    image->call("SetFillAmount", 2.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);

    Json file = Json::parse(R"({"objects": [
        {"name": "Over", "components": [{"type": "Image", "fillAmount": 2.5, "fillMethod": "radial"}]},
        {"name": "Under", "components": [{"type": "Image", "fillAmount": -1}]}]})");
    Scene loaded(engine, "Bars", 0);
    auto error = SceneLoader::build(loaded, file, "bars.json", nullptr);
    ASSERT_FALSE(error) << *error;
    // Values from a scene file are held to the range as well: 2.5 loads as 1 and -1 as 0, without
    // an error.
    EXPECT_FLOAT_EQ(loaded.findByPath("Over")->getComponent<Image>()->fillAmount(), 1);
    EXPECT_EQ(loaded.findByPath("Over")->getComponent<Image>()->fillMethod, FillMethod::Radial);
    EXPECT_FLOAT_EQ(loaded.findByPath("Under")->getComponent<Image>()->fillAmount(), 0);

    Scene bad(engine, "Bad", 0);
    error = SceneLoader::build(
        bad,
        Json::parse(
            R"({"objects": [{"name": "B", "components": [{"type": "Image", "fillAmount": "full"}]}]})"),
        "bad.json", nullptr);
    // A value of the wrong kind is not adjusted but fails the build, and the message gives the
    // path to the field inside the JSON.
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "bad.json: /objects/0/components/0/fillAmount: expected a number (0 to 1)");
}

// Adds a button with three bindings and one listener, all writing to the same list, so that their
// order can be compared.
struct ButtonFixture : UiFixture {
    UiTestTarget* target = nullptr;
    Button* button = nullptr;
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called here to register the
        // types.
        UiFixture::SetUp();
        target = scene.createObject("Main Camera").addComponent<UiTestTarget>();
        GameObject& canvas = scene.createObject("Canvas");
        button = scene.createObject("Play", &canvas.transform()).addComponent<Button>();
        // First is bound twice, around Say, to show that repeated bindings are all kept and run in
        // their own places.
        button->onClick = {OpBinding{target, "First", {}},
                           OpBinding{target, "Say", std::string("hi")},
                           OpBinding{target, "First", {}}};
        button->addListener([this] { target->calls.push_back("listener"); });
    }
};

TEST_F(ButtonFixture, PressRunsEveryBindingInOrderThenTheListeners) {
    EXPECT_TRUE(button->press());
    EXPECT_EQ(target->calls, (std::vector<std::string>{"First", "Say hi", "First", "listener"}));
}

TEST_F(ButtonFixture, AnUnusableButtonRunsNothing) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*make)(Button&);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.setInteractable(false); }},
        {"disabled", [](Button& b) { b.setEnabled(false); }},
        {"inactive", [](Button& b) { b.gameObject().setActive(false); }},
        {"parent inactive",
         [](Button& b) { b.transform().parent()->gameObject().setActive(false); }},
    };
    for (const Case& c : cases) {
        c.make(*button);
        EXPECT_FALSE(button->press()) << c.what;
        // The list is not cleared between cases, so it also shows that no earlier case ran
        // anything.
        EXPECT_TRUE(target->calls.empty()) << c.what;
        // Undoes every kind of change whichever case made it. The usable() check then proves that
        // the next case starts from a working button, so its refusal comes from its own change.
        button->setInteractable(true);
        button->setEnabled(true);
        button->gameObject().setActive(true);
        button->transform().parent()->gameObject().setActive(true);
        EXPECT_TRUE(button->usable()) << c.what;
    }
}

TEST_F(ButtonFixture, AGoneTargetIsSkippedWithAWarning) {
    auto* other = scene.createObject("Other").addComponent<UiTestTarget>();
    // Put in front, so the bindings after it show that a lost target does not stop the rest.
    button->onClick.insert(button->onClick.begin(), OpBinding{other, "First", {}});
    scene.destroy(other->gameObject());
    // Lets a frame pass after the destroy call, so the target is gone by the time of the press.
    engine.frame();
    LogCapture log;
    EXPECT_TRUE(button->press());
    // The three bindings of the fixture and its listener still ran, and the press counts as done.
    EXPECT_EQ(target->calls.size(), 4u);
    EXPECT_THAT(log, HasLine("Button 'Play': the target of 'First' is gone"));
}

TEST_F(UiFixture, ButtonBindingsLoadFromSceneFilesAndAreChecked) {
    const char* good = R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "UiTestTarget"}]},
        {"name": "Canvas", "children": [{"name": "Play", "components": [{"type": "Button", "onClick": [
            {"target": "Main Camera", "component": "UiTestTarget", "op": "Say", "arg": "go"}]}]}]}]})";
    Scene loaded(engine, "Menu", 0);
    // The binding names its target by path, which the loader resolves to the component on that
    // object.
    auto error = SceneLoader::build(loaded, Json::parse(good), "menu.json", nullptr);
    ASSERT_FALSE(error) << *error;
    loaded.activate();
    EXPECT_TRUE(loaded.findByPath("Canvas/Play")->getComponent<Button>()->press());
    EXPECT_EQ(loaded.findByPath("Main Camera")->getComponent<UiTestTarget>()->calls,
              std::vector<std::string>{"Say go"});

    struct Case {
        const char* binding;
        const char* error;
    };
    // The errors lead to the field through the file: object 1 is Canvas, child 0 is Play and
    // component 0 is its Button. A wrong operation or argument also names the item in the onClick
    // list. The last two cases differ in that 'Nowhere' does not exist, while 'Canvas' does but
    // lacks the component.
    const Case cases[] = {
        {R"({"target": "Main Camera", "component": "UiTestTarget", "op": "Missing"})",
         "menu.json: /objects/1/children/0/components/0/onClick: expected item 0: an operation of "
         "UiTestTarget, not 'Missing'"},
        {R"({"target": "Main Camera", "component": "UiTestTarget", "op": "Say", "arg": 3})",
         "menu.json: /objects/1/children/0/components/0/onClick: expected item 0: an argument of "
         "the kind UiTestTarget.Say takes"},
        {R"({"target": "Nowhere", "component": "UiTestTarget", "op": "First"})",
         "menu.json: /objects/1/children/0/components/0/onClick: expected a reference to an "
         "existing object, not 'Nowhere'"},
        {R"({"target": "Canvas", "component": "UiTestTarget", "op": "First"})",
         "menu.json: /objects/1/children/0/components/0/onClick: expected a UiTestTarget component "
         "on 'Canvas'"},
    };
    for (const Case& c : cases) {
        // The same layout as the good file with only the binding exchanged, so the error can come
        // from nothing else.
        std::string text = R"({"objects": [
            {"name": "Main Camera", "components": [{"type": "UiTestTarget"}]},
            {"name": "Canvas", "children": [{"name": "Play", "components": [{"type": "Button", "onClick": [)" +
                           std::string(c.binding) + "]}]}]}]}";
        // A new scene for each case, so that no objects from a failed build are left in it.
        Scene s(engine, "Menu", 0);
        auto e = SceneLoader::build(s, Json::parse(text), "menu.json", nullptr);
        ASSERT_TRUE(e) << c.binding;
        EXPECT_EQ(*e, c.error);
    }
}

TEST_F(UiFixture, UIAnimationRunsWhileEnabledAndStopsWhenTold) {
    GameObject& o = scene.createObject("WatchAd");
    auto* anim = o.addComponent<UIAnimation>();
    EXPECT_TRUE(anim->isPlaying()) << "plays automatically when enabled";
    engine.runSeconds(0.25f);
    // The pulse reaches 1.1 at half of its second, so a quarter second is half-way there: 1 + 0.1
    // / 2 = 1.05.
    EXPECT_NEAR(anim->currentScale(), 1.05f, 0.01f) << "half-way up a 1 s pulse to 1.1";
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    // Stopping puts the scale back to 1 at once, with no frame run in between.
    EXPECT_FLOAT_EQ(anim->currentScale(), 1);
    anim->play();
    // Disabling ends the animation, and enabling starts it again because playAutomatically is
    // still set.
    anim->setEnabled(false);
    EXPECT_FALSE(anim->isPlaying());
    anim->setEnabled(true);
    EXPECT_TRUE(anim->isPlaying());

    anim->playAutomatically = false;
    anim->setEnabled(false);
    anim->setEnabled(true);
    EXPECT_FALSE(anim->isPlaying());
    // The flag governs only the start on enabling; a call by operation name, as a button binding
    // makes, still plays it.
    anim->call("Play");
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(UiFixture, TheMainCameraIsTheFirstUsableOneTaggedSo) {
    // With no camera in the scene the answer is null, which callers have to expect.
    EXPECT_EQ(Camera::main(), nullptr);
    // The next three cameras each fail for one reason: an inactive object, a missing tag, a
    // disabled component. They are created before the right one, so taking the first camera
    // without all three checks would pick a wrong one.
    GameObject& off = scene.createObject("Off");
    off.setTag("MainCamera");
    off.addComponent<Camera>();
    off.setActive(false);
    GameObject& untagged = scene.createObject("Untagged");
    untagged.addComponent<Camera>();
    GameObject& disabled = scene.createObject("Disabled");
    disabled.setTag("MainCamera");
    disabled.addComponent<Camera>()->setEnabled(false);
    GameObject& main = scene.createObject("Main Camera");
    main.setTag("MainCamera");
    auto* cam = main.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(UiFixture, ShapesTakeTheirColourFromTheOverrideThenTheMaterial) {
    // A null colour means no override, so Plain is left to its material, while Red brings its own
    // colour.
    Json file = Json::parse(R"({"objects": [
        {"name": "Red", "components": [{"type": "Shape", "kind": "capsule", "color": [1, 0, 0]}]},
        {"name": "Plain", "components": [{"type": "Shape", "color": null}]}]})");
    Scene loaded(engine, "World", 0);
    auto error = SceneLoader::build(loaded, file, "world.json", nullptr);
    ASSERT_FALSE(error) << *error;
    auto* red = loaded.findByPath("Red")->getComponent<Shape>();
    auto* plain = loaded.findByPath("Plain")->getComponent<Shape>();
    EXPECT_EQ(red->kind, ShapeKind::Capsule);
    EXPECT_EQ(red->drawColor(), Color::red());
    // With neither an override nor a material the shape is drawn white.
    EXPECT_EQ(plain->drawColor(), Color::white());
    auto skin = std::make_shared<Material>();
    skin->color = {0, 0.5f, 0, 1};
    // Both shapes share one material. Plain now takes its green, while Red keeps the colour from
    // the file, as the override comes first.
    plain->material = skin;
    red->material = skin;
    EXPECT_EQ(plain->drawColor(), skin->color);
    EXPECT_EQ(red->drawColor(), Color::red());
}

}  // namespace
}  // namespace wf
