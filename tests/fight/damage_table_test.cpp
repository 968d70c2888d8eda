#include <gtest/gtest.h>

#include "core/HealthBar.h"
#include "fight/DamageTable.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Image.h"

namespace {

// Blows from a full bar until it reads empty, taking them as the fighters do.
int blowsToEmpty(float damage) {
    wf::Image bar;
    int blows = 0;
    while (bar.fillAmount() > 0 && blows < 1000) {
        HealthBar::damage(bar, damage);
        ++blows;
    }
    return blows;
}

// Worked out separately in single precision: where N blows of 1/N leave a sliver above 0,
// one more is needed.
struct Row {
    int level;
    int toEmptyPlayer;
    int toEmptyOpponent;
};
constexpr Row kRows[] = {
    {3, 8, 10},   {4, 14, 16},   {5, 18, 36},   {6, 24, 46},   {7, 28, 46},
    {8, 34, 51},  {9, 38, 70},   {10, 46, 70},  {11, 56, 90},  {12, 66, 90},
    {13, 70, 96}, {14, 76, 101}, {15, 86, 111}, {16, 86, 121}, {17, 96, 130},
};

TEST(DamageTable, BlowsToAnEmptyBarByLevel) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(blowsToEmpty(DamageTable::toPlayer(r.level)), r.toEmptyPlayer);
        EXPECT_EQ(blowsToEmpty(DamageTable::toOpponent(r.level)), r.toEmptyOpponent);
    }
}

// Mission 18 repeats with a fight, and a fight that deals nothing never ends.
TEST(DamageTable, LevelsOutsideTheTableFightAsItsNearerEnd) {
    struct Case {
        int level;
        int asLevel;
    } cases[] = {{-1, 3}, {0, 3}, {1, 3}, {2, 3}, {18, 17}, {19, 17}, {1000, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(DamageTable::toPlayer(c.level), DamageTable::toPlayer(c.asLevel));
        EXPECT_EQ(DamageTable::toOpponent(c.level), DamageTable::toOpponent(c.asLevel));
        EXPECT_GT(DamageTable::toOpponent(c.level), 0.0f);
    }
}

TEST(HealthBar, IsTheImageThreeFirstChildrenDown) {
    // A bar on the second child of a level must not be taken for the health bar.
    wf::Engine engine;
    wf::Scene scene(engine, "Bars", 0);
    auto& fighter = scene.createObject("Fighter");
    auto& holder = scene.createObject("Holder", &fighter.transform());
    scene.createObject("Body", &fighter.transform());
    auto& frame = scene.createObject("Frame", &holder.transform());
    auto& decoy = scene.createObject("Decoy", &holder.transform());
    decoy.addComponent<wf::Image>();
    EXPECT_EQ(HealthBar::of(fighter), nullptr) << "frame has no child yet";
    auto& bar = scene.createObject("Bar", &frame.transform());
    auto* image = bar.addComponent<wf::Image>();
    EXPECT_EQ(HealthBar::of(fighter), image);
}

}  // namespace
