// Physics components read from scene files, and a scene change keeping contacts working.
#include <memory>

#include "PhysicsFixture.h"
#include "platform/reflection/SceneLoader.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf::test {
namespace {

// Builds scenes from JSON text, swaps them into a running engine and checks that physics works on
// what was loaded. The loader hands back the scene together with an optional error, and the scene
// comes back even when building failed, so a test must look at the error before using it.
// Replacing the scene passes ownership to the engine, after which objects have to be looked up
// again in the new scene. Contacts are observed through the fixture's log, which outlives the
// scenes.
std::unique_ptr<Scene> load(Engine& engine, const char* json, std::optional<std::string>* error) {
    auto scene = std::make_unique<Scene>(engine, "Yard", 1);
    *error = SceneLoader::build(*scene, Json::parse(json), "yard.json", nullptr);
    return scene;
}

TEST_F(PhysicsTest, ReadsCollidersAndBodiesFromASceneFile) {
    // The JSON below names this test-only component, so its type must be registered before
    // loading.
    TypeRegistry::global().add<ContactRecorder>("ContactRecorder");
    const char* json = R"({"objects": [
        {"name": "Coin", "tag": "Dollar", "position": [0, 0, 3],
         "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]},
        {"name": "Cat", "layer": 8, "position": [0, 0, 0],
         "components": [
            {"type": "CapsuleCollider", "center": [0, 0.65, 0], "radius": 0.2, "height": 1.4,
             "direction": 1},
            {"type": "Rigidbody", "mass": 1, "drag": 0, "angularDrag": 0.05, "useGravity": false,
             "isKinematic": true, "collisionDetection": "Continuous",
             "constraints": ["FreezeRotationX", "FreezeRotationZ"]},
            {"type": "ContactRecorder"}]}]})";
    std::optional<std::string> error;
    auto yard = load(engine, json, &error);
    ASSERT_FALSE(error) << *error;
    engine.replaceScene(std::move(yard));

    GameObject* cat = scene().find("Cat");
    ASSERT_NE(cat, nullptr);
    auto* capsule = cat->getComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->center(), (Vec3{0, 0.65f, 0}));
    EXPECT_EQ(capsule->height(), 1.4f);
    auto* rb = cat->getComponent<Rigidbody>();
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->collisionDetection(), CollisionDetection::Continuous);
    // The list of names in the file ends up as one set of combined bits.
    EXPECT_EQ(rb->constraints().bits,
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);

    // The loaded scene is live for physics: casts find the capsule, contacts are reported.
    auto hits = Physics::raycastAll({0, 0.65f, -5}, {0, 0, 1}, 10);
    // Only the capsule is hit, at 5 - 0.2 = 4.8. The ray passes 0.65 above the coin's centre,
    // clear of its 0.5 radius.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 4.8f, 1e-3f);
    // The file cannot supply this pointer, and the recorder writes nothing while it is null.
    cat->getComponent<ContactRecorder>()->log = &log;
    cat->getComponent<ContactRecorder>()->withTag = true;
    cat->transform().setPosition({0, 0, 3});
    fixedSteps(1);
    // One line only, since the coin carries no recorder.
    EXPECT_EQ(takeLog(), std::vector<std::string>{"Cat enter Coin#Dollar"});
}

// Contacts open when the scene goes are dropped without telling the dying scene anything, and
// contacts in the next scene start afresh.
TEST_F(PhysicsTest, SceneChangeDropsOpenContactsQuietly) {
    ballInsideGate();
    ASSERT_EQ(physics().openContactCount(), 1u);
    // Throws away the two enter reports, so that whatever is logged later comes from the scene
    // change.
    takeLog();

    std::optional<std::string> error;
    auto next = load(engine, R"({"objects": [
        {"name": "Coin", "components": [{"type": "SphereCollider", "isTrigger": true}]},
        {"name": "Cat", "components": [{"type": "SphereCollider"}]}]})",
                     &error);
    ASSERT_FALSE(error) << *error;
    engine.replaceScene(std::move(next));
    // Checked before any step, so an exit sent to the old recorders during the swap would be
    // caught here.
    EXPECT_EQ(takeLog(), std::vector<std::string>{});
    fixedSteps(1);
    // Neither new object has a position in the file, so they overlap from the start and open one
    // contact. A leftover from the old scene would make it two.
    EXPECT_EQ(physics().openContactCount(), 1u) << "the coin and the cat, nothing older";
}

TEST_F(PhysicsTest, RejectsUnknownConstraintNamesWithThePlace) {
    const char* json = R"({"objects": [{"name": "Cat", "components": [
        {"type": "Rigidbody", "constraints": ["FreezeRotationQ"]}]}]})";
    std::optional<std::string> error;
    // The returned scene is dropped, as only the error matters here.
    load(engine, json, &error);
    ASSERT_TRUE(error);
    // Searching backwards from position 0 makes this a prefix test: the file and the path to the
    // bad value are fixed, the rest of the message is free to change.
    EXPECT_EQ(error->rfind("yard.json: /objects/0/components/0/constraints: expected ", 0), 0u)
        << *error;
}

}  // namespace
}  // namespace wf::test
