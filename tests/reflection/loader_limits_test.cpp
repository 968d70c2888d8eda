/*
 * Pushes the scene loader to its limits and one step past them, and checks that it loads the input
 * or refuses it with a readable message. Most tests hand parsed JSON straight to the build step;
 * the file test stops at the reader, and the depth test also runs a loaded chain through the scene
 * manager. A build returns an empty optional on success and the message otherwise, so a true value
 * means refusal. Types are registered, and template files written, before a build names them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/OpBinding.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/SceneLoader.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/setup/PlatformTypes.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

using namespace wf;

namespace {

// One field of each kind that has a range: an int, a 64-bit integer, an enum, and a list of calls
// whose argument goes to an int parameter.
class Meter : public Component {
public:
    int small = 0;
    long long big = 0;
    TextAlignment align = TextAlignment::UpperLeft;
    std::vector<OpBinding> calls;
    void set(int v) { small = v; }
    static void describe(TypeBuilder<Meter>& t) {
        t.field("small", &Meter::small).field("big", &Meter::big).field("align", &Meter::align);
        t.field("calls", &Meter::calls).op("set", &Meter::set);
    }
};

// The fixed name x.json becomes the start of the messages. Null resources are enough because these
// inputs place no templates.
std::optional<std::string> buildText(Scene& scene, const std::string& text) {
    return SceneLoader::build(scene, Json::parse(text), "x.json", nullptr);
}

// Numbers that do not fit the field are refused with the field's path, never wrapped.
TEST(LoaderLimits, IntegersOutsideTheFieldsRangeAreRefusedWithThePath) {
    registerPlatformTypes();
    TypeRegistry::global().add<Meter>("Meter");
    // The object has to be called m: the call case targets that name and the last check looks it
    // up.
    auto meter = [](const std::string& field) {
        return R"({"objects": [{"name": "m", "components": [{"type": "Meter", )" + field + "}]}]}";
    };
    // Several values are picked so that cutting them to 32 bits would give something acceptable.
    // 4294967297 is 2^32 + 1 and would become layer 1, as would -4294967295; 4294967298 would
    // become constraint bits 2, which the next case accepts. Only a check on the full value
    // refuses them.
    struct Case {
        std::string text;
        // Matched as a substring, so a case may leave out the file name or the end of the message.
        const char* error;  // null: loads
    } cases[] = {
        {R"({"objects": [{"name": "a", "layer": 4294967297}]})",
         "x.json: /objects/0/layer: expected an integer layer 0..31"},
        {R"({"objects": [{"name": "a", "layer": -4294967295}]})",
         "x.json: /objects/0/layer: expected an integer layer 0..31"},
        {R"({"objects": [{"name": "a", "layer": 31}]})", nullptr},
        {meter(R"("small": 9223372036854775807)"),
         "x.json: /objects/0/components/0/small: expected an integer from -2147483648 to "
         "2147483647"},
        {meter(R"("small": 18446744073709551615)"),
         "/objects/0/components/0/small: expected an integer from"},
        {meter(R"("small": 2147483648)"),
         "/objects/0/components/0/small: expected an integer from"},
        {meter(R"("small": -2147483649)"),
         "/objects/0/components/0/small: expected an integer from"},
        {meter(R"("small": -2147483648)"), nullptr},
        {meter(R"("small": 2147483647)"), nullptr},
        {meter(R"("big": 9223372036854775808)"),
         "/objects/0/components/0/big: expected an integer from -9223372036854775808 to "
         "9223372036854775807"},
        {meter(R"("big": -9223372036854775808)"), nullptr},
        {meter(R"("align": 4294967296)"),
         "/objects/0/components/0/align: expected an integer from"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Rigidbody", "constraints": 4294967298}]}]})",
         "/objects/0/components/0/constraints: expected constraint bits from 0 to 4294967295 or a "
         "list of names"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Rigidbody", "constraints": 2}]}]})",
         nullptr},
        {meter(
             R"("calls": [{"target": "m", "component": "Meter", "op": "set", "arg": 4294967297}])"),
         "/objects/0/components/0/calls: expected item 0: \"arg\" to be an integer from "
         "-2147483648"},
    };
    for (const Case& c : cases) {
        Engine engine;
        Scene scene(engine, "X", 0);
        auto error = buildText(scene, c.text);
        if (!c.error) {
            EXPECT_FALSE(error) << *error;
            continue;
        }
        ASSERT_TRUE(error) << c.text;
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    }
    Engine engine;
    Scene scene(engine, "X", 0);
    // The table only shows that the extremes are accepted; this build reads them back to show that
    // they are stored unchanged.
    ASSERT_FALSE(buildText(scene, meter(R"("small": -2147483648, "big": 9223372036854775807)")));
    auto* m = scene.findByPath("m")->getComponent<Meter>();
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(m->small, -2147483647 - 1);
    EXPECT_EQ(m->big, 9223372036854775807LL);
}

// What the reader refuses before parsing: text after a NUL byte, files that are too large,
// and things that are not regular files.
TEST(LoaderLimits, FilesTheReaderRefuses) {
    test::TempDir dir;
    // These 15 bytes are a complete scene, so a reader that stopped at the NUL would accept the
    // file. The NUL lands at offset 15, counted from zero, as the expected message says.
    std::string withNul = R"({"objects": []})";
    withNul += '\0';
    withNul += R"({"objects": [{"name": 1}]})";
    auto nul = dir.write("Nul.json", withNul);
    auto huge = dir.write("Huge.json", "{}");
    std::filesystem::resize_file(huge, kMaxJsonFileBytes + 1);  // sparse: nothing is written
    // In UTF-8 the byte 0xE9 opens a three-byte sequence, which the closing quote cannot continue.
    auto badUtf8 = dir.write("Latin1.json", "{\"objects\": [{\"name\": \"Caf\xe9\"}]}");
    // 0xC0 0xAF spells a slash in two bytes, and UTF-8 forbids forms longer than needed.
    auto overlong = dir.write("Overlong.json", "{\"objects\": [{\"name\": \"\xc0\xaf\"}]}");
    std::filesystem::create_directory(dir / "Folder.json");
    // /dev/zero has no end, so it has to be refused for what it is and not by reading it.
    struct Case {
        std::filesystem::path file;
        std::string error;
    } cases[] = {
        {nul, nul.string() + ": not valid JSON (a NUL byte at byte 15)"},
        {badUtf8, badUtf8.string() + ": not valid JSON ("},
        {overlong, overlong.string() + ": not valid JSON ("},
        {huge, huge.string() + ": is larger than 67108864 bytes (67108865)"},
        {dir / "Folder.json", (dir / "Folder.json").string() + ": is not a regular file"},
        {"/dev/zero", "/dev/zero: is not a regular file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SceneLoader::readFile(c.file, error)) << c.file;
        // An expected text that ends in an opening bracket is compared as a prefix, because
        // details of the parse error follow it. The others must match in full.
        if (c.error.back() == '(')
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        else
            EXPECT_EQ(error, c.error);
    }
    // Resources go through the same reader: a template with a NUL byte is not loaded.
    dir.write("Resources/Prefabs/Nul.prefab.json", withNul);
    Resources resources(dir / "Resources");
    EXPECT_EQ(resources.load<Template>("Prefabs/Nul"), nullptr);
}

// {"objects": [{"name": "n", "children": [ ... ]}]} with `levels` objects in one chain.
std::string chain(size_t levels) {
    // The count includes the leaf, so chain(3) writes two objects named n around it. A count of 0
    // gives the same text as 1.
    std::string s = "{\"objects\": [";
    for (size_t i = 1; i < levels; ++i) s += "{\"name\": \"n\", \"children\": [";
    s += "{\"name\": \"leaf\"}";
    for (size_t i = 1; i < levels; ++i) s += "]}";
    return s + "]}";
}

// A long chain loads, runs and unloads through the scene manager; one level more than the
// bound is refused with a message of readable length.
TEST(LoaderLimits, DeepChainsLoadUpToTheBound) {
    test::TempDir dir;
    dir.write("scenes/index.json", R"({"scenes": ["Deep", "Empty"]})");
    dir.write("scenes/Deep.json", chain(20000));
    dir.write("scenes/Empty.json", R"({"objects": []})");
    Engine::Config config;
    config.assetsDir = dir.path();
    Engine engine(config);
    ASSERT_TRUE(engine.scenes().loadNow("Deep"));
    engine.frame();
    GameObject* leaf = engine.find("leaf");
    ASSERT_NE(leaf, nullptr);
    // Starts at 1 for the leaf itself and climbs to the root, whose parent is null, so a dropped
    // level would show.
    size_t levels = 1;
    for (Transform* t = leaf->transform().parent(); t; t = t->parent()) ++levels;
    EXPECT_EQ(levels, 20000u);
    ASSERT_TRUE(engine.scenes().loadNow("Empty"));

    Scene scene(engine, "X", 0);
    auto error = buildText(scene, chain(SceneLoader::kMaxDepth + 1));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("expected objects nested at most 32768 levels deep"), std::string::npos)
        << *error;
    EXPECT_EQ(error->rfind("x.json: /objects/0/children/0/children/0", 0), 0u) << *error;
    // Each level adds the 11 characters of /children/0, about 360000 in full at this depth, so the
    // message has to shorten the path.
    EXPECT_LT(error->size(), 400u);
    // Exactly kMaxDepth levels load, so the bound is inclusive.
    Scene fits(engine, "Y", 0);
    EXPECT_FALSE(buildText(fits, chain(SceneLoader::kMaxDepth)));
}

// Edits inside edits recurse; they are bounded too.
TEST(LoaderLimits, NestedEditsAreBounded) {
    test::TempDir dir;
    dir.write("Resources/Prefabs/Box.prefab.json", R"({"object": {"name": "Box"}})");
    Resources resources(dir / "Resources");
    std::string overrides = "{\"name\": \"x\"}";
    std::string added = "{\"template\": \"Prefabs/Box\"}";
    // Each pass wraps the previous text once more, which takes both strings well past 64. The
    // first edits the same object again through the path ".", the second adds a Box as a child of
    // another Box.
    for (int i = 0; i < 100; ++i) {
        overrides = "{\"overrides\": {\".\": " + overrides + "}}";
        added = "{\"template\": \"Prefabs/Box\", \"children\": [" + added + "]}";
    }
    for (const std::string& object :
         {"{\"template\": \"Prefabs/Box\", \"overrides\": {\".\": " + overrides + "}}", added}) {
        Engine engine;
        Scene scene(engine, "X", 0);
        auto error = SceneLoader::build(scene, Json::parse("{\"objects\": [" + object + "]}"),
                                        "x.json", &resources);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("nested at most 64 deep"), std::string::npos) << *error;
    }
}

// Templates that each place another one many times multiply: the build stops at the object
// bound instead of filling memory, and a tree just under the bound loads.
TEST(LoaderLimits, TemplatesThatMultiplyStopAtTheObjectBound) {
    test::TempDir dir;
    dir.write("Resources/Prefabs/T0.prefab.json", R"({"object": {"name": "t0"}})");
    // Each template is one root over eight copies of the one before, so its size is 1 + 8 times
    // the previous size: 1, 9, 73, 585, 4681, 37449, 299593 for T0 to T6.
    for (int k = 1; k <= 6; ++k) {
        std::string children;
        for (int i = 0; i < 8; ++i)
            children += std::string(i ? ", " : "") + "{\"template\": \"Prefabs/T" +
                        std::to_string(k - 1) + "\"}";
        dir.write("Resources/Prefabs/T" + std::to_string(k) + ".prefab.json",
                  "{\"object\": {\"name\": \"t" + std::to_string(k) + "\", \"children\": [" +
                      children + "]}}");
    }
    Resources resources(dir / "Resources");
    Engine engine;
    Scene fits(engine, "Fits", 0);  // 8^5 leaves and their parents: 37449 objects
    auto error = SceneLoader::build(
        fits, Json::parse(R"({"objects": [{"template": "Prefabs/T5"}]})"), "x.json", &resources);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(fits.objects().size(), 37449u);
    // The T6 file itself places only eight templates, so the count has to run across nested
    // templates to catch this.
    Scene tooMany(engine, "TooMany", 0);  // 299593 objects
    error = SceneLoader::build(tooMany, Json::parse(R"({"objects": [{"template": "Prefabs/T6"}]})"),
                               "x.json", &resources);
    ASSERT_TRUE(error);
    EXPECT_NE(
        error->find(
            "expected at most 262144 objects built from one file and the templates it places"),
        std::string::npos)
        << *error;
    EXPECT_NE(error->find("template 'Prefabs/T6' placed at x.json: /objects/0"), std::string::npos)
        << *error;
    EXPECT_LT(error->size(), 600u) << *error;
}

}  // namespace
