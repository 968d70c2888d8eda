// The fight as a player reads it: names over the cats, on the bars and on the buttons.
#include <gtest/gtest.h>

#include <string>

#include "core/CountryTable.h"
#include "platform/ui/Text.h"
#include "screen/ScreenFixture.h"

namespace wf::test {
namespace {

struct FightScreenTest : ScreenFixture {
    SceneRenderer& wide = screen(1280, 720);
};

std::string caption(GameObject* fighter) {
    Transform* t = fighter ? fighter->transform().find("HealthBar/Frame/Name") : nullptr;
    auto* text = t ? t->gameObject().getComponent<Text>() : nullptr;
    return text ? text->text : "(no caption)";
}

// Standing nose to nose, the two names would print into each other unless one moves aside.
TEST_F(FightScreenTest, EveryRivalsNameStaysClearOfTheFighters) {
    for (const char* scene : {"Gameplayfighting", "Gameplayfighting1"}) {
        for (const Country* c : CountryTable::bySlotOrder()) {
            std::string key(c->opponentKey), name(c->displayName);
            SCOPED_TRACE(std::string(scene) + " against " + key);
            game.store().setString(key, key);  // the cat met on the farm
            ASSERT_TRUE(game.load(scene));
            game.store().setString(key, "null");  // met and left
            game.frames(2);
            GameObject* rival = game.object("Opponents/" + key + "/EnemyRooster");
            GameObject* player = game.object("PlayerCat");
            ASSERT_TRUE(rival && player);
            rival->transform().setPosition(player->transform().position() + Vec3{0.5f, 0, 0});
            draw(wide);

            const auto& labels = wide.placedLabels();
            ASSERT_EQ(labels.size(), 2u);
            EXPECT_EQ(labels[0].text, "You");
            EXPECT_EQ(labels[1].text, name);
            const auto &a = labels[0], &b = labels[1];
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << a.text << " and " << b.text << " overprint";

            EXPECT_EQ(caption(rival), name);
            EXPECT_EQ(caption(player), "You");
            auto* button = game.get<Text>("Canvas/Rivals/" + key + "/Label");
            ASSERT_TRUE(button);
            EXPECT_EQ(button->text, name);
        }
    }
}

}  // namespace
}  // namespace wf::test
