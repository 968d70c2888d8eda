// The fight as a player reads it: names over the cats, on the bars and on the buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/CountryTable.h"
#include "core/StaticVariables.h"
#include "fight/EnemyNewAI.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Figure.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/window/CameraView.h"
#include "screen/ScreenFixture.h"

namespace wf::test {
namespace {

struct FightScreenTest : ScreenFixture {
    // Level 3, so that blows take health.
    void SetUp() override {
        ScreenFixture::SetUp();
        StaticVariables::LevelCounter = 3;
        StaticVariables::enemy1attack = false;
    }
    void TearDown() override { StaticVariables::LevelCounter = 1; }

    SceneRenderer& wide = screen(1280, 720);

    // The pixels of a world box's screen rectangle (as the main camera sees it), row by row.
    struct Region {
        int x0, y0, x1, y1;
    };
    Region region(Vec3 lo, Vec3 hi) {
        auto* cam = game.get<Camera>("Main Camera");
        CameraView view(*cam, 1280, 720);
        Vec2 a = view.toScreen(view.toView(lo)), b = view.toScreen(view.toView(hi));
        return {static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
                static_cast<int>(std::max(a.x, b.x)), static_cast<int>(std::max(a.y, b.y))};
    }
    std::vector<std::uint32_t> grab(const Region& r) {
        std::vector<std::uint32_t> out;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) out.push_back(at(x, y));
        return out;
    }
    static int channel(std::uint32_t p, int shift) { return (p >> shift) & 0xff; }
    // Share of pixels whose colour moved by more than a faint shading change.
    static float changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            int d = 0;
            for (int s : {0, 8, 16}) d += std::abs(channel(a[i], s) - channel(b[i], s));
            if (d > 60) ++n;
        }
        return a.empty() ? 0 : static_cast<float>(n) / static_cast<float>(a.size());
    }
    // Pale pixels: the flash turns fur of any colour toward white.
    static int whiteish(const std::vector<std::uint32_t>& px) {
        int n = 0;
        for (auto p : px)
            if (channel(p, 0) > 170 && channel(p, 8) > 170 && channel(p, 16) > 170) ++n;
        return n;
    }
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
            // Overlapping, and side by side as they stand in a fight.
            for (float apartBy : {0.5f, 1.3f}) {
                rival->transform().setPosition(player->transform().position() +
                                               Vec3{apartBy, 0, 0});
                draw(wide);
                const auto& labels = wide.placedLabels();
                ASSERT_EQ(labels.size(), 2u);
                EXPECT_EQ(labels[0].text, "You");
                EXPECT_EQ(labels[1].text, name);
                const auto &a = labels[0], &b = labels[1];
                // Apart by at least a space sideways, or one above the other.
                float space = 0.3f * a.height;
                bool apart = a.x + a.width + space <= b.x || b.x + b.width + space <= a.x ||
                             a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << a.text << " and " << b.text << " overprint";
            }

            EXPECT_EQ(caption(rival), name);
            EXPECT_EQ(caption(player), "You");
            auto* button = game.get<Text>("Canvas/Rivals/" + key + "/Label");
            ASSERT_TRUE(button);
            EXPECT_EQ(button->text, name);
        }
    }
}

// The punch must read on screen: the space before the fighter's chest fills with the arm, while
// idle breathing alone leaves it nearly as it was.
TEST_F(FightScreenTest, AStrikeReachesOutWhereIdleDoesNot) {
    ASSERT_TRUE(game.load("Gameplayfighting"));
    // Alone in the arena: no rival walks into the picture.
    for (const Country* c : CountryTable::bySlotOrder())
        if (GameObject* o =
                game.object("Opponents/" + std::string(c->opponentKey) + "/EnemyRooster"))
            o->setActive(false);
    game.frames(2);
    GameObject* player = game.object("PlayerCat");
    ASSERT_TRUE(player);
    game.seconds(0.5f);
    Vec3 p = player->transform().position();
    Region front = region(p + Vec3{0.6f, 1.15f, 0}, p + Vec3{1.5f, 1.6f, 0});
    ASSERT_GT((front.x1 - front.x0) * (front.y1 - front.y0), 400);
    draw(wide);
    auto rest = grab(front);
    game.seconds(0.3f);
    draw(wide);
    EXPECT_LT(changed(rest, grab(front)), 0.05f) << "idle alone moves the space in front";

    ASSERT_TRUE(game.press("Canvas/Controls/Punch"));
    game.seconds(0.18f);
    draw(wide);
    EXPECT_GT(changed(rest, grab(front)), 0.15f) << "the punch does not reach out";
}

