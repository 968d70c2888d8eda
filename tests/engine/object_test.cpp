/*
 * Checks transforms and their hierarchy, object lookup, instantiating templates, the random source
 * and resource reading. Tests that need objects build their own Engine, but Random and
 * TypeRegistry are shared by the process, so a test seeds or registers what it relies on first.
 * For templates the path under test runs from JSON to objects, then to their fields and
 * references, and only then to awake; Coin notes what it finds in awake so that this order can be
 * checked afterwards. Pictures are read straight through their traits from temporary files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/Template.h"
#include "platform/reflection/TypeRegistry.h"
#include "support/LogMatchers.h"

using ::testing::HasSubstr;
using wf::test::HasLine;

using namespace wf;

namespace {

// Compares axis by axis with an absolute tolerance, since turning and scaling in floats does not
// give exact values back.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, ReparentingKeepsTheWorldPose) {
    Engine engine;
    auto& parent = engine.scene().createObject("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quat::euler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = engine.scene().createObject("C");
    child.transform().setPosition({10, 0, 5});
    // The local pose is recomputed so that the world pose stays. The offset from the parent is (0,
    // 0, 5); undoing the 90 degree turn about y gives (-5, 0, 0), and dividing by the scale of 2
    // gives (-2.5, 0, 0). The local scale has to become 0.5 for the world scale to remain 1.
    child.transform().setParent(&parent.transform());
    expectNear(child.transform().position(), {10, 0, 5});
    expectNear(child.transform().localPosition(), {-2.5f, 0, 0});  // 5 along +z is -x in the parent
    expectNear(child.transform().lossyScale(), {1, 1, 1});
    // Detaching follows the same rule: the local values become the world values again.
    child.transform().setParent(nullptr);
    expectNear(child.transform().position(), {10, 0, 5});

    // Moving the parent carries the child.
    child.transform().setParent(&parent.transform());
    // The child moves by 3 and not by 6, because the parent's scale does not apply to the parent's
    // own shift. The turn about y leaves the y axis alone.
    parent.transform().translate({0, 3, 0});
    expectNear(child.transform().position(), {10, 3, 5});
}

TEST(TransformTest, ChildrenByIndexAndName) {
    Engine engine;
    auto& root = engine.scene().createObject("Root");
    auto& a = engine.scene().createObject("a", &root.transform());
    auto& b = engine.scene().createObject("b", &root.transform());
    // Sits under b, one level further down, so it takes no index among the children of root.
    engine.scene().createObject("deep", &b.transform());
    EXPECT_EQ(root.transform().child(0), &a.transform());
    EXPECT_EQ(root.transform().child(1), &b.transform());
    // An index past the end gives null.
    EXPECT_EQ(root.transform().child(2), nullptr);
    // The path starts below root and does not name root itself.
    EXPECT_EQ(root.transform().find("b/deep")->gameObject().name(), "deep");
    // Moves b to the front, which pushes a to index 1.
    b.transform().setSiblingIndex(0);
    EXPECT_EQ(root.transform().child(0), &b.transform());
    // A transform cannot be put under its own child.
    root.transform().setParent(&b.transform());
    // The request is refused as a whole, so root stays at the top level.
    EXPECT_EQ(root.transform().parent(), nullptr);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    // The angles lie in the form eulerAngles() gives back: 270 and 300 return as they are, not as
    // -90 and -60. The x values keep away from 90, where several sets of angles describe one
    // rotation. The tolerance is wider than for positions because the values are degrees.
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{45, 0, 300}}) {
        Vec3 back = Quat::euler(e).eulerAngles();
        expectNear(back, e, 1e-2f);
    }
}

TEST(FindTest, ByNameTagAndTypeSeeActiveObjectsOnly) {
    Engine engine;
    Scene& s = engine.scene();
    // Made first and given the same name and tag as the active object, so a lookup that ignored
    // the active flag would meet this one first.
    auto& sleeping = s.createObject("EnemyRooster");
    sleeping.setTag("Enemy");
    sleeping.setActive(false);
    auto& awake = s.createObject("EnemyRooster");
    awake.setTag("Enemy");
    awake.addComponent<Component>();
    EXPECT_EQ(s.find("EnemyRooster"), &awake);
    EXPECT_EQ(s.findWithTag("Enemy"), &awake);
    EXPECT_EQ(s.findAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(s.findObjectsOfType<Component>().size(), 1u);
    // The sleeping object carries no component, so the count is 1 with either argument. The count
    // also shows that transforms are not among the results.
    EXPECT_EQ(s.findObjectsOfType<Component>(true).size(), 1u);
    awake.setActive(false);
    EXPECT_EQ(s.find("EnemyRooster"), nullptr);
}

// Keeps what awake saw, because a check made after instantiate() could not tell whether a value
// was there before the hook or was set later.
class Coin : public Component {
public:
    int value = 1;
    Ref<GameObject> sparkle;
    bool sawSparkleOnAwake = false;
    Vec3 positionOnAwake;
    void awake() override {
        sawSparkleOnAwake = static_cast<bool>(sparkle);
        positionOnAwake = transform().position();
    }
    // Only these two fields can be given in JSON; the two records of awake stay out of it.
    static void describe(TypeBuilder<Coin>& t) {
        t.field("value", &Coin::value).field("sparkle", &Coin::sparkle);
    }
};

TEST(TemplateTest, CopiesAreCompleteBeforeTheirHooksRun) {
    TypeRegistry::global().add<Coin>("Coin");
    Engine engine;
    Template tpl;
    tpl.name = "Coin";
    tpl.file = "Coin.prefab.json";
    // The reference names a child that stands later in the same text, so it can be resolved only
    // once the whole tree has been built.
    tpl.object = Json::parse(
        R"({"name": "Coin", "components": [{"type": "Coin", "value": 5, "sparkle": {"ref": "Sparkle"}}],
                                 "children": [{"name": "Sparkle"}]})");
    // The position has to be in place before awake runs, as positionOnAwake is compared with it
    // below.
    GameObject* a = engine.scene().instantiate(tpl, Vec3{1, 2, 3}, Quat::identity());
    GameObject* b = engine.scene().instantiate(tpl);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto* ca = a->getComponent<Coin>();
    EXPECT_EQ(ca->value, 5);
    EXPECT_TRUE(ca->sawSparkleOnAwake);
    EXPECT_EQ(ca->positionOnAwake, (Vec3{1, 2, 3}));
    EXPECT_EQ(ca->sparkle.get(), &a->transform().child(0)->gameObject())
        << "references stay inside the copy";
    // Both copies hold a child named Sparkle, so a search by name through the whole scene could
    // return the wrong one.
    EXPECT_EQ(b->getComponent<Coin>()->sparkle.get(), &b->transform().child(0)->gameObject());

    LogCapture log;
    // Changes the template in place; the two copies made earlier are not touched.
    tpl.object["components"][0]["sparkle"] = Json{{"ref", "Nowhere"}};
    size_t before = engine.scene().objects().size();
    EXPECT_EQ(engine.scene().instantiate(tpl), nullptr);
    EXPECT_EQ(engine.scene().objects().size(), before) << "a failed copy leaves nothing behind";
    EXPECT_THAT(log, HasLine(HasSubstr("Nowhere")));
}

TEST(RandomTest, RangesAndSeeding) {
    Random::seed(42);
    // The upper end of an integer range is left out, so range(3, 7) gives 3, 4, 5 or 6 and the set
    // must end with 4 entries. With 2000 draws a missing value is practically impossible, and the
    // fixed seed makes the run repeatable.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
        float f = Random::value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::range(5, 5), 5) << "an empty range gives its start";
    Random::seed(7);
    float a = Random::value();
    int b = Random::range(0, 1000);
    // The draws after this follow the same order as after the first seeding; a different order of
    // calls would not have to give equal results.
    Random::seed(7);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::range(0, 1000), b);
}

TEST(RandomTest, AStateTakenUpAgainRepeatsTheSequenceFromThere) {
    Random::seed(3);
    // One draw moves the generator on, so the mark is taken in the middle of a sequence and not
    // right at the seed.
    Random::value();
    const std::string mark = Random::state();
    // Draws inside braces are evaluated from left to right, so both lists hold their values in the
    // order drawn.
    std::vector<float> first{Random::value(), Random::value(), Random::value()};
    EXPECT_TRUE(Random::setState(mark));
    EXPECT_EQ((std::vector<float>{Random::value(), Random::value(), Random::value()}), first);
    const std::string here = Random::state();
    EXPECT_FALSE(Random::setState("not a state"));
    EXPECT_EQ(Random::state(), here) << "a text that does not read moves nothing";
}

}  // namespace

namespace {

TEST(ResourcesTest, CachedByPathAndWrittenBackByTheSamePath) {
    Engine engine;
    // Relies on a material of this path among the resources a default Engine reads. The path has
    // no file extension, and its last part becomes the name.
    auto a = engine.resources().load<Material>("Materials/Pakistan");
    ASSERT_NE(a, nullptr);
    // Compares the pointers, so a second copy with equal contents would fail.
    EXPECT_EQ(a, engine.resources().load<Material>("Materials/Pakistan")) << "one copy per path";
    EXPECT_EQ(a->name, "Pakistan");
    // A resource is written as its full load path, not as its contents; the name alone would not
    // be enough to load it again.
    EXPECT_EQ(FieldCodec<std::shared_ptr<Material>>::write(a), Json("Materials/Pakistan"));
    LogCapture log;
    EXPECT_EQ(engine.resources().load<Material>("Materials/Nowhere"), nullptr);
    EXPECT_EQ(engine.resources().load<Material>("../assets/Resources/Materials/Pakistan"), nullptr)
        << "paths never climb out of the resources folder";
    EXPECT_EQ(log.countLevel(LogLevel::Error), 0) << "a missing resource is not an error by itself";
}

// A picture file: its marks as written, or the first fault named by its place in the file.
TEST(ResourcesTest, PicturesReadTheirMarksAndNameTheirFaults) {
    struct Case {
        const char* text;
        const char* error;  // empty when it reads
    };
    // Only the first case reads and reaches the checks of the marks below. The others name the
    // place by keys and indices counted from 0: a bad shape in the second mark is reported at
    // /marks/1/shape.
    const Case cases[] = {
        {R"({"marks": [{"color": [1, 0, 0]},
                       {"shape": "disc", "at": [0.2, 0.7], "size": [0.1, 0.3],
                        "color": [0, 1, 0, 0.5]}]})",
         ""},
        {R"({"marks": {}})", "/marks: expected a list of marks"},
        {R"([])", "/marks: expected a list of marks"},
        {R"({"marks": [{"color": [1, 0, 0]}, {"shape": "star", "color": [1, 1, 1]}]})",
         "/marks/1/shape: expected \"rect\" or \"disc\""},
        {R"({"marks": [{"at": [0.5], "color": [1, 1, 1]}]})", "/marks/0/at: expected [u, v]"},
        {R"({"marks": [{"size": "big", "color": [1, 1, 1]}]})",
         "/marks/0/size: expected [width, height]"},
        {R"({"marks": [{"at": [0.5, 0.5]}]})",
         "/marks/0/color: expected [r, g, b] or [r, g, b, a]"},
        {R"({"marks": [7]})", "/marks/0: expected an object"},
    };
    auto dir = std::filesystem::temp_directory_path() / "wf_picture_test";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto file = dir / "p.picture.json";
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // it is read. Each case overwrites the same file.
        std::ofstream(file) << c.text;
        std::string error;
        auto p = ResourceTraits<Picture>::read(file, "p", error);
        EXPECT_EQ(error, c.error);
        // A picture comes back exactly when no error is expected, never together with one.
        EXPECT_EQ(p != nullptr, std::string(c.error).empty());
        if (!p) continue;
        // Has to stop the test on failure, because the lines below index both marks.
        ASSERT_EQ(p->marks.size(), 2u);
        EXPECT_FALSE(p->marks[0].disc);
        EXPECT_EQ(p->marks[0].at.x, 0.5f) << "centred unless told";
        EXPECT_EQ(p->marks[0].size.y, 1.0f) << "the whole face unless told";
        EXPECT_EQ(p->marks[0].color.a, 1.0f);
        EXPECT_TRUE(p->marks[1].disc);
        EXPECT_EQ(p->marks[1].at.y, 0.7f);
        EXPECT_EQ(p->marks[1].color.a, 0.5f);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
