/*
 * Checks that placing a template, or basing a scene on another, gives the same objects as writing
 * them out by hand. Tests write template and scene files into a temporary folder, build them into
 * scenes kept by the fixture, and then compare dumps, look up single components or search the
 * error text. Each build adds a scene, and the lookups work on the newest one, so a result has to
 * be taken before the next build. Files that others refer to must be written before the build that
 * reaches them.
 */
#include "platform/reflection/Template.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/SceneDump.h"
#include "platform/reflection/SceneLoader.h"
#include "platform/reflection/TypeRegistry.h"
#include "support/TempDir.h"

using namespace wf;

namespace {

// Carries a number, a text and a reference, so that edits of each kind can be seen in a built
// scene.
class Gauge : public Component {
public:
    int value = 0;
    std::string label;
    Ref<GameObject> target;
    // Left out of describe, so it is no field for a file to set. It keeps what the reference gave
    // at the moment of waking, which lets a test tell a reference set in time from one set later.
    GameObject* targetAtAwake = nullptr;
    void awake() override { targetAtAwake = target.get(); }
    static void describe(TypeBuilder<Gauge>& t) {
        t.field("value", &Gauge::value)
            .field("label", &Gauge::label)
            .field("target", &Gauge::target);
    }
};

// A lamp: a root with two gauges, a body with a head, a hidden label and a stand.
constexpr const char* kLamp = R"({"object": {"name": "Lamp", "tag": "Light",
  "components": [{"type": "Gauge", "value": 1, "label": "base"}, {"type": "Gauge", "value": 2}],
  "children": [
    {"name": "Body", "position": [0, 1, 0], "children": [
      {"name": "Head", "components": [{"type": "Gauge", "label": "head"}]}]},
    {"name": "Label", "active": false, "components": [{"type": "Gauge", "label": "lamp"}]},
    {"name": "Stand"}]}})";

// Template files under Resources/Prefabs and scene files under scenes/ of a temporary folder.
class TemplateFiles : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, because the registry is global and outlives
    // the single fixtures.
    static void SetUpTestSuite() { TypeRegistry::global().add<Gauge>("Gauge"); }

    // Each test gets its own folder and engine, with the lamp already on disk. Further templates
    // can be written once the engine exists, as the tests do, provided that comes before their
    // first use.
    void SetUp() override {
        prefab("Lamp", kLamp);
        Engine::Config config;
        config.assetsDir = dir.path();
        engine = std::make_unique<Engine>(config);
    }

    // A file written under the name Lamp is placed as "Prefabs/Lamp": references leave out the
    // Resources folder and the file ending.
    void prefab(const std::string& name, const std::string& text) {
        dir.write("Resources/Prefabs/" + name + ".prefab.json", text);
    }

    // Builds scenes/<name>.json, written with `text`, into a fresh scene.
    std::optional<std::string> build(const std::string& name, const std::string& text) {
        // The text goes through a real file because a variant finds its base by name in the same
        // folder. This also leaves the file behind as a base for later builds.
        auto file = dir.write("scenes/" + name + ".json", text);
        // Added before the file is read, so scene() means this new scene even when reading or
        // building fails. Earlier scenes stay alive beside it.
        scenes.push_back(std::make_unique<Scene>(*engine, name, 0));
        std::string error;
        auto json = SceneLoader::readFile(file, error);
        // Reading errors come back the same way as building errors, so callers check one result
        // for both.
        if (!json) return error;
        return SceneLoader::build(*scenes.back(), *json, file.string(), &engine->resources());
    }
    // Needs at least one earlier build. The reference stays good when later builds grow the list,
    // since the list holds pointers and the scenes themselves do not move.
    Scene& scene() { return *scenes.back(); }

    // The dump of a scene without the creation order (a plain file can only write preorder).
    static Json shape(const Scene& s) {
        Json j = SceneDump::tree(s);
        // A work list of child arrays replaces recursion. The visiting order does not matter,
        // since each object only loses its own entry.
        std::vector<Json*> todo{&j["objects"]};
        while (!todo.empty()) {
            Json* list = todo.back();
            todo.pop_back();
            for (Json& o : *list) {
                o.erase("order");
                todo.push_back(&o["children"]);
            }
        }
        // The scenes compared are built under different names, such as Instance and Plain, so this
        // entry is left out of the comparison.
        j.erase("scene");
        return j;
    }

    // The index counts only the gauges on that object, from zero. An unknown path or an index past
    // the last gauge gives null.
    Gauge* gauge(const char* path, size_t index = 0) {
        GameObject* o = scene().findByPath(path);
        if (!o) return nullptr;
        auto all = o->getComponents<Gauge>();
        return index < all.size() ? all[index] : nullptr;
    }

    // Members are destroyed in reverse order: first the scenes, then the engine they were built
    // with, and the folder last. Keep this order when adding members.
    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    std::vector<std::unique_ptr<Scene>> scenes;
};

