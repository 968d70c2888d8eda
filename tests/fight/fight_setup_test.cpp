/*
 * Checks how the fight controller prepares an arena from the store and the static selections: what
 * the fighter wears, its skin, which opponent wakes and where the fighter stands. buildArena makes
 * a scene in which every model and opponent is asleep, so whatever is active after the load was
 * chosen by the controller. Store values and statics therefore have to be set before the load.
 * Tests that try several cases build a new harness for each, so that one case does not colour the
 * next.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/CountryTable.h"
#include "core/StaticVariables.h"
#include "fight/GamePlayFighting.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/Resources.h"
#include "platform/store/Prefs.h"
#include "support/SceneHarness.h"

namespace {

// The accessory keys and the models each one shows.
const std::map<std::string, std::vector<std::string>> kModels = {
    {"Cap", {"cap"}},
    {"Helmet", {"helmet"}},
    {"Helmetwithhairs", {"helmetwithhairs"}},
    {"Jewellery", {"jewellery"}},
    {"RedHaar", {"redhaar"}},
    {"Shirt", {"shirt"}},
    {"CasualShoes", {"rightcasualshow", "leftcasualshoe"}},
    {"Mughalshoes", {"rightmughalshoe", "leftmughalshoe"}},
    {"footRings", {"rightchanchan", "leftchanchan"}},
};

// A bare arena: the fighter with its body and accessory models, fifteen sleeping opponents at
// spots that differ in position and turn, and the controller wired to all of it.
void buildArena(wf::Scene& s) {
    auto& fighter = s.createObject("Fighter");
    fighter.setTag("Player");
    // Away from every spot, which lie at x from 0 to 140, so standing on one proves that the
    // fighter was moved there.
    fighter.transform().setPosition({-50, 0, 0});
    auto& body = s.createObject("Body", &fighter.transform());
    body.addComponent<wf::Shape>()->material =
        s.engine().resources().load<wf::Material>("Materials/Tabby");
    // Filled from kModels and read by name below. A name that is not in the table would quietly
    // yield a null pointer, so the two must agree.
    std::map<std::string, wf::GameObject*> models;
    for (auto& [key, names] : kModels)
        for (auto& n : names) {
            models[n] = &s.createObject(n, &body.transform());
            models[n]->setActive(false);
        }
    auto& cam = s.createObject("Main Camera");
    auto* g = cam.addComponent<GamePlayFighting>();
    // The controller gets the body, which carries the Shape and the accessories, while placement
    // moves its parent, the object tagged Player.
    g->Player = &body;
    g->cap = models["cap"];
    g->helmet = models["helmet"];
    g->helmetwithhairs = models["helmetwithhairs"];
    g->jewellery = models["jewellery"];
    g->redhaar = models["redhaar"];
    g->shirt = models["shirt"];
    g->rightcasualshow = models["rightcasualshow"];
    g->leftcasualshoe = models["leftcasualshoe"];
    g->rightmughalshoe = models["rightmughalshoe"];
    g->leftmughalshoe = models["leftmughalshoe"];
    g->rightchanchan = models["rightchanchan"];
    g->leftchanchan = models["leftchanchan"];
    // The two lists run in parallel: index n holds both the opponent and its spot. Slot 5, for
    // example, stands at x = 50 and is turned by 25 degrees.
    for (int slot = 0; slot < GamePlayFighting::kSlots; ++slot) {
        auto& rival = s.createObject("Rival" + std::to_string(slot));
        rival.setActive(false);
        auto& spot = s.createObject("Spot" + std::to_string(slot));
        spot.transform().setPosition({slot * 10.0f, 1, 0});
        spot.transform().setEulerAngles({0, slot * 5.0f, 0});
        g->countreyroosters.emplace_back(&rival);
        g->Positions.emplace_back(&spot);
    }
}

class FightSetupTest : public ::testing::Test {
protected:
    // The selection is static and may be left over from another test. The arena is only registered
    // here, not loaded, so that a test can still fill the store.
    void SetUp() override {
        StaticVariables::selectedRooster = 0;
        h.addScene("Arena", buildArena);
    }
    // Loading is enough for the controller to do its setup; the dressing and opponent checks need
    // no frame afterwards.
    void start() { ASSERT_TRUE(h.load("Arena")); }
    bool shown(const std::string& model) { return h.object("Fighter/Body/" + model)->activeSelf(); }
    bool awake(int slot) { return h.object("Rival" + std::to_string(slot))->activeSelf(); }

    wf::test::SceneHarness h;
};

// Head pieces exclude each other: Helmetwithhairs wins over Helmet, and Helmet over Cap. Other
// models do not compete, so both pairs of shoes are worn together.
TEST_F(FightSetupTest, DressingWearsOneHeadPieceAndEveryOtherOwnedModel) {
    struct Case {
        std::set<std::string> owned;
        std::set<std::string> worn;
    } cases[] = {
        {{}, {}},
        {{"Cap"}, {"cap"}},
        {{"Cap", "Helmet"}, {"helmet"}},
        {{"Cap", "Helmet", "Helmetwithhairs"}, {"helmetwithhairs"}},
        {{"Cap", "Helmetwithhairs"}, {"helmetwithhairs"}},
        {{"CasualShoes", "Mughalshoes"},
         {"rightcasualshow", "leftcasualshoe", "rightmughalshoe", "leftmughalshoe"}},
        {{"Cap", "Jewellery", "RedHaar", "Shirt", "footRings"},
         {"cap", "jewellery", "redhaar", "shirt", "rightchanchan", "leftchanchan"}},
    };
    for (const Case& c : cases) {
        wf::test::SceneHarness fresh;
        fresh.addScene("Arena", buildArena);
        for (auto& key : c.owned) fresh.store().setInt(key, 1);
        // A key written with anything but 1 is not ownership.
        if (!c.owned.count("Shirt")) fresh.store().setInt("Shirt", 2);
        ASSERT_TRUE(fresh.load("Arena"));
        // Goes through every model, not just the expected ones, so one shown without being owned
        // fails as well.
        for (auto& [key, names] : kModels)
            for (auto& n : names) {
                SCOPED_TRACE(n);
                EXPECT_EQ(fresh.object("Fighter/Body/" + n)->activeSelf(), c.worn.count(n) == 1);
            }
    }
}

// A country is pending when the string under its key is the key itself. Slots 0 and 5 qualify
// here, and 5, the higher, decides where the fighter stands.
TEST_F(FightSetupTest, EveryPendingOpponentWakesAndTheHighestSlotPlacesThePlayer) {
    auto& st = h.store();
    st.setString("PakCat", "PakCat");  // slot 0
    st.setString("UKCat", "UKCat");    // slot 5
    st.setString("IndiaCat", "null");  // slot 3, cleared
    st.setInt("ChinaCat", 1);          // slot 7, defeated
    st.setString("USACat", "UKCat");   // slot 6, someone else's name is not pending
    start();
    for (int slot = 0; slot < GamePlayFighting::kSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(awake(slot), slot == 0 || slot == 5);
    }
    wf::Transform& fighter = h.object("Fighter")->transform();
    wf::Transform& spot = h.object("Spot5")->transform();
    EXPECT_EQ(fighter.position(), spot.position());
    // Compared as an angle, since rounding may make the components of equal rotations differ
    // slightly.
    EXPECT_LT(wf::Quat::angle(fighter.rotation(), spot.rotation()), 0.01f);
}

// With no cat pending (a fight-only level, the roster opened from the menu) the fight still has
// exactly one opponent: the level's own.
TEST_F(FightSetupTest, NoPendingOpponentWakesTheLevelsOwnAlone) {
    // The level's own slot is the level less 3, so 4 gives 1 and 17 gives 14. Levels 1 and 18 lie
    // outside that range and fall back to slot 0.
    struct Case {
        int level;
        int slot;
    } cases[] = {{3, 0}, {4, 1}, {17, 14}, {18, 0}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StaticVariables::LevelCounter = c.level;
        wf::test::SceneHarness fresh;
        fresh.addScene("Arena", buildArena);
        ASSERT_TRUE(fresh.load("Arena"));
        for (int slot = 0; slot < GamePlayFighting::kSlots; ++slot)
            EXPECT_EQ(fresh.object("Rival" + std::to_string(slot))->activeSelf(), slot == c.slot)
                << slot;
        EXPECT_EQ(fresh.object("Fighter")->transform().position(),
                  fresh.object("Spot" + std::to_string(c.slot))->transform().position());
    }
    // SetUp resets only the selected fighter, so the level has to be put back here.
    StaticVariables::LevelCounter = 1;
}

// A placement button wakes its country's cat at its spot, but never a second cat into a fight,
// and nothing while the fight is paused.
TEST_F(FightSetupTest, PlacementButtonsUseTheCountryTableSlotsAndWakeOneCatOnly) {
    for (const Country& c : CountryTable::byNumberOrder()) {
        SCOPED_TRACE(c.placementOperation);
        wf::test::SceneHarness fresh;
        fresh.addScene("Arena", buildArena);
        ASSERT_TRUE(fresh.load("Arena"));
        // With nobody pending, the load has already woken the level's own opponent. It is put back
        // to sleep, since an opponent that is awake would keep the button from waking another.
        for (int slot = 0; slot < GamePlayFighting::kSlots; ++slot)
            fresh.object("Rival" + std::to_string(slot))->setActive(false);
        auto* g = fresh.get<GamePlayFighting>("Main Camera");
        wf::Time::setTimeScale(0);
        // The call succeeds even while paused, because the result tells that the operation was
        // found, not that a cat woke.
        ASSERT_TRUE(g->call(c.placementOperation));
        EXPECT_FALSE(fresh.object("Rival" + std::to_string(c.slot))->activeSelf()) << "paused";
        // Time has to run again before the second press, and the scale must not stay at 0 for the
        // next country.
        wf::Time::setTimeScale(1);
        ASSERT_TRUE(g->call(c.placementOperation));
        EXPECT_TRUE(fresh.object("Rival" + std::to_string(c.slot))->activeSelf());
        EXPECT_EQ(fresh.object("Fighter")->transform().position(),
                  fresh.object("Spot" + std::to_string(c.slot))->transform().position());
        // The neighbouring slot, wrapping from 14 to 0. Its button must neither wake its cat nor
        // move the fighter off the first one's spot.
        int other = (c.slot + 1) % GamePlayFighting::kSlots;
        ASSERT_TRUE(g->call(CountryTable::findBySlot(other)->placementOperation));
        EXPECT_FALSE(fresh.object("Rival" + std::to_string(other))->activeSelf());
        EXPECT_EQ(fresh.object("Fighter")->transform().position(),
                  fresh.object("Spot" + std::to_string(c.slot))->transform().position());
    }
}

// A fight starts with no outcome: a win or loss left in the store by an earlier fight would
// otherwise decide and pay for this fight's results.
TEST_F(FightSetupTest, AnOutcomeLeftByAnEarlierFightIsClearedWhenTheFightStarts) {
    // Both start from values other than 0, because a key that was never written could read as 0
    // and prove nothing.
    h.store().setInt("LevelSuccess", 1);
    h.store().setInt("TimesUp", 2);
    start();
    EXPECT_EQ(h.store().getInt("LevelSuccess"), 0);
    EXPECT_EQ(h.store().getInt("TimesUp"), 0);
}

// Selections 1 to 15 name a skin, sampled here at both ends. Both 0 and 16, one past the end,
// leave the Tabby material that buildArena loaded.
TEST_F(FightSetupTest, SkinFollowsTheChosenFighterAndZeroKeepsTheCoat) {
    struct Case {
        int selected;
        const char* material;
    } cases[] = {{0, "Tabby"}, {1, "Pakistan"}, {2, "Indian"}, {15, "Russian"}, {16, "Tabby"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // Needs no reset afterwards within this fixture, because SetUp puts the selection back to
        // 0 before each test.
        StaticVariables::selectedRooster = c.selected;
        wf::test::SceneHarness fresh;
        fresh.addScene("Arena", buildArena);
        ASSERT_TRUE(fresh.load("Arena"));
        EXPECT_EQ(fresh.get<wf::Shape>("Fighter/Body")->material->name, c.material);
    }
}

TEST_F(FightSetupTest, CoinAndBetTextsFollowTheStore) {
    // The texts are optional in a fixture; wire two and watch them follow the store.
    h.addScene("Arena", [](wf::Scene& s) {
        // Registered under the name SetUp already used, so start loads this arena with the two
        // texts in place of the plain one.
        buildArena(s);
        auto* g = s.find("Main Camera")->getComponent<GamePlayFighting>();
        g->earning = s.createObject("Coins").addComponent<wf::Text>();
        g->betworth = s.createObject("Bet").addComponent<wf::Text>();
    });
    h.store().setInt("ToatlEarning", 250);
    start();
    h.frames(1);
    // The bet is written only after the scene has started and run a frame, so its text can be
    // right only if the controller reads the store again later. The second frame gives it the
    // chance to do so.
    h.store().setInt("Bet", 40);
    h.frames(1);
    // The leading space is part of the text the controller writes.
    EXPECT_EQ(h.get<wf::Text>("Coins")->text, " 250");
    EXPECT_EQ(h.get<wf::Text>("Bet")->text, " 40");
}

}  // namespace
