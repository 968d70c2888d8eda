#include <gtest/gtest.h>

#include <string>

#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "shop/Levels.h"
#include "support/SceneHarness.h"

namespace {

// A mission scene cut down to what the chooser sees: three vehicle bodies, all shown as the
// scene is saved, and the chooser made after them.
void buildMission(wf::Scene& s) {
    auto& a = s.createObject("Pickup");
    auto& b = s.createObject("Tractor");
    auto& c = s.createObject("Jeep");
    auto& chooser = s.createObject("Chooser");
    auto* levels = chooser.addComponent<Levels>();
    levels->players = {&a, &b, &c};
}

TEST(VehicleChooserTest, ShowsTheStoredVehicleAndHidesTheOthers) {
    struct Case {
        int stored;  // "v" as the garage left it (absent when -1)
        const char* shown;
        const char* line;
    } cases[] = {
        {-1, "Pickup", "Player_1 Selected....."},  // never chose: the first vehicle
        {0, "Pickup", "Player_1 Selected....."},
        {1, "Tractor", "Player_2 Selected....."},
        {2, "Jeep", "Player_3 Selected....."},
        // The garage sells six; the mission has three bodies to drive them with.
        {3, "Pickup", "Player_1 Selected....."},
        {4, "Tractor", "Player_2 Selected....."},
        {5, "Jeep", "Player_3 Selected....."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        wf::test::SceneHarness h;
        if (c.stored >= 0) h.store().setInt("v", c.stored);
        h.addScene("Mission", buildMission);
        ASSERT_TRUE(h.load("Mission"));
        for (const char* name : {"Pickup", "Tractor", "Jeep"})
            EXPECT_EQ(h.object(name)->activeSelf(), std::string(name) == c.shown) << name;
        EXPECT_EQ(h.get<Levels>("Chooser")->player.get(), h.object(c.shown));
        EXPECT_TRUE(h.log().contains(c.line));
        EXPECT_EQ(h.log().count("Player_1 Selected.....") +
                      h.log().count("Player_2 Selected.....") +
                      h.log().count("Player_3 Selected....."),
                  1);
    }
}

TEST(VehicleChooserTest, AHandEditedIndexStillDrivesAVehicle) {
    for (int stored : {-4, 6, 1000}) {
        SCOPED_TRACE(stored);
        wf::test::SceneHarness h;
        h.store().setInt("v", stored);
        h.addScene("Mission", buildMission);
        ASSERT_TRUE(h.load("Mission"));
        EXPECT_TRUE(h.object("Pickup")->activeSelf());
        EXPECT_FALSE(h.object("Tractor")->activeSelf());
        EXPECT_FALSE(h.object("Jeep")->activeSelf());
    }
}

}  // namespace