// Each instance, with its edits, builds what the plain file beside it writes out.
TEST_F(TemplateFiles, InstancesBuildWhatTheirEditsSay) {
    // A template that is itself an edited lamp. Body becomes Trunk here, so edits made on top of
    // it have to use the path Trunk/Head.
    prefab("BigLamp",
           R"({"object": {"template": "Prefabs/Lamp", "name": "BigLamp", "scale": [3, 3, 3],
                                     "overrides": {"Body": {"name": "Trunk"}}}})");
    // Two lamps side by side inside one template, one of them without its stand, to show that
    // paths such as A/Body reach into the right copy.
    prefab("Pair", R"({"object": {"name": "Pair", "children": [
        {"template": "Prefabs/Lamp", "name": "A"},
        {"template": "Prefabs/Lamp", "name": "B", "remove": ["Stand"]}]}})");
    // The lamp written out, with `root` for its root's keys and the rest as given.
    auto lamp = [](const std::string& root, const std::string& gauges, const std::string& body,
                   const std::string& label, const std::string& more = "") {
        // Added children follow the template's own, so the extra text comes after the stand. The
        // stand is written in each result, which is why the cases that remove it spell out their
        // plain text by hand.
        return "{" + root + ", \"components\": [" + gauges + "], \"children\": [" + body + ", " +
               label + ", {\"name\": \"Stand\"}" + more + "]}";
    };
    const std::string gauges =
        R"({"type": "Gauge", "value": 1, "label": "base"}, {"type": "Gauge", "value": 2})";
    const std::string body =
        R"({"name": "Body", "position": [0, 1, 0], "children": [{"name": "Head", "components": [{"type": "Gauge", "label": "head"}]}]})";
    const std::string label =
        R"({"name": "Label", "active": false, "components": [{"type": "Gauge", "label": "lamp"}]})";
    // An edit changes only the keys it gives: setting value to 5 on the first gauge keeps its
    // label "base". "Gauge" means the first gauge of an object and "Gauge#1" the second.
    struct Case {
        const char* what;
        std::string instance;
        // May leave out keys that equal their defaults. The label switched back to active, for
        // example, is written without the key, because the finished scenes are compared and not
        // the texts.
        std::string plain;
    } cases[] = {
        {"as it stands", R"({"template": "Prefabs/Lamp"})",
         lamp(R"("name": "Lamp", "tag": "Light")", gauges, body, label)},
        {"header keys",
         R"({"template": "Prefabs/Lamp", "name": "Left", "tag": "Other", "layer": 3, "active": false,
             "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]})",
         lamp(
             R"("name": "Left", "tag": "Other", "layer": 3, "active": false, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2])",
             gauges, body, label)},
        {"fields by type and place",
         R"({"template": "Prefabs/Lamp", "fields": {"Gauge": {"value": 5}, "Gauge#1": {"label": "second", "enabled": false}}})",
         lamp(
             R"("name": "Lamp", "tag": "Light")",
             R"({"type": "Gauge", "value": 5, "label": "base"}, {"type": "Gauge", "value": 2, "label": "second", "enabled": false})",
             body, label)},
        {"added components and children",
         R"({"template": "Prefabs/Lamp", "components": [{"type": "Gauge", "value": 9}], "children": [{"name": "Extra"}]})",
         lamp(R"("name": "Lamp", "tag": "Light")", gauges + R"(, {"type": "Gauge", "value": 9})",
              body, label, R"(, {"name": "Extra"})")},
        {"overrides by path",
         R"({"template": "Prefabs/Lamp", "overrides": {
               "Label": {"active": true, "fields": {"Gauge": {"label": "Pak"}}},
               "Body/Head": {"position": [0, 2, 0], "children": [{"name": "Hat"}], "components": [{"type": "Gauge", "value": 7}]}}})",
         lamp(
             R"("name": "Lamp", "tag": "Light")", gauges,
             R"({"name": "Body", "position": [0, 1, 0], "children": [{"name": "Head", "position": [0, 2, 0],
                  "components": [{"type": "Gauge", "label": "head"}, {"type": "Gauge", "value": 7}], "children": [{"name": "Hat"}]}]})",
             R"({"name": "Label", "components": [{"type": "Gauge", "label": "Pak"}]})")},
        {"nested overrides",
         R"({"template": "Prefabs/Lamp", "overrides": {"Body": {"overrides": {"Head": {"name": "Top"}}}}})",
         lamp(
             R"("name": "Lamp", "tag": "Light")", gauges,
             R"({"name": "Body", "position": [0, 1, 0], "children": [{"name": "Top", "components": [{"type": "Gauge", "label": "head"}]}]})",
             label)},
        {"removals", R"({"template": "Prefabs/Lamp", "remove": ["Body/Head", "Stand"]})",
         R"({"name": "Lamp", "tag": "Light", "components": [)" + gauges +
             R"(], "children": [{"name": "Body", "position": [0, 1, 0]}, )" + label + "]}"},
        {"a variant of a template, edited again",
         R"({"template": "Prefabs/BigLamp", "overrides": {"Trunk/Head": {"fields": {"Gauge": {"value": 4}}}}})",
         lamp(
             R"("name": "BigLamp", "tag": "Light", "scale": [3, 3, 3])", gauges,
             R"({"name": "Trunk", "position": [0, 1, 0], "children": [{"name": "Head", "components": [{"type": "Gauge", "label": "head", "value": 4}]}]})",
             label)},
        {"instances inside a template",
         R"({"template": "Prefabs/Pair", "overrides": {"A/Body": {"name": "Torso"}}})",
         R"({"name": "Pair", "children": [)" +
             lamp(
                 R"("name": "A", "tag": "Light")", gauges,
                 R"({"name": "Torso", "position": [0, 1, 0], "children": [{"name": "Head", "components": [{"type": "Gauge", "label": "head"}]}]})",
                 label) +
             ", " + R"({"name": "B", "tag": "Light", "components": [)" + gauges +
             "], \"children\": [" + body + ", " + label + "]}]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto error = build("Instance", "{\"objects\": [" + c.instance + "]}");
        ASSERT_FALSE(error) << *error;
        // Taken now because the next build makes scene() mean the plain scene.
        Json got = shape(scene());
        error = build("Plain", "{\"objects\": [" + c.plain + "]}");
        ASSERT_FALSE(error) << *error;
        EXPECT_EQ(got, shape(scene()));
    }
}