TEST_F(FightScreenTest, AHitFrameShowsTheFlash) {
    game.store().setString("UKCat", "UKCat");  // the cat met on the farm
    ASSERT_TRUE(game.load("Gameplayfighting"));
    GameObject* player = game.object("PlayerCat");
    auto* bar = game.get<Image>("PlayerCat/HealthBar/Frame/Fill");
    ASSERT_TRUE(player && bar);
    auto body = [&] {
        Vec3 p = player->transform().position();
        return region(p + Vec3{-0.6f, 0.2f, 0}, p + Vec3{0.6f, 2.0f, 0});
    };
    game.frames(2);
    draw(wide);
    int before = whiteish(grab(body()));
    // The rival walks up and strikes; the frame its blow lands is the one to look at.
    ASSERT_TRUE(game.runUntil([&] { return bar->fillAmount() < 1; }, 5)) << "no blow landed";
    draw(wide);
    int struck = whiteish(grab(body()));
    EXPECT_GT(struck, before + 1000) << "no flash on the struck cat: " << before
                                     << " pale pixels before, " << struck << " after";
    game.seconds(1);
    draw(wide);
    EXPECT_LT(whiteish(grab(body())), before + 300) << "the flash stays on";
}

// The rival strides while it goes after the player and stands in its guard when it is held: its
// feet come apart front to back only while it moves.
TEST_F(FightScreenTest, TheRivalStridesOnlyWhileItMoves) {
    game.store().setString("UKCat", "UKCat");
    ASSERT_TRUE(game.load("Gameplayfighting"));
    GameObject* rival = game.object("Opponents/UKCat/EnemyRooster");
    ASSERT_TRUE(rival);
    auto* figure = game.get<Figure>("Opponents/UKCat/EnemyRooster/Body");
    auto* anim = rival->getComponent<Animator>();
    auto* ai = rival->getComponent<EnemyNewAI>();
    auto* nav = rival->getComponent<NavMeshAgent>();
    ASSERT_TRUE(figure && anim && ai && nav);
    // Held: no steering, no walking, and no strike left asked for.
    auto hold = [&](bool held) {
        ai->setEnabled(!held);
        nav->setEnabled(!held);
        if (held)
            for (const char* strike : {"Attack", "Attack1", "Attack2"})
                anim->setBool(strike, false);
    };
    struct Watch {
        float stride = 0;  // the widest the feet came apart, front to back
        float moved = 0;
        std::set<std::string> poses;
    };
    GameObject* player = game.object("PlayerCat");
    ASSERT_TRUE(player);
    // Watched until the rival comes within a strike's reach, where it stops to fight.
    auto watch = [&](float seconds) {
        Watch w;
        Vec3 from = rival->transform().position();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            game.frames(1);
            if ((rival->transform().position() - player->transform().position()).magnitude() < 3)
                break;
            Vec3 l, r;
            Quat turn;
            if (!figure->anchor("footL", l, turn) || !figure->anchor("footR", r, turn)) {
                ADD_FAILURE() << "the figure has no feet";
                break;
            }
            w.stride = std::max(w.stride, std::fabs(l.z - r.z));
            w.poses.insert(figure->poseForState());
        }
        w.moved = (rival->transform().position() - from).magnitude();
        return w;
    };
    hold(true);
    game.frames(2);
    // Some way off, so that the chase is a long one.
    Vec3 off = rival->transform().position() - player->transform().position();
    off.y = 0;
    rival->transform().setPosition(player->transform().position() + off.normalized() * 8);
    game.frames(2);
    Watch standing = watch(0.8f);
    hold(false);
    Watch chasing = watch(0.8f);
    hold(true);
    game.frames(75);  // a strike begun in reach plays out, the last stride settles
    Watch stopped = watch(0.8f);

    EXPECT_LT(standing.moved, 0.01f);
    EXPECT_GT(chasing.moved, 0.8f);
    EXPECT_EQ(standing.poses, std::set<std::string>{"idle"});
    EXPECT_EQ(stopped.poses, std::set<std::string>{"idle"});
    EXPECT_TRUE(chasing.poses.count("run")) << "the chase never runs";
    EXPECT_LT(standing.stride, 0.05f);
    EXPECT_LT(stopped.stride, 0.05f);
    EXPECT_GT(chasing.stride, 0.4f) << "the feet stay together while it moves";
}

// What each quality level adds must show: shadows under the cats from Medium on, a sky that
// fades toward the horizon at High, and at Low a world drawn at half resolution.
TEST_F(FightScreenTest, QualityLevelsChangeThePicture) {
    game.store().setString("UKCat", "UKCat");
    ASSERT_TRUE(game.load("Gameplayfighting"));
    game.frames(2);
    GameObject* player = game.object("PlayerCat");
    ASSERT_TRUE(player);
    Vec3 p = player->transform().position();
    Region ground = region(p + Vec3{-0.5f, 0, 0}, p + Vec3{0.5f, 0.02f, 0});
    ground.y0 -= 3;
    ground.y1 += 3;
    auto shot = [&](int level) {
        QualitySettings::setLevel(level);
        draw(wide);
        return pixels;
    };
    auto low = shot(2), medium = shot(3), high = shot(4);
    QualitySettings::setLevel(3);
    auto cut = [&](const std::vector<std::uint32_t>& all, const Region& r) {
        std::vector<std::uint32_t> out;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) out.push_back(all[static_cast<size_t>(y) * 1280 + x]);
        return out;
    };
    EXPECT_GT(changed(cut(low, ground), cut(medium, ground)), 0.2f) << "no shadow at Medium";
    Region sky{0, 0, 1280, 120};
    EXPECT_GT(changed(cut(medium, sky), cut(high, sky)), 0.5f) << "the High sky looks the same";
    // Half resolution: neighbouring columns of the world come in identical pairs.
    Region world{0, 150, 1280, 500};
    auto pairs = [&](const std::vector<std::uint32_t>& all) {
        int same = 0, total = 0;
        for (int y = world.y0; y < world.y1; y += 7)
            for (int x = 0; x + 1 < 1280; x += 2, ++total)
                same += all[static_cast<size_t>(y) * 1280 + x] ==
                        all[static_cast<size_t>(y) * 1280 + x + 1];
        return static_cast<float>(same) / static_cast<float>(total);
    };
    EXPECT_GT(pairs(low) - pairs(medium), 0.02f) << "Low draws the world at full resolution";
}

