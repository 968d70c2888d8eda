/*
 * Loads scenes from JSON files and from registered functions, and checks when a change takes
 * effect, what survives it and how mistakes in a file are reported. The fixture writes a small set
 * of scene files to a temporary directory and then builds an Engine on it. A request through
 * loadScene waits for a later frame, while loadNow acts within the call; a failed load keeps the
 * current scene. Small components request changes, count writes or record what they see on waking.
 * Their results go into globals because the components themselves disappear with their scene.
 */
#include "platform/objects/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/SceneLoader.h"
#include "platform/reflection/TypeRegistry.h"
#include "support/LogMatchers.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;
using wf::test::HasLine;

using namespace wf;

namespace {

// Stands for data that one scene leaves behind for the next.
int gWrites = 0;
std::string gSeenBy;

// Requests a scene change and writes afterwards in the same step, as screens do.
class Leaver : public Component {
public:
    std::string next = "B";
    void update() override {
        // The scene stays active until a later frame, so without this guard a further update could
        // repeat the request and the write.
        if (done) return;
        done = true;
        Engine::current().scenes().loadScene(next);
        // Comes after the request on purpose: the next scene must see this write, which it could
        // not if loadScene switched scenes inside the call.
        ++gWrites;
    }
    bool done = false;
};

class Reader : public Component {
public:
    // Joins the scene name and the number of writes at the moment of waking, for example "B:1".
    void awake() override { gSeenBy = gameObject().scene().name() + ":" + std::to_string(gWrites); }
};

class Probe : public Component {
public:
    int value = 0;
    std::string label;
    Ref<GameObject> other;
    static void describe(TypeBuilder<Probe>& t) {
        // These names are the keys a scene file may use, so "valu" in a file is reported as not
        // being a field.
        t.field("value", &Probe::value).field("label", &Probe::label).field("other", &Probe::other);
    }
};

class SceneTest : public ::testing::Test {
protected:
    // Runs once for the suite, since the registry is shared by the process. Tests outside this
    // fixture register what they need themselves.
    static void SetUpTestSuite() {
        TypeRegistry::global().add<Probe>("Probe");
        TypeRegistry::global().add<Leaver>("Leaver");
        TypeRegistry::global().add<Reader>("Reader");
    }
    void SetUp() override {
        gWrites = 0;
        gSeenBy.clear();
        // The order in this list gives the build indices: A is 0, B is 1 and Broken is 2.
        dir.write("scenes/index.json", R"({"scenes": ["A", "B", "Broken"]})");
        dir.write("scenes/A.json", R"({"objects": [
            {"name": "Root", "components": [{"type": "Leaver"}],
             "children": [{"name": "Kid", "position": [1, 2, 3],
                           "components": [{"type": "Probe", "value": 7, "other": {"ref": "Root"}}]}]}]})");
        dir.write("scenes/B.json",
                  R"({"objects": [{"name": "Hello", "components": [{"type": "Reader"}]}]})");
        // This is valid JSON that fails only when the scene is built, because value is an int
        // field and gets a text.
        dir.write("scenes/Broken.json", R"({"objects": [
            {"name": "Root", "components": [{"type": "Probe", "value": "seven"}]}]})");
        // Created last, after the files it is to read have been written.
        engine = std::make_unique<Engine>(Engine::Config{dir.path(), true, 1.0f / 60.0f});
    }
    // Declared before the engine and therefore destroyed after it, so the engine does not outlive
    // its directory.
    test::TempDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(SceneTest, LoadsTheTreeWithFieldsAndReferences) {
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    EXPECT_EQ(engine->scenes().activeSceneName(), "A");
    EXPECT_EQ(engine->scenes().activeSceneBuildIndex(), 0);
    GameObject* kid = engine->scene().find("Root/Kid");
    ASSERT_NE(kid, nullptr);
    auto* p = kid->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value, 7);
    // The reference leads from the child up to its own parent, so it must resolve to the object in
    // the loaded scene.
    EXPECT_EQ(p->other.get(), engine->scene().find("Root"));
    // Root has no position in the file, so the child's local position is also its world position.
    EXPECT_EQ(kid->transform().position(), (Vec3{1, 2, 3}));
}

TEST_F(SceneTest, SceneChangeTakesEffectAfterTheStep) {
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    engine->frame();  // Leaver requests "B", then writes
    EXPECT_EQ(engine->scenes().activeSceneName(), "A") << "not before the step is over";
    // The change requested in the previous frame is carried out within this one.
    engine->frame();
    EXPECT_EQ(engine->scenes().activeSceneName(), "B");
    EXPECT_EQ(gSeenBy, "B:1") << "the next scene sees the write made after the request";
}