// Covers what shape() drops. Creation goes depth first, with a parent before its children, so the
// lamp's five objects come as one run between Before and After.
TEST_F(TemplateFiles, ATemplatesObjectsAreMadeInTheOrderAPlainFileWouldMakeThem) {
    ASSERT_FALSE(build(
        "S",
        R"({"objects": [{"name": "Before"}, {"template": "Prefabs/Lamp"}, {"name": "After"}]})"));
    std::vector<std::string> names;
    for (auto& o : scene().objects()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Before", "Lamp", "Body", "Head", "Label", "Stand",
                                               "After"}));
}

// A template's references start at its root, an instance's edits use scene paths, and an
// edit that clears a reference the template set is not undone by the template's.
TEST_F(TemplateFiles, ReferencesStartWhereTheFileThatWroteThemStarts) {
    // Inside a template "." means the template's root and not the object that holds the component,
    // so the gauge on Tip points up to Pointer.
    prefab(
        "Pointer",
        R"({"object": {"name": "Pointer", "components": [{"type": "Gauge", "target": {"ref": "Tip"}}],
                                     "children": [{"name": "Tip", "components": [{"type": "Gauge", "target": {"ref": "."}}]}]}})");
    // P1 keeps both references, P2 replaces both with paths from the scene, and P3 clears only the
    // one on its root.
    ASSERT_FALSE(build("S", R"({"objects": [
        {"name": "Goal"},
        {"template": "Prefabs/Pointer", "name": "P1"},
        {"template": "Prefabs/Pointer", "name": "P2", "fields": {"Gauge": {"target": {"ref": "Goal"}}},
         "overrides": {"Tip": {"fields": {"Gauge": {"target": {"ref": "P1/Tip"}}}}}},
        {"template": "Prefabs/Pointer", "name": "P3", "fields": {"Gauge": {"target": null}}}]})"));
    GameObject* p1 = scene().findByPath("P1");
    EXPECT_EQ(gauge("P1")->target.get(), scene().findByPath("P1/Tip"));
    EXPECT_EQ(gauge("P1/Tip")->target.get(), p1);
    EXPECT_EQ(gauge("P2")->target.get(), scene().findByPath("Goal"));
    // The edit names another copy's tip by its scene path. Read from P2's own root, P1/Tip would
    // not exist.
    EXPECT_EQ(gauge("P2/Tip")->target.get(), scene().findByPath("P1/Tip"));
    EXPECT_EQ(gauge("P3")->target.get(), nullptr);
    // Clearing the root's reference leaves the tip's alone, and it points to this copy's root, not
    // to that of P1 or P2.
    EXPECT_EQ(gauge("P3/Tip")->target.get(), scene().findByPath("P3"));
}

