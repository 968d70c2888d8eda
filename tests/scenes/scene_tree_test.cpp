#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/SceneDump.h"
#include "platform/reflection/SceneLoader.h"
#include "support/SceneHarness.h"

// The shipped scenes must build exactly the objects and field values recorded in
// tests/scenes/golden/<Scene>.tree.json, whatever templates and variants their files use.
// After an intended change of scene content, rewrite the records with
//   WF_UPDATE_GOLDEN=1 build/debug/tests/test_scenes --gtest_filter='*ShippedSceneTree*'
// and review the difference in the records before committing it.
namespace {

const std::filesystem::path kGoldenDir = std::filesystem::path(__FILE__).parent_path() / "golden";

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The first line where two texts part, with a little of each side.
std::string firstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int line = 1;; ++line) {
        bool moreA = static_cast<bool>(std::getline(a, la));
        bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) return "no difference";
        if (!moreA || !moreB || la != lb)
            return "line " + std::to_string(line) + ": recorded '" + (moreA ? la : "<end>") +
                   "', built '" + (moreB ? lb : "<end>") + "'";
    }
}

class ShippedSceneTree : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSceneTree, BuildsTheRecordedObjectsAndFields) {
    wf::test::SceneHarness h;
    const std::string name = GetParam();
    auto file = h.engine().config().assetsDir / "scenes" / (name + ".json");
    std::string error;
    auto json = wf::SceneLoader::readFile(file, error);
    ASSERT_TRUE(json) << error;
    // Built but never activated: the record is what the files say, before any hook runs.
    wf::Scene scene(h.engine(), name, 0);
    auto failure = wf::SceneLoader::build(scene, *json, file.string(), &h.engine().resources());
    ASSERT_FALSE(failure) << *failure;
    std::string built = wf::SceneDump::tree(scene).dump(1) + "\n";

    auto golden = kGoldenDir / (name + ".tree.json");
    if (const char* update = std::getenv("WF_UPDATE_GOLDEN");
        update && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << built;
        GTEST_SKIP() << "rewrote " << golden;
    }
    ASSERT_TRUE(std::filesystem::exists(golden))
        << golden << " is missing; see the top of " << __FILE__;
    std::string recorded = readText(golden);
    EXPECT_TRUE(recorded == built) << name << " no longer builds what " << golden << " records; "
                                   << firstDifference(recorded, built);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedSceneTree,
                         ::testing::Values("Gameplayfighting", "Gameplayfighting1", "GameOver",
                                           "Boot", "StartScene", "MainMenu", "CharacterSelection",
                                           "PlayerSelection", "Garage", "LevelSelection",
                                           "Gameplay"));

}  // namespace