TEST_F(SceneTest, UnknownSceneLogsOneErrorAndKeepsTheCurrentScene) {
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    LogCapture log;
    EXPECT_FALSE(engine->scenes().loadScene("Nowhere"));
    // Leaver asks for B in this frame, but that would take effect only in the next one, so A is
    // still the active scene below. The frame also shows that the refused request is not tried
    // again, as the error count stays at 1.
    engine->frame();
    EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
    EXPECT_THAT(log, HasLine(HasSubstr("Nowhere")));
    EXPECT_EQ(engine->scenes().activeSceneName(), "A");
}

TEST_F(SceneTest, BadSceneFileNamesFilePathAndExpectation) {
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    LogCapture log;
    EXPECT_FALSE(engine->scenes().loadNow("Broken"));
    // Must stop the test on failure, because the next line takes the first captured text.
    ASSERT_EQ(log.countLevel(LogLevel::Error), 1);
    std::string line = log.texts().front();
    EXPECT_NE(line.find("Broken.json"), std::string::npos) << line;
    // The place is given as keys and indices from the top of the file, down to the single field.
    EXPECT_NE(line.find("/objects/0/components/0/value"), std::string::npos) << line;
    EXPECT_NE(line.find("expected an integer"), std::string::npos) << line;
    EXPECT_EQ(engine->scenes().activeSceneName(), "A");
}

TEST(SceneFileErrors, UnreadableOrBrokenFilesAreNamed) {
    test::TempDir dir;
    auto broken = dir.write("Broken.json", R"({"objects": [)");
    std::string error;
    EXPECT_FALSE(SceneLoader::readFile(broken, error));
    // rfind with start 0 finds a match only at the very beginning, so this tests how the message
    // starts.
    EXPECT_EQ(error.rfind(broken.string() + ": not valid JSON (", 0), 0u) << error;
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    // The same string is passed again and must be replaced, not added to, as the whole text is
    // compared.
    EXPECT_FALSE(SceneLoader::readFile(dir / "missing.json", error));
    EXPECT_EQ(error, (dir / "missing.json").string() + ": cannot be read");
    auto good = dir.write("Good.json", R"({"objects": []})");
    auto j = SceneLoader::readFile(good, error);
    ASSERT_TRUE(j);
    EXPECT_TRUE((*j)["objects"].is_array());
}

TEST(SceneFileErrors, EachMistakeIsReportedWithItsPath) {
    TypeRegistry::global().add<Probe>("Probe");
    struct Case {
        const char* json;
        // The place is checked in full together with the file name, whereas the expectation below
        // needs only a part of the text. A lone slash stands for the top of the file.
        const char* where;
        const char* expected;
    } cases[] = {
        {R"({"things": []})", "/", "a scene"},
        {R"({"objects": [{"tag": "x"}]})", "/objects/0/name", "a \"name\" string"},
        {R"({"objects": [{"name": "a", "colour": 1}]})", "/objects/0/colour", "one of name"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type", "a known component type, not 'Nope'"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "valu": 1}]}]})",
         "/objects/0/components/0/valu", "a field of Probe"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "other": {"ref": "b"}}]}]})",
         "/objects/0/components/0/other", "a reference to an existing object, not 'b'"},
        {R"({"objects": [{"name": "a", "position": [1, 2]}]})", "/objects/0/position", "[x, y, z]"},
        {R"({"objects": [{"name": "a", "children": [{"name": "b", "layer": 40}]}]})",
         "/objects/0/children/0/layer", "an integer layer"},
    };
    for (const Case& c : cases) {
        // A new engine and scene for each case, so objects built before a mistake was met cannot
        // affect the next case.
        Engine engine;
        Scene scene(engine, "X", 0);
        // Builds straight from parsed JSON without reading a file; "x.json" serves as the name in
        // the message.
        auto err = SceneLoader::build(scene, Json::parse(c.json), "x.json", nullptr);
        ASSERT_TRUE(err.has_value()) << c.json;
        EXPECT_EQ(err->rfind(std::string("x.json: ") + c.where + ": expected ", 0), 0u) << *err;
        EXPECT_NE(err->find(c.expected), std::string::npos) << *err;
    }
}