TEST_F(TemplateFiles, ACopyMadeWhileTheSceneRunsHasItsReferencesBeforeItWakes) {
    // The reference is written as an edit on a placed lamp, and its path starts at the root of
    // this template. It goes to the first of the lamp's two gauges, the one read back below.
    prefab("Pointer", R"({"object": {"template": "Prefabs/Lamp", "name": "Pointer",
                                     "fields": {"Gauge": {"target": {"ref": "Body/Head"}}}}})");
    Scene& live = engine->scene();
    auto tpl = engine->resources().load<Template>("Prefabs/Pointer");
    ASSERT_TRUE(tpl);
    GameObject* copy = live.instantiate(*tpl);
    ASSERT_NE(copy, nullptr);
    // The check below rests on awake having run, so the scene has to be live here.
    ASSERT_TRUE(live.live());
    // The expected head is looked up from the copy itself, so a reference into some other object
    // would fail.
    EXPECT_EQ(copy->getComponent<Gauge>()->targetAtAwake,
              &copy->transform().find("Body/Head")->gameObject());
}

TEST_F(TemplateFiles, ASceneVariantIsItsBaseWithEdits) {
    ASSERT_FALSE(build("Base", R"({"objects": [
        {"name": "Sky", "components": [{"type": "Gauge", "value": 1, "target": {"ref": "Ground"}}]},
        {"name": "Ground", "children": [{"name": "Rock"}]},
        {"name": "Old"}]})"));
    // Flake refers to Ground/Snowball, a name that exists only after the override has renamed
    // Rock. References are therefore looked up after the edits to the base.
    ASSERT_FALSE(build("Snow", R"({"base": "Base", "remove": ["Old"],
        "overrides": {"Sky": {"fields": {"Gauge": {"value": 2}}}, "Ground/Rock": {"name": "Snowball"}},
        "objects": [{"name": "Flake", "components": [{"type": "Gauge", "target": {"ref": "Ground/Snowball"}}]}]})"));
    // A variant of a variant: Sky's value goes from 1 in Base to 2 in Snow to 3 here, and the
    // outermost edit wins.
    auto error =
        build("DeepSnow",
              R"({"base": "Snow", "overrides": {"Sky": {"fields": {"Gauge": {"value": 3}}}}})");
    ASSERT_FALSE(error) << *error;
    Json variant = shape(scene());
    // Objects added by a variant come after those of its base, so Flake stands last. Sky keeps the
    // reference to Ground that Base gave it.
    ASSERT_FALSE(build("Plain", R"({"objects": [
        {"name": "Sky", "components": [{"type": "Gauge", "value": 3, "target": {"ref": "Ground"}}]},
        {"name": "Ground", "children": [{"name": "Snowball"}]},
        {"name": "Flake", "components": [{"type": "Gauge", "target": {"ref": "Ground/Snowball"}}]}]})"));
    EXPECT_EQ(variant, shape(scene()));
}