// High draws an ink line round each cat: just outside the cat's edge, the High picture is much
// darker than the Low one, and Medium (no outlines) is not.
TEST_F(FightScreenTest, HighQualityOutlinesTheCats) {
    ASSERT_TRUE(game.load("Gameplayfighting"));
    for (const Country* c : CountryTable::bySlotOrder())
        if (GameObject* o =
                game.object("Opponents/" + std::string(c->opponentKey) + "/EnemyRooster"))
            o->setActive(false);
    game.frames(2);
    GameObject* player = game.object("PlayerCat");
    auto* figure = game.get<Figure>("PlayerCat/Body");
    ASSERT_TRUE(player && figure);
    figure->label.clear();  // only the cat itself
    auto shot = [&](int level) {
        QualitySettings::setLevel(level);
        draw(wide);
        return pixels;
    };
    // The cat's own pixels: what changes when it is not drawn.
    auto medium = shot(3);
    figure->setEnabled(false);
    auto without = shot(3);
    figure->setEnabled(true);
    auto low = shot(2), high = shot(4);
    QualitySettings::setLevel(3);

    // Pixels next to the cat across or up and down, above its knees (clear of its shadow).
    Vec3 p = player->transform().position();
    int knees = region(p + Vec3{0, 0.6f, 0}, p + Vec3{0, 0.6f, 0}).y0;
    auto cat = [&](int x, int y) {
        size_t i = static_cast<size_t>(y) * 1280 + x;
        return medium[i] != without[i];
    };
    std::vector<size_t> ring;
    for (int y = 1; y < knees && y < 719; ++y)
        for (int x = 1; x < 1279; ++x)
            if (!cat(x, y) && (cat(x - 1, y) || cat(x + 1, y) || cat(x, y - 1) || cat(x, y + 1)))
                ring.push_back(static_cast<size_t>(y) * 1280 + x);
    ASSERT_GT(ring.size(), 200u) << "the cat is not in the picture";
    auto light = [](std::uint32_t px) {
        return 0.3f * channel(px, 16) + 0.59f * channel(px, 8) + 0.11f * channel(px, 0);
    };
    // Share of the ring much darker in `a` than in `b`.
    auto darker = [&](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        int n = 0;
        for (size_t i : ring) n += light(a[i]) < 0.6f * light(b[i]);
        return static_cast<float>(n) / static_cast<float>(ring.size());
    };
    EXPECT_GT(darker(high, low), 0.7f) << "no outline at High";
    EXPECT_LT(darker(medium, low), 0.1f) << "an outline below High";
}

// Both arenas change their ground and trees with the season keys, and the winter arena starts
// in winter.
TEST_F(FightScreenTest, SeasonsChangeTheGroundInBothArenas) {
    struct Case {
        const char* scene;
        bool winterAtStart;
    };
    for (const Case& c : {Case{"Gameplayfighting", false}, Case{"Gameplayfighting1", true}}) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(game.load(c.scene));
        for (const Country* k : CountryTable::bySlotOrder())
            if (GameObject* o =
                    game.object("Opponents/" + std::string(k->opponentKey) + "/EnemyRooster"))
                o->setActive(false);
        game.frames(2);
        GameObject* player = game.object("PlayerCat");
        Vec3 p = player->transform().position();
        // The top of the ground a little way in front of the fighter.
        Region top = region(p + Vec3{2, 0.05f, -2}, p + Vec3{3, 0.05f, -2});
        auto snowy = [&] {
            draw(wide);
            std::uint32_t px = at((top.x0 + top.x1) / 2, top.y0);
            return channel(px, 0) > 180 && channel(px, 8) > 180 && channel(px, 16) > 180;
        };
        EXPECT_EQ(snowy(), c.winterAtStart);
        auto& input = game.engine().service<Input>();
        for (const char* key : {"e", "q", "e"}) {
            input.setKeyState(key, true);
            game.frames(1);
            input.setKeyState(key, false);
            game.frames(2);
            EXPECT_EQ(snowy(), std::string(key) == "e") << "after " << key;
        }
    }
}

}  // namespace
}  // namespace wf::test