TEST_F(SceneTest, SurvivorsMoveOverAndTheRestIsDestroyed) {
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    GameObject* root = engine->scene().find("Root");
    Ref<GameObject> kid(engine->scene().find("Root/Kid"));
    auto& keeper = engine->scene().createObject("Keeper");
    // The mark is set on one object only, so Root and Kid, which lie outside it, go with the old
    // scene.
    engine->scenes().dontDestroyOnLoad(keeper);
    Ref<GameObject> rootRef(root);
    engine->scenes().loadScene("B");
    engine->frame();
    EXPECT_EQ(engine->scenes().activeSceneName(), "B");
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(kid);
    // The address is compared, so the object itself has moved over and was not copied. The lookup
    // goes through the engine, not through the new scene.
    EXPECT_EQ(engine->find("Keeper"), &keeper);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndHoldsActivation) {
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    // Keeps Leaver quiet; otherwise its own request for B would change the scene while the
    // background load is being held.
    engine->scene().find("Root")->getComponent<Leaver>()->done = true;
    auto load = engine->scenes().loadSceneAsync("B");
    ASSERT_NE(load, nullptr);
    load->allowSceneActivation = false;
    // The file is read on a worker: give it real time.
    for (int i = 0; i < 5000 && load->progress() < 0.9f; ++i) {
        engine->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Progress stands still at 0.9 while activation is held, even when more frames run.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    engine->frame();
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine->scenes().activeSceneName(), "A");
    load->allowSceneActivation = true;
    // With the file already read, a single frame is enough to activate the scene.
    engine->frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine->scenes().activeSceneName(), "B");
}

TEST_F(SceneTest, ReloadAndBuildIndex) {
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    engine->scene().find("Root")->getComponent<Leaver>()->done = true;
    // Changes the live object only. A reload builds from the file again, so the value returns to
    // 7.
    engine->scene().find("Root/Kid")->getComponent<Probe>()->value = 99;
    engine->scenes().reloadCurrent();
    engine->frame();
    // Looked up anew, because the reload has replaced the objects and earlier pointers no longer
    // hold.
    EXPECT_EQ(engine->scene().find("Root/Kid")->getComponent<Probe>()->value, 7);
    // Chooses by build index; 1 is B in the index file.
    EXPECT_TRUE(engine->scenes().loadScene(1));
    engine->frame();
    EXPECT_EQ(engine->scenes().activeSceneName(), "B");
    EXPECT_EQ(engine->scenes().nameAt(2), "Broken");
    // An unknown name gives -1, which is not a valid index.
    EXPECT_EQ(engine->scenes().buildIndexOf("Nowhere"), -1);
}

}  // namespace

namespace {

TEST(SurvivorTest, ChildrenPutUnderASurvivorSurviveWithIt) {
    Engine engine;
    // A scene can come from a function as well as from a file, so this test needs no directory.
    engine.scenes().registerScene("One", [](Scene& s) { s.createObject("Thing"); });
    engine.scenes().registerScene("Two", [](Scene& s) { s.createObject("Other"); });
    ASSERT_TRUE(engine.scenes().loadNow("One"));
    auto& keeper = engine.scene().createObject("Keeper");
    engine.scenes().dontDestroyOnLoad(keeper);
    GameObject* thing = engine.scene().find("Thing");
    // Thing is not marked itself; it survives only through its place under the marked parent.
    thing->transform().setParent(&keeper.transform());
    ASSERT_TRUE(engine.scenes().loadNow("Two"));
    EXPECT_EQ(engine.find("Keeper/Thing"), thing);
    EXPECT_EQ(keeper.transform().child(0), &thing->transform());
}

}  // namespace

namespace {

// Counted over all objects, so the test sets it back to 0 before loading.
int gAwake = 0;

// Keeps its own object across scene loads as soon as it wakes, as the ad objects do.
class KeepsItself : public Component {
public:
    void awake() override { Engine::current().scenes().dontDestroyOnLoad(gameObject()); }
};

class CountsAwake : public Component {
public:
    void awake() override { ++gAwake; }
};

TEST(SurvivorTest, AnObjectKeptWhileItWakesDoesNotMakeTheNextOneMissItsWake) {
    Engine engine;
    // The order matters. Keeper leaves the scene while it wakes and takes Child with it. If waking
    // walked the object list by index, After would slip from place 3 to place 1 and be passed
    // over, leaving a count of 2.
    engine.scenes().registerScene("One", [](Scene& s) {
        s.createObject("Before").addComponent<CountsAwake>();
        auto& keeper = s.createObject("Keeper");
        keeper.addComponent<KeepsItself>();
        s.createObject("Child").transform().setParent(&keeper.transform());
        s.createObject("After").addComponent<CountsAwake>();
        s.createObject("Last").addComponent<CountsAwake>();
    });
    gAwake = 0;
    ASSERT_TRUE(engine.scenes().loadNow("One"));
    // Before, After and Last each wake once.
    EXPECT_EQ(gAwake, 3);
    EXPECT_NE(engine.find("Keeper/Child"), nullptr);
}

}  // namespace