// Every mistake names the file, the JSON path and what was expected; inside templates also the
// object and the chain of templates the file was reached through.
TEST_F(TemplateFiles, MistakesNameFilePathAndChain) {
    prefab("Broken",
           R"({"object": {"name": "Broken", "components": [{"type": "Gauge", "value": "x"}]}})");
    // Adds a second step between the scene and the mistake, so that the message has a chain of two
    // placements to report.
    prefab("BrokenVariant", R"({"object": {"template": "Prefabs/Broken"}})");
    prefab(
        "Lost",
        R"({"object": {"name": "Lost", "components": [{"type": "Gauge", "target": {"ref": "Nowhere"}}]}})");
    prefab("Loop", R"({"object": {"name": "Loop", "children": [{"template": "Prefabs/Loop"}]}})");
    // A loop over two files, which a check that only compares a template with itself would miss.
    prefab("Ping", R"({"object": {"name": "Ping", "children": [{"template": "Prefabs/Pong"}]}})");
    prefab("Pong", R"({"object": {"template": "Prefabs/Ping"}})");
    // These builds are here for the files they leave behind, and their results are dropped on
    // purpose. Loop1 cannot succeed at this point, as its base is not written yet.
    build("Base", R"({"objects": [{"name": "Sky"}]})");
    build("Loop1", R"({"base": "Loop2"})");
    build("Loop2", R"({"base": "Loop1"})");
    // Must be the path that build("X", ...) writes to, since the messages begin with it. The local
    // name hides the fixture's scene() in this test.
    const std::string scene = (dir / "scenes" / "X.json").string();
    const std::string prefabs = (dir / "Resources" / "Prefabs").string() + "/";
    // The paths in the messages are JSON Pointers, where a slash inside a key is written ~1: the
    // override key Body/Nose appears as Body~1Nose. "Gauge#2" is refused because the lamp's root
    // has two gauges, numbered 0 and 1.
    struct Case {
        const char* text;
        // Each part has to occur somewhere in the message; their order is not checked. Where
        // placements are listed, the innermost template comes first and the scene file last.
        std::vector<std::string> parts;
    } cases[] = {
        {R"({"objects": [{"template": "Prefabs/Lamp", "colour": 1}]})",
         {scene + ": /objects/0/colour: expected one of template, name"}},
        {R"({"objects": [{"template": "Prefabs/Nope"}]})",
         {scene + ": /objects/0/template: expected an existing template, not 'Prefabs/Nope'"}},
        {R"({"objects": [{"template": "Prefabs/Lamp", "overrides": {"Body/Nose": {"name": "x"}}}]})",
         {scene +
          ": /objects/0/overrides/Body~1Nose: expected a path below 'Lamp', not 'Body/Nose'"}},
        {R"({"objects": [{"template": "Prefabs/Lamp", "remove": ["Roof"]}]})",
         {scene + ": /objects/0/remove/0: expected a path below 'Lamp', not 'Roof'"}},
        {R"({"objects": [{"template": "Prefabs/Lamp", "fields": {"Gauge#2": {"value": 1}}}]})",
         {scene + ": /objects/0/fields/Gauge#2: expected a component of 'Lamp', not 'Gauge#2'"}},
        {R"({"objects": [{"template": "Prefabs/Lamp", "overrides": {"Label": {"fields": {"Gauge": {"value": "x"}}}}}]})",
         {scene + ": /objects/0/overrides/Label/fields/Gauge/value: expected an integer",
          "object 'Lamp/Label'"}},
        {R"({"objects": [{"template": "Prefabs/Lamp", "overrides": {"Label": {"template": "Prefabs/Lamp"}}}]})",
         {scene + ": /objects/0/overrides/Label/template: expected one of name"}},
        {R"({"objects": [{"name": "Holder", "children": [{"template": "Prefabs/BrokenVariant"}]}]})",
         {prefabs +
          "Broken.prefab.json: /object/components/0/value: expected an integer (object "
          "'Holder/Broken', "
          "template 'Prefabs/Broken' placed at " +
          prefabs +
          "BrokenVariant.prefab.json: /object, "
          "template 'Prefabs/BrokenVariant' placed at " +
          scene + ": /objects/0/children/0)"}},
        {R"({"objects": [{"template": "Prefabs/Lost"}]})",
         {prefabs + "Lost.prefab.json: /object/components/0/target: expected a reference to an "
                    "existing object, not 'Nowhere'",
          "template 'Prefabs/Lost' placed at " + scene + ": /objects/0"}},
        {R"({"objects": [{"template": "Prefabs/Loop"}]})",
         {"/object/children/0/template: expected a template that does not contain itself, not "
          "Prefabs/Loop -> Prefabs/Loop"}},
        {R"({"objects": [{"template": "Prefabs/Ping"}]})",
         {"expected a template that does not contain itself, not Prefabs/Ping -> Prefabs/Pong -> "
          "Prefabs/Ping"}},
        {R"({"base": "Loop1"})",
         {"/base: expected a scene that is not its own base", "Loop1.json -> ", "Loop2.json -> "}},
        {R"({"base": "Nowhere"})", {"Nowhere.json: cannot be read (the base of " + scene + ")"}},
        {R"({"base": "../Base"})",
         {scene + ": /base: expected the name of a scene in the same folder"}},
        {R"({"base": "Base", "objekts": []})",
         {scene + ": /objekts: expected one of base, remove, overrides, objects"}},
        {R"({"base": "Base", "overrides": {"Sea": {"name": "x"}}})",
         {scene + ": /overrides/Sea: expected the path of an object of the base scene, not 'Sea'"}},
    };
    for (const Case& c : cases) {
        // Each case overwrites X.json and builds into a fresh scene, so nothing from an earlier
        // mistake carries over.
        auto error = build("X", c.text);
        ASSERT_TRUE(error) << c.text;
        for (const std::string& part : c.parts)
            EXPECT_NE(error->find(part), std::string::npos) << *error;
    }
}

}  // namespace
